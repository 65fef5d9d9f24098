#pragma once
// The analytics service behind the analytics SDK stand-in. Its dependency check reports the configured
// status `checkLatencySeconds` of real time after it was asked, on the engine's main thread. Every event it
// accepts is kept in memory and, when an output file is named, written there as one JSON line and flushed
// at once, so a crash loses nothing already accepted:
//
//     {"time":12.5,"name":"Ad Action = Show","parameters":{", Ad Type = Banner ":", Formate = ..."}}
//
// "time" is the engine's real time in seconds; "parameters" is empty for an event without one. When the
// file cannot be opened (a pipe that nothing reads included, which is refused rather than waited for) the
// events stay in memory only and outputError() says why; the hunt command refuses to start then rather
// than lose them silently. A write that fails (a full disk) is logged once as an error, nothing more is
// written, and writeError() says why, so that the run reports it and fails.
//
// One service is attached at a time (the one constructed last).

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/analytics_sdk.h"
#include "platform/sdk/simulated_service.h"

namespace hunt {

class Engine;

struct AnalyticsConfig {
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    double checkLatencySeconds = 0.3;
    std::filesystem::path outputFile;  // empty: keep events in memory only
};

struct AnalyticsEvent {
    double time;
    std::string name;
    std::optional<std::pair<std::string, std::string>> parameter;
};

class SimulatedAnalytics : public AttachedService<SimulatedAnalytics> {
  public:
    SimulatedAnalytics(Engine& engine, AnalyticsConfig config = {});
    ~SimulatedAnalytics() override;
    SimulatedAnalytics(const SimulatedAnalytics&) = delete;
    SimulatedAnalytics& operator=(const SimulatedAnalytics&) = delete;

    AnalyticsConfig& config() { return config_; }
    // Why the output file could not be opened; empty when it is open or none was named.
    const std::string& outputError() const { return outputError_; }
    // Why an event could not be written to the output file, and how many were not; empty and 0 when all were.
    const std::string& writeError() const { return writeError_; }
    int eventsNotWritten() const { return eventsNotWritten_; }

    const std::vector<AnalyticsEvent>& events() const { return events_; }
    int rejectedEvents() const { return rejected_; }
    bool collectionEnabled() const { return collectionEnabled_; }
    const std::map<std::string, std::string>& userProperties() const { return userProperties_; }
    std::chrono::seconds sessionTimeout() const { return sessionTimeout_; }
    int dependencyChecks() const { return checks_; }

    // --- called by the SDK's classes
    void checkDependencies(std::function<void(DependencyStatus)> onComplete);
    void setCollectionEnabled(bool enabled) { collectionEnabled_ = enabled; }
    void setUserProperty(const std::string& name, const std::string& value) { userProperties_[name] = value; }
    void setSessionTimeout(std::chrono::seconds timeout) { sessionTimeout_ = timeout; }
    void logEvent(const std::string& name, std::optional<std::pair<std::string, std::string>> parameter);

  private:
    AnalyticsConfig config_;
    bool available_ = false;
    bool collectionEnabled_ = false;
    std::map<std::string, std::string> userProperties_;
    std::chrono::seconds sessionTimeout_{1800};
    int checks_ = 0;
    int rejected_ = 0;
    std::vector<AnalyticsEvent> events_;
    void writeLine(const std::string& line);

    int outputFd_ = -1;
    std::string outputError_;
    std::string writeError_;
    int eventsNotWritten_ = 0;
};

}  // namespace hunt
