// The SDK conversation itself: what goes out on the wire, and what the game
// does with every kind of message, well-formed or not.

#include "tests/platform/PlatformFixture.h"

namespace {
using testing_support::PlatformFixture;

// A native side that answers the start-up questions and records every call.
class RecordingBridge : public eng::NativeBridge {
public:
    // Writes a call as target, method and comma-joined arguments, such as host.isEU(), so that a
    // whole conversation compares as a list of strings. The call is recorded before it is
    // answered, so answered questions appear in the list too.
    std::string call(Target target, const std::string& method,
                     const std::vector<std::string>& args) override {
        std::string line = target == Target::HostApp    ? "host."
                           : target == Target::SdkClass ? "class."
                                                        : "sdk.";
        line += method + "(";
        for (std::size_t i = 0; i < args.size(); ++i)
            line += (i ? "," : "") + args[i];
        calls.push_back(line + ")");
        // These replies decide the state the tests start from: provider qn, rebirth off, a player
        // in the EU, and "entry" as the text kept in sdkLogic. Other methods get an empty string.
        if (method == "switchAdsSdk") return "qn";
        if (method == "switchRebirth") return "false";
        if (method == "isEU") return "yes";
        if (method == "aa") return "entry";
        return {};
    }
    std::vector<std::string> calls;
};

class SdkBridge : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        // Has to come before bringUp(), so that the supervisor starts against this bridge and not
        // the desktop host.
        eng::NativeBridge::setCurrent(&native);
        // The host says EU: a player who agreed, so the events go out.
        addArchives().curArchive.secretAgree = true;
        bringUp();
        // Drops the start-up questions, leaving only the calls that the test itself causes.
        native.calls.clear();
    }
    void TearDown() override {
        // The base class destroys the world while the bridge is still installed. The pointer is
        // cleared afterwards because native is a member and goes away with the fixture.
        PlatformFixture::TearDown();
        eng::NativeBridge::setCurrent(nullptr);
    }
    // The three helpers below share one receiver and differ by msgType: 0 reports availability, 1
    // a reward and 2 a close. The adType 2 is the video.
    void videoReady() {
        deliver(R"({"function":"receivedAdMsg","msgType":0,"adType":2,"hasAd":1})");
    }
    void rewardMsg() {
        deliver(R"({"function":"receivedAdMsg","msgType":1,"adType":2,"reward":1})");
    }
    void closeMsg() {
        deliver(R"({"function":"receivedAdMsg","msgType":2,"adType":2,"adPlayStatus":0})");
    }

    RecordingBridge native;
    // Counts the reward callbacks that ran.
    int paid = 0;
};

TEST_F(SdkBridge, CallsGoOutWithTheirExactTexts) {
    EXPECT_TRUE(sdk->getInst() == sdk);
    EXPECT_EQ(sdk->sdkLogic, "entry");
    EXPECT_FALSE(helper->havaRebirth);
    // This asks the host again instead of reusing the start-up answer, which is why host.isEU()
    // heads the list below.
    EXPECT_TRUE(helper->isEU()) << "anything but \"0\" is the EU";
    helper->jhShow(2, [this] { ++paid; });
    sdk->OnApplicationPause(true);
    sdk->OnApplicationFocus(true);
    sdk->Privacy();
    helper->faceBookEvent("{\"type\":unlock,\"line\":6}", 6.0f);
    // Each call to the SDK object is preceded by a fresh entry lookup on the class, while calls to
    // the host app go out alone.
    EXPECT_EQ(native.calls,
              (std::vector<std::string>{
                  "host.isEU()", "class.aa(currentActivity)", R"(sdk.cc({"adType":2,"adPlace":0}))",
                  "class.aa(currentActivity)", "sdk.ii()", "class.aa(currentActivity)", "sdk.jj()",
                  "class.aa(currentActivity)", "sdk.showConsent()",
                  R"(host.logEvent({"type":unlock,"line":6}))"}));
    EXPECT_EQ(sdk->AdPlace(), 0);
}

TEST_F(SdkBridge, BannersAndInterstitialsShowNothingAndFinishAtOnce) {
    // Types 0 and 1 run their callback inside jhShow itself, so paid is already 2 with no frame
    // run and no message delivered.
    helper->jhShow(0, [this] { ++paid; });
    helper->jhShow(1, [this] { ++paid; });
    EXPECT_EQ(paid, 2);
    EXPECT_FALSE(sdk->ADSPlaying());
    EXPECT_TRUE(native.calls.empty());
}

TEST_F(SdkBridge, AvailabilityHoldsUntilTheNextRequest) {
    EXPECT_FALSE(helper->jhIsReady(2));
    videoReady();
    EXPECT_TRUE(helper->jhIsReady(2));
    // Availability does not run out with time; it is the request further down that uses it up.
    frames(100);
    EXPECT_TRUE(helper->jhIsReady(2));
    // Each type keeps its own availability: this report makes type 1 ready and leaves type 0 as it
    // was.
    deliver(R"({"function":"receivedAdMsg","msgType":0,"adType":1,"hasAd":1})");
    EXPECT_TRUE(helper->jhIsReady(1));
    EXPECT_FALSE(helper->jhIsReady(0)) << "qn: banners only when the SDK has one";
    EXPECT_FALSE(helper->jhIsReady(7));
    helper->jhShow(2, [this] { ++paid; });
    EXPECT_FALSE(helper->jhIsReady(2));
}

TEST_F(SdkBridge, OnlyTheLatestRequestIsPaidAndOnlyOnce) {
    int first = 0;
    helper->jhShow(2, [&] { ++first; });
    // The second request replaces the waiting callback of the first, so the reward below can pay
    // only this one.
    helper->jhShow(2, [this] { ++paid; });
    rewardMsg();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(paid, 1);
    // The first reward used up the callback, so the repeat finds none, pays nothing and is logged.
    // CountAllAds is likewise written once, for the reward that paid.
    rewardMsg(); // the same reward again
    closeMsg();
    rewardMsg(); // after the close
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(designs(), std::vector<std::string>{"CountAllAds"});
    EXPECT_TRUE(logged("no video waiting"));
}

TEST_F(SdkBridge, ANewRequestKeepsPlayingSetThroughThePendingClear) {
    helper->jhShow(2, [this] { ++paid; });
    // The reward leaves a delayed clear of the playing flag pending. The next request comes 30
    // frames later, and the 40 frames after it carry the test past the moment that clear was due.
    rewardMsg();
    frames(30);
    helper->jhShow(2, [this] { ++paid; });
    frames(40);
    EXPECT_TRUE(sdk->ADSPlaying()) << "the first video's clear must not end the second";
    closeMsg();
    // The close starts a wait of its own, and the flag drops after it. The second video was closed
    // without a reward, so paid stays at 1.
    frames(SDKSupervisorDemo::kPlayingClearFrames);
    EXPECT_FALSE(sdk->ADSPlaying());
    EXPECT_EQ(paid, 1);
}

TEST_F(SdkBridge, BadMessagesAreLoggedAndChangeNothing) {
    helper->jhShow(2, [this] { ++paid; });
    struct Row {
        const char* message;
        const char* logPart;
    };
    // One request stays open through all rows, so a row that paid or ended it would show at once.
    // A reward pays only as the whole number 1: 0 or a missing value pays nothing, while "1" and
    // 1.5 are also logged. A close with adPlayStatus 1 leaves the video playing.
    const Row rows[] = {
        {"{not json", "not a JSON object"},
        {"[1,2,3]", "not a JSON object"},
        {"", "not a JSON object"},
        {R"({"msgType":1,"reward":1})", "names no function"},
        {R"({"function":7,"msgType":1,"reward":1})", "names no function"},
        {R"({"function":"rewardedVideo","msgType":1,"reward":1})", "not registered (1 receivers)"},
        {R"({"function":"receivedAdMsg","msgType":1,"reward":0})", ""},
        {R"({"function":"receivedAdMsg","msgType":1})", ""},
        {R"({"function":"receivedAdMsg","msgType":1,"reward":"1"})", "not a whole number"},
        {R"({"function":"receivedAdMsg","msgType":1,"reward":1.5})", "not a whole number"},
        {R"({"function":"receivedAdMsg","msgType":9,"reward":1})", "unknown type 9"},
        {R"({"function":"receivedAdMsg","msgType":2,"adType":2,"adPlayStatus":1})", ""},
    };
    for (const Row& r : rows) {
        // Cleared for each row, so that a match below cannot come from an earlier message.
        problems.clear();
        deliver(r.message);
        EXPECT_EQ(paid, 0) << r.message;
        EXPECT_TRUE(sdk->ADSPlaying()) << r.message;
        // An empty logPart makes no claim about the log, neither that it has an entry nor that it
        // stays silent.
        if (*r.logPart) {
            EXPECT_TRUE(logged(r.logPart)) << r.message;
        }
    }
    // The request is still open: a proper reward pays it.
    rewardMsg();
    EXPECT_EQ(paid, 1);
}

TEST_F(SdkBridge, ARewardNobodyAskedForPaysNothing) {
    rewardMsg();
    EXPECT_TRUE(designs().empty());
    EXPECT_FALSE(sdk->ADSPlaying());
    EXPECT_TRUE(logged("no video waiting"));
}

TEST_F(SdkBridge, ReceiversCannotBeReplacedOrEmpty) {
    auto* handler = sdk->handler();
    ASSERT_NE(handler, nullptr);
    int other = 0;
    // The first receiver under a name stays. A second one is refused with a log saying that the
    // method already exists, and an empty callback with one saying that it may not be empty. The
    // reward at the end shows that the original receiver still works.
    EXPECT_FALSE(handler->DeployReceiveFunc(
        "receivedAdMsg",
        CommonWorkFlow::SDKManager::JsonCallback([&](const nlohmann::json&) { ++other; })));
    EXPECT_TRUE(logged("receivedAdMsg  配置方法已存在"));
    EXPECT_FALSE(handler->DeployReceiveFunc("other", {}));
    EXPECT_TRUE(logged("other  配置方法的回调不能为空"));
    helper->jhShow(2, [this] { ++paid; });
    rewardMsg();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(other, 0);
}

TEST_F(SdkBridge, WithTheFyberProviderNoVideoIsEverReady) {
    // Set after the start, because the bridge answered qn and bringUp() took that as the provider.
    helper->curAdsModel = AdsModel::fyber;
    // Even if the SDK reported one, none is ready, no request goes out and nothing pays.
    videoReady();
    EXPECT_FALSE(helper->jhIsReady(2));
    helper->jhShow(2, [this] { ++paid; });
    rewardMsg();
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(native.calls.empty());
    // A banner counts as ready here without any report, unlike under qn.
    EXPECT_TRUE(helper->jhIsReady(0));
}

} // namespace
