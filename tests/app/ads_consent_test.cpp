// Ads only with consent: declined consent, a failed form or update, and an SDK that never started show no ad,
// load none and earn nothing, and a reward request gets the "not available" answer. A banner asked for before
// the SDK has started waits for it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/hunt_script.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Through the menu, then every kind of request the game makes: banners, the interstitial, a reward.
constexpr const char* kScript =
    "frames 1\n"
    "press PrivacyAcceptButton\n"
    "wait 7\n"
    "banner-show 2\n"
    "interstitial\n"
    "reward\n"
    "wait 3\n"
    "reward\n"
    "wait 1\n"
    "ads\n";

HuntRun runScript(const TempDir& dir, const std::string& options, const std::string& script) {
    return runHuntScript(
        dir.path(), "--analytics-out '" + (dir.path() / "events.jsonl").string() + "' " + options, script);
}

std::string readAll(const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(AdsConsent, WithoutConsentOrAStartedSdkNoAdIsLoadedShownOrPaid) {
    for (const char* options :
         {"--consent declined", "--consent form-error", "--consent update-error", "--ads-init-fails"}) {
        SCOPED_TRACE(options);
        TempDir dir;
        const HuntRun r = runScript(dir, options, kScript);
        ASSERT_EQ(r.code, 0) << r.out;
        for (const char* never : {" paid ", "full screen content opened", "loaded with response",
                                  "Showing app open ad", "reward granted", "visible yes"}) {
            EXPECT_EQ(r.out.find(never), std::string::npos) << never << "\n" << r.out;
        }
        EXPECT_NE(r.out.find("reward no ad available"), std::string::npos) << r.out;
        // The menu's top banner is still wanted: it would load once the SDK could take it.
        EXPECT_NE(r.out.find("ads banner 0 none wanted yes visible no"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("ads interstitial 0 empty"), std::string::npos) << r.out;
        EXPECT_EQ(readAll(dir.path() / "events.jsonl").find("adValue"), std::string::npos);
    }
}

TEST(AdsConsent, ABannerAskedForBeforeTheSdkStartsAppearsOnceItHas) {
    TempDir dir;
    // The form takes the user two seconds; the banner is asked for in the first frame.
    const HuntRun r = runScript(dir, "--consent required", "frames 1\nbanner-show 1\nads\nwait 4\nads\n");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("ads sdk not started"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ads banner 1 none wanted yes visible no"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ads sdk initialised"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("wanted yes visible yes"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace hunt::test
