// The consent service keeps the user's answer in the data directory, as a consent SDK keeps it on the
// device, and the next run starts from it.

#include <gtest/gtest.h>

#include <fstream>

#include "platform/consent/simulated_consent.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// One run: the update, then the form if it is required, with the user answering `answer`.
ConsentStatus runOnce(World& w, const std::filesystem::path& file, ConsentStatus answer) {
    ConsentConfig config;
    config.storeFile = file;
    config.statusAfterUpdate = ConsentStatus::Required;
    config.statusAfterForm = answer;
    SimulatedConsent consent(w.engine(), config);
    const ConsentStatus atStart = consent.status();
    ConsentInformation::update({}, [](const FormError*) {
        if (!ConsentInformation::canRequestAds()) ConsentForm::loadAndShowConsentFormIfRequired({});
    });
    w.seconds(3.0);
    return atStart;
}

TEST(SimulatedConsent, TheUsersAnswerIsKeptForTheNextRunUntilItIsForgotten) {
    TempDir dir;
    World w;
    const auto file = dir.path() / SimulatedConsent::kStoreFileName;
    EXPECT_EQ(runOnce(w, file, ConsentStatus::Obtained), ConsentStatus::Unknown);
    EXPECT_EQ(runOnce(w, file, ConsentStatus::Required), ConsentStatus::Obtained);  // not asked again

    ConsentConfig config;
    config.storeFile = file;
    SimulatedConsent consent(w.engine(), config);
    EXPECT_EQ(consent.status(), ConsentStatus::Obtained);
    std::string error;
    ASSERT_TRUE(consent.forgetDecision(error)) << error;
    EXPECT_EQ(consent.status(), ConsentStatus::Unknown);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(consent.forgetDecision(error));  // nothing left to forget is no error
}

TEST(SimulatedConsent, AStoreFileThatCannotBeReadCountsAsNoDecision) {
    TempDir dir;
    World w;
    const auto file = dir.path() / SimulatedConsent::kStoreFileName;
    for (const char* text : {"{\"consentStatus\": \"Maybe\"}", "not json", "[1]", "{\"consentStatus\": 3}"}) {
        SCOPED_TRACE(text);
        std::ofstream(file) << text;
        ConsentConfig config;
        config.storeFile = file;
        SimulatedConsent consent(w.engine(), config);
        EXPECT_EQ(consent.status(), ConsentStatus::Unknown);
        EXPECT_TRUE(w.log().contains("cannot be read; asking again."));
        w.log().clear();
    }
    // The next answer replaces it.
    EXPECT_EQ(runOnce(w, file, ConsentStatus::Obtained), ConsentStatus::Unknown);
    std::ifstream in(file);
    const std::string kept((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(kept, "{\"consentStatus\":\"Obtained\"}\n");
}

}  // namespace
}  // namespace hunt::test
