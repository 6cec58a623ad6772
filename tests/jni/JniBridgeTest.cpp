// The JNI bridge on its own, against the Java stand-ins: calls by name, text
// both ways, Java exceptions, missing methods, install and uninstall, and
// threads.

#include "engine/platform/jni/JniBridge.h"

#include "tests/jni/JavaSide.h"
#include "tests/jni/LogCapture.h"

#include <gtest/gtest.h>
#include <thread>

namespace {
using eng::jni::JniBridge;
using Target = eng::NativeBridge::Target;

// The bridge is one instance shared by all the tests, so its message queue is emptied both before
// and after each of them; otherwise a message left by one test would turn up in the next one's
// takeMessages.
class JniBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        javaside::run("install");
        ASSERT_EQ(JniBridge::installed(), &bridge);
        bridge.takeMessages();
    }
    void TearDown() override {
        javaside::run("uninstall");
        bridge.takeMessages();
    }
    std::string host(const std::string& method, const std::vector<std::string>& args = {}) {
        return bridge.call(Target::HostApp, method, args);
    }

    JniBridge& bridge = JniBridge::instance();
    javaside::LogCapture log;
};

TEST_F(JniBridgeTest, CallsReachTheirTargetsByNameWithEveryKindOfAnswer) {
    EXPECT_EQ(host("switchAdsSdk"), "qn");
    EXPECT_EQ(host("switchRebirth"), "true") << "a boolean answers true or false";
    EXPECT_EQ(host("logEvent", {"{\"type\":level,\"level\":3}"}), "") << "void answers nothing";
    // The empty middle argument must arrive as an argument of its own: dropping it would give
    // "a|c".
    EXPECT_EQ(host("join", {"a", "", "c"}), "a||c");
    EXPECT_EQ(host("nothing"), "") << "a null String";
    EXPECT_EQ(bridge.call(Target::SdkClass, "version", {}), "stand-in 1");
    EXPECT_EQ(bridge.call(Target::SdkObject, "ii", {}), "") << "no entry object yet";
    EXPECT_TRUE(log.has({"entry object", "not handed out"}));
    // The game's handle text is not passed on: the activity is.
    EXPECT_FALSE(bridge.call(Target::SdkClass, "aa", {"currentActivity"}).empty());
    // The aa call just above made the entry object available, so calls on it now arrive, where ii
    // was turned away before.
    bridge.call(Target::SdkObject, "cc", {R"({"adType":2,"adPlace":0})"});
    bridge.call(Target::SdkObject, "showConsent", {});
    // The record holds calls in the order made. It leaves out join, nothing and version, which
    // were answered but are not recorded, and ii, which found no object to run on.
    EXPECT_EQ(javaside::text("calls"), "host.switchAdsSdk()\n"
                                       "host.switchRebirth()\n"
                                       "host.logEvent({\"type\":level,\"level\":3})\n"
                                       "class.aa(the-activity)\n"
                                       "sdk.cc({\"adType\":2,\"adPlace\":0})\n"
                                       "sdk.showConsent()");
}

TEST_F(JniBridgeTest, TextSurvivesBothWays) {
    struct Row {
        std::string text;
        const char* javaSees; // code points
    };
    const Row rows[] = {
        {"plain", "70 6c 61 69 6e"},
        {"冰淇淋", "51b0 6dc7 6dcb"},
        {"🍦", "1f366"}, // beyond 16 bits: a surrogate pair in Java
        {std::string("a\0b", 3), "61 0 62"},
        {"", ""},
    };
    for (const Row& r : rows) {
        // codePoints shows what Java received, in hex, while echo checks the round trip. Both are
        // needed: a mistake made on the way in and undone on the way back would pass echo alone.
        EXPECT_EQ(host("codePoints", {r.text}), r.javaSees) << r.text;
        EXPECT_EQ(host("echo", {r.text}), r.text);
    }
    // What cannot be said in the other encoding becomes U+FFFD.
    const std::pair<std::string, const char*> bad[] = {
        {"\xff", "78 fffd"},         {"\xc0\xaf", "78 fffd fffd"}, // overlong
        {"\xed\xa0\x80", "78 fffd"},                               // a surrogate spelt in UTF-8
        {"\xe6\xb7", "78 fffd"},                                   // cut short
        {"\xe6\xb7z", "78 fffd 7a"},
    };
    // The leading x (78) shows that the text around a bad byte survives. The overlong pair gives
    // two replacements, while the surrogate's three bytes give one; in the last row the two
    // cut-short bytes give one and the z after them is kept as 7a.
    for (const auto& [bytes, javaSees] : bad)
        EXPECT_EQ(host("codePoints", {"x" + bytes}), javaSees) << bytes;
    // The other direction: EF BF BD is U+FFFD in UTF-8, standing between the intact x and y.
    EXPECT_EQ(host("loneSurrogate"), "x\xEF\xBF\xBDy");

    javaside::run("sendFromSdk", R"({"function":"receivedAdMsg","note":"冰淇淋 🍦"})");
    // The message is sent from the SDK's own thread, so taking messages without this wait could
    // find the queue still empty.
    ASSERT_TRUE(javaside::waitForSent(1));
    std::vector<std::string> got = bridge.takeMessages();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], R"({"function":"receivedAdMsg","note":"冰淇淋 🍦"})");
}

TEST_F(JniBridgeTest, AJavaExceptionIsLoggedAndAnswersNothing) {
    // Brings the entry object into being; without it the cc row would end in the "not handed out"
    // message and never reach Java code that throws.
    bridge.call(Target::SdkClass, "aa", {"currentActivity"});
    struct Row {
        Target target;
        const char* method;
        std::vector<std::string> args;
        const char* where;
    };
    const Row rows[] = {
        {Target::HostApp, "isEU", {}, "isEU of the host"},
        {Target::HostApp, "switchRebirth", {}, "switchRebirth of the host"},
        {Target::HostApp, "logEvent", {"{}"}, "logEvent of the host"},
        {Target::SdkObject, "cc", {"{}"}, "cc of the SDK's entry object"},
        {Target::SdkClass, "aa", {"currentActivity"}, "aa of the SDK's entry class"},
    };
    for (const Row& r : rows) {
        // Only one method fails at a time: each name replaces the last, and the empty name after
        // the loop makes none fail.
        javaside::run("failIn", r.method);
        EXPECT_EQ(bridge.call(r.target, r.method, r.args), "") << r.method;
        EXPECT_TRUE(log.has({"Java exception in", r.where,
                             "java.lang.IllegalStateException: stand-in told to fail in"}))
            << r.method;
    }
    javaside::run("failIn", "");
    // isEU was the first row to throw, so a good answer now also shows that a failure is not
    // remembered against the method.
    EXPECT_EQ(host("isEU"), "1") << "the next call goes through";
}

TEST_F(JniBridgeTest, AMissingMethodIsLoggedWithTheSignaturesTried) {
    EXPECT_EQ(host("noSuchMethod", {"a", "b"}), "");
    // The same call again on purpose: it must answer the same, but the count of 1 below shows that
    // the failed lookup is remembered and not logged twice.
    EXPECT_EQ(host("noSuchMethod", {"a", "b"}), "");
    EXPECT_EQ(log.count({"the host has no method noSuchMethod; tried "
                         "(Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;, "
                         "(Ljava/lang/String;Ljava/lang/String;)Z, "
                         "(Ljava/lang/String;Ljava/lang/String;)V"}),
              1)
        << "looked for once";
    // logEvent exists with one String, so calling it with none is a separate lookup that fails
    // under each of the three return types.
    EXPECT_EQ(host("logEvent"), "") << "the arity is part of the name";
    EXPECT_TRUE(log.has({"no method logEvent; tried ()Ljava/lang/String;, ()Z, ()V"}));
    EXPECT_EQ(bridge.call(Target::SdkClass, "ii", {}), "") << "not static";
    EXPECT_TRUE(log.has({"the SDK's entry class has no static method ii"}));
}

TEST_F(JniBridgeTest, CallsWithoutAnInstalledBridgeAnswerNothingAndLogOnce) {
    javaside::run("uninstall");
    EXPECT_EQ(JniBridge::installed(), nullptr);
    EXPECT_EQ(host("switchAdsSdk"), "");
    EXPECT_EQ(bridge.call(Target::SdkClass, "aa", {"currentActivity"}), "");
    // Two calls to two different targets failed, yet they share a single log entry.
    EXPECT_EQ(log.count({"while no bridge is installed"}), 1);
    EXPECT_EQ(javaside::text("calls"), "");

    javaside::run("install");
    EXPECT_EQ(host("switchAdsSdk"), "qn");
    // Installing again does not bring back an earlier entry object; aa has to be called anew
    // before the object can be used.
    EXPECT_EQ(bridge.call(Target::SdkObject, "jj", {}), "")
        << "the entry object of the last install is gone";
}

TEST_F(JniBridgeTest, MessagesComeFromAnyThreadAndNoneWithoutABridge) {
    for (int i = 0; i < 3; ++i)
        javaside::run("sendFromSdk", "m" + std::to_string(i));
    ASSERT_TRUE(javaside::waitForSent(3));
    EXPECT_EQ(bridge.takeMessages(), (std::vector<std::string>{"m0", "m1", "m2"}));

    javaside::run("sendNull");
    EXPECT_TRUE(log.has({"null SDK message; dropped"}));
    javaside::run("uninstall");
    javaside::run("sendFromSdk", "late");
    // The wait asks the Java side for its count, so it works with no bridge installed, and the
    // messages sent before the uninstall still count towards the four.
    ASSERT_TRUE(javaside::waitForSent(4));
    EXPECT_TRUE(log.has({"SDK message while no bridge is installed; dropped: late"}));
    EXPECT_TRUE(bridge.takeMessages().empty());
}

TEST_F(JniBridgeTest, ANativeThreadIsAttachedForItsCallsAndDetachedAfter) {
    // Taken as a baseline, so that the test checks the change and not an absolute number of
    // threads with this name.
    const int before = javaside::number("liveThreadsNamed", "scoopworks-native");
    std::string name;
    int during = 0;
    std::thread worker([&] {
        name = host("threadName");
        // Has to be read inside the worker, while it is still attached. This call goes through JNI
        // on the same thread as the one before it, and the two together must add one Java thread,
        // not two.
        during = javaside::number("liveThreadsNamed", "scoopworks-native");
    });
    // After the join, name and during can be read without a race, and the ended thread must no
    // longer count as a live Java thread.
    worker.join();
    EXPECT_EQ(name, "scoopworks-native");
    EXPECT_EQ(during, before + 1) << "attached once, for all its calls";
    EXPECT_EQ(javaside::number("liveThreadsNamed", "scoopworks-native"), before);
}

} // namespace
