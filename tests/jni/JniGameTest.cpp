// The game's own SDK supervisor and platform facade over the JNI bridge, the
// Java stand-ins answering as the host and the ad SDK would: what the game
// asks, a rewarded video end to end, and messages it must refuse.

#include "engine/platform/jni/JniBridge.h"
#include "tests/jni/JavaSide.h"
#include "tests/platform/PlatformFixture.h"

#include <mutex>
#include <thread>

namespace {
using eng::jni::JniBridge;
using testing_support::PlatformFixture;

const std::string kAvailable = R"({"function":"receivedAdMsg","msgType":0,"adType":2,"hasAd":1})";
// adType 2 matches the type the tests request with jhShow(2, ...), so this is the message that
// makes a waiting callback run.
const std::string kReward = R"({"function":"receivedAdMsg","msgType":1,"adType":2,"reward":1})";
const std::string kClosed =
    R"({"function":"receivedAdMsg","msgType":2,"adType":2,"adPlayStatus":0})";

class JniGame : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // The bridge logs a dropped message on the Java thread that sent it.
        eng::log::setSink([this](eng::log::Level level, std::string_view m) {
            if (level == eng::log::Level::Info) return;
            // The SDK's thread and the game thread can both log, so appends to problems must not
            // overlap.
            std::lock_guard<std::mutex> lock(m_logMutex);
            problems.emplace_back(m);
        });
        javaside::run("install");
        // The bridge outlives each test; messages queued earlier would otherwise be delivered in
        // this test's first frame.
        JniBridge::instance().takeMessages();
        // As the game's Android entry does before the first scene.
        eng::NativeBridge::setCurrent(JniBridge::installed());
        ASSERT_NE(eng::NativeBridge::current(), nullptr);
        // The host says EU: a player who agreed, so the events go out.
        addArchives().curArchive.secretAgree = true;
    }
    void TearDown() override {
        // Uninstalled before the game is torn down, so that a message still on its way from the
        // SDK's thread is dropped by the bridge and not queued.
        javaside::run("uninstall");
        PlatformFixture::TearDown();
        eng::NativeBridge::setCurrent(nullptr);
    }

    // One frame, once the SDK's thread has sent n messages in all: whatever
    // it sent arrives in that frame.
    void deliverSent(int n) {
        // n is a running total, not the number of new messages. A failed ASSERT leaves only this
        // helper, so the calling test carries on after it.
        ASSERT_TRUE(javaside::waitForSent(n)) << "the SDK stand-in sent fewer than " << n;
        frames(1);
    }

    // Set while the fixture is being built, on the same thread that then runs the test body and
    // its frames.
    const std::thread::id gameThread = std::this_thread::get_id();
    int paid = 0;

private:
    std::mutex m_logMutex;
};

TEST_F(JniGame, TheGameCallsTheHostAndTheSdkByName) {
    bringUp();
    EXPECT_TRUE(helper->havaRebirth) << "a boolean true from the host";
    EXPECT_EQ(helper->curAdsModel, AdsModel::qn);
    EXPECT_FALSE(sdk->sdkLogic.empty());
    EXPECT_TRUE(helper->isEU()) << "the host answers \"1\"";
    const std::string event = R"({"type":level,"level":7,"名":"冰淇淋 🍦"})";
    helper->faceBookEvent(event, 0.0f);
    helper->jhShow(2, [this] { ++paid; });
    sdk->Privacy();
    sdk->OnApplicationPause(true);
    sdk->OnApplicationFocus(true);
    // The first aa belongs to bringUp. After it each of the four SDK calls has an aa of its own,
    // because the entry object is fetched again every time. The event text arrives unchanged, its
    // non-ASCII part included.
    EXPECT_EQ(javaside::text("calls"), "host.switchRebirth()\n"
                                       "host.switchAdsSdk()\n"
                                       "class.aa(the-activity)\n"
                                       "host.isEU()\n"
                                       "host.logEvent(" +
                                           event +
                                           ")\n"
                                           "class.aa(the-activity)\n"
                                           "sdk.cc({\"adType\":2,\"adPlace\":0})\n"
                                           "class.aa(the-activity)\n"
                                           "sdk.showConsent()\n"
                                           "class.aa(the-activity)\n"
                                           "sdk.ii()\n"
                                           "class.aa(the-activity)\n"
                                           "sdk.jj()");
}

TEST_F(JniGame, AVideoPaysOnceOnTheGameThread) {
    // Held before bringUp starts the SDK, so the availability message cannot arrive ahead of the
    // "not ready" check.
    javaside::run("holdSdk");
    bringUp();
    EXPECT_FALSE(helper->jhIsReady(2));
    javaside::run("releaseSdk");
    deliverSent(1);
    ASSERT_TRUE(helper->jhIsReady(2)) << "the SDK's availability, sent from its own thread";
    std::thread::id ranOn;
    helper->jhShow(2, [&] {
        ++paid;
        ranOn = std::this_thread::get_id();
    });
    // Asking for the video uses up the availability; it takes a new message to make the type ready
    // again.
    EXPECT_FALSE(helper->jhIsReady(2));
    EXPECT_TRUE(sdk->ADSPlaying());
    // The total goes from 1 to 4, and all three new messages are handled in the same frame.
    deliverSent(4); // reward, close, and the next video's availability
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(ranOn, gameThread);
    EXPECT_EQ(designs(), std::vector<std::string>{"CountAllAds"});
    EXPECT_TRUE(helper->jhIsReady(2));
    // Pins the exact frame: after the delivery the video still counts as playing for one frame
    // less than the constant, and the next frame clears it.
    frames(SDKSupervisorDemo::kPlayingClearFrames - 1);
    EXPECT_TRUE(sdk->ADSPlaying());
    frames(1);
    EXPECT_FALSE(sdk->ADSPlaying());
    EXPECT_EQ(paid, 1);
}

TEST_F(JniGame, MalformedMessagesAreLoggedAndChangeNothing) {
    bringUp();
    deliverSent(1);
    javaside::run("video", ""); // the SDK plays the video but says nothing yet
    helper->jhShow(2, [this] { ++paid; });
    struct Row {
        const char* message;
        const char* logPart;
    };
    const Row rows[] = {
        {"{not json", "not a JSON object"},
        {"", "not a JSON object"},
        {R"({"msgType":1,"adType":2,"reward":1})", "names no function"},
        {R"({"function":["receivedAdMsg"],"msgType":1,"reward":1})", "names no function"},
        {R"({"function":"rewardEarned","msgType":1,"reward":1})", "not registered"},
        {R"({"function":"receivedAdMsg","msgType":"1","adType":2,"reward":1})",
         "not a whole number"},
        {R"({"function":"receivedAdMsg","msgType":1,"adType":2,"reward":true})",
         "not a whole number"},
    };
    // Starts at 1 for the availability message already delivered. The seven rows take it to 8, and
    // the real reward after the loop is the ninth.
    int sent = 1;
    for (const Row& r : rows) {
        // Emptied for each row, so that the expected text has to come from this message and not
        // from an earlier one.
        problems.clear();
        javaside::run("sendFromSdk", r.message);
        deliverSent(++sent);
        EXPECT_EQ(paid, 0) << r.message;
        EXPECT_TRUE(sdk->ADSPlaying()) << r.message;
        EXPECT_TRUE(logged(r.logPart)) << r.message;
    }
    javaside::run("sendFromSdk", kReward);
    deliverSent(++sent);
    EXPECT_EQ(paid, 1) << "the request stayed open for its real reward";
}

TEST_F(JniGame, OutOfOrderMessagesPayNothing) {
    bringUp();
    deliverSent(1);
    javaside::run("sendFromSdk", kReward);
    deliverSent(2);
    EXPECT_TRUE(logged("no video waiting")) << "a reward before any request";
    EXPECT_TRUE(designs().empty());

    // The script is split at line breaks into four messages: a reward, a second one, the close and
    // a late reward. With the two sent before, that makes six.
    javaside::run("video", kReward + "\n" + kReward + "\n" + kClosed + "\n" + kReward);
    helper->jhShow(2, [this] { ++paid; });
    deliverSent(6);
    EXPECT_EQ(paid, 1) << "a second reward and one after the close";
    EXPECT_EQ(designs(), std::vector<std::string>{"CountAllAds"});

    // Sent while the host was gone: dropped before the game could see it.
    problems.clear();
    javaside::run("uninstall");
    javaside::run("sendFromSdk", kReward);
    // Java counts the message as sent although the bridge drops it; waiting for it makes sure the
    // drop happens before the bridge is installed again.
    ASSERT_TRUE(javaside::waitForSent(7));
    javaside::run("install");
    javaside::run("video", "");
    helper->jhShow(2, [this] { ++paid; });
    // Two frames give a wrongly kept reward the chance to arrive and pay the new request.
    frames(2);
    EXPECT_EQ(paid, 1);
    EXPECT_TRUE(logged("while no bridge is installed; dropped"));
    EXPECT_TRUE(sdk->ADSPlaying()) << "the new request waits for its own reward";
}

TEST_F(JniGame, LifecycleCallsGoOutOnlyOnceTheEntryObjectExists) {
    javaside::run("provider", "fyber");
    bringUp();
    EXPECT_EQ(helper->curAdsModel, AdsModel::fyber);
    // Reading the record also empties it. This throws away the host calls made by bringUp, so the
    // next check sees only what the lifecycle calls send.
    javaside::text("calls");
    sdk->OnApplicationPause(true);
    sdk->OnApplicationFocus(true);
    EXPECT_EQ(javaside::text("calls"), "") << "the SDK never started";

    sdk->sdkLogicInit();
    sdk->OnApplicationPause(true);
    sdk->OnApplicationPause(false);
    sdk->OnApplicationFocus(false);
    sdk->OnApplicationFocus(true);
    // The first aa comes from sdkLogicInit. Of the four lifecycle calls only pause(true) and
    // focus(true) reach the SDK, as ii and jj; pause(false) and focus(false) send nothing.
    EXPECT_EQ(javaside::text("calls"), "class.aa(the-activity)\n"
                                       "class.aa(the-activity)\n"
                                       "sdk.ii()\n"
                                       "class.aa(the-activity)\n"
                                       "sdk.jj()");
}

TEST_F(JniGame, AThrowingHostOrSdkLeavesTheGameGoing) {
    // Set before bringUp, since that is when the game asks the host for its ad provider.
    javaside::run("failIn", "switchAdsSdk");
    bringUp();
    EXPECT_TRUE(logged("Java exception in switchAdsSdk of the host"));
    EXPECT_EQ(helper->curAdsModel, AdsModel::fyber) << "no answer is not \"qn\"";
    EXPECT_TRUE(helper->havaRebirth);

    javaside::run("failIn", "isEU");
    EXPECT_TRUE(helper->isEU()) << "only \"0\" is outside the EU";

    javaside::run("failIn", "cc");
    // The failed answer left the model at fyber, with which the SDK is not started, so the test
    // switches to qn and starts it by hand.
    helper->curAdsModel = AdsModel::qn;
    sdk->sdkLogicInit();
    deliverSent(1);
    helper->jhShow(2, [this] { ++paid; });
    EXPECT_TRUE(logged("Java exception in cc of the SDK's entry object"));
    frames(120);
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(sdk->ADSPlaying()) << "the SDK never answering leaves the video playing";
    javaside::run("failIn", "");
    sdk->Privacy();
    // Searched for and not compared as a whole, because the record still holds every call since
    // the test began.
    EXPECT_NE(javaside::text("calls").find("sdk.showConsent()"), std::string::npos);
}

} // namespace
