// The simulated analytics SDK writes what it accepts as JSON lines, flushed per event.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/analytics/simulated_analytics.h"
#include "support/world.h"

namespace hunt::test {
namespace {

// Drives the simulated analytics SDK through its static Firebase calls and checks both what it
// accepts and what reaches its output file. Each test builds the SimulatedAnalytics before making
// those calls. An event counts only after a dependency check has delivered its result and
// collection is switched on, and the result arrives only as the World advances time. readLines
// parses the file one JSON value per line: a malformed line throws, while a file that cannot be
// opened gives an empty vector.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> out;
    for (std::string line; std::getline(in, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

TEST(SimulatedAnalytics, AcceptsEventsOnlyAfterASuccessfulCheckAndWithCollectionOn) {
    TempDir dir;
    World w;
    AnalyticsConfig config;
    config.outputFile = dir.path() / "events.jsonl";
    SimulatedAnalytics analytics(w.engine(), config);

    FirebaseAnalytics::logEvent("early");
    // Starts at a value other than the expected Available, so the two checks below tell "not
    // called yet" from "called".
    DependencyStatus got = DependencyStatus::UnavailableOther;
    FirebaseApp::checkAndFixDependenciesAsync([&](DependencyStatus s) { got = s; });
    EXPECT_EQ(got, DependencyStatus::UnavailableOther);  // delivered later
    w.seconds(1.0);
    EXPECT_EQ(got, DependencyStatus::Available);
    FirebaseAnalytics::logEvent("collection off");
    FirebaseAnalytics::setAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::logEvent("adValue.CurrencyCode = USD", ", adValue.Value = 1500",
                                ", Formate = AppOpen, x");
    FirebaseAnalytics::logEvent("plain");
    // These are "early", logged before the check, and "collection off", logged after it but before
    // collection was enabled.
    EXPECT_EQ(analytics.rejectedEvents(), 2);

    // Flushed per line: readable while the service is still alive.
    const auto lines = readLines(config.outputFile);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "adValue.CurrencyCode = USD");
    EXPECT_EQ(lines[0]["parameters"][", adValue.Value = 1500"], ", Formate = AppOpen, x");
    EXPECT_TRUE(lines[0]["time"].is_number());
    EXPECT_EQ(lines[1]["name"], "plain");
    EXPECT_TRUE(lines[1]["parameters"].empty());
}

TEST(SimulatedAnalytics, AnUnwritableFileIsReportedAndEventsStayInMemory) {
    TempDir dir;
    World w;
    AnalyticsConfig config;
    // Nothing creates missing-dir, so the file cannot be opened.
    config.outputFile = dir.path() / "missing-dir" / "events.jsonl";
    config.dependencyStatus = DependencyStatus::Available;
    SimulatedAnalytics analytics(w.engine(), config);
    EXPECT_EQ(analytics.outputError(), "No such file or directory");
    FirebaseApp::checkAndFixDependenciesAsync({});
    w.seconds(1.0);
    FirebaseAnalytics::setAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::logEvent("kept");
    EXPECT_EQ(analytics.events().size(), 1u);
}

}  // namespace
}  // namespace hunt::test
