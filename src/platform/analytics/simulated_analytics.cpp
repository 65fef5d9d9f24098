/*
 * Passes the SDK's static calls to the attached service, which filters, stores and writes
 * analytics events. With no service attached, a static call records nothing. An event gets through
 * only after a dependency check has delivered Available and while collection is on, so the working
 * order is check, wait for its callback, switch collection on, then log. An accepted event goes to
 * the output file first, if one is open, and then to the list in memory.
 */
#include "platform/analytics/simulated_analytics.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include "platform/engine/engine.h"
#include "platform/engine/file_io.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {
// May return null, so each static method tests the pointer before it forwards the call.
SimulatedAnalytics* service() {
    return SimulatedAnalytics::require(
        "Analytics SDK: no analytics service is attached; nothing will be recorded.");
}
}  // namespace

std::string_view dependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as an integer 9 cast to the type.
    return "UnavailableOther";
}

SimulatedAnalytics::SimulatedAnalytics(Engine& engine, AnalyticsConfig config)
    : AttachedService(engine), config_(std::move(config)) {
    if (!config_.outputFile.empty()) {
        if (auto failure = openOutputStream(config_.outputFile, outputFd_)) {
            // "it is a directory", "it is a pipe that nothing reads", or the system's reason.
            outputError_ =
                failure->what == "it cannot be opened" ? std::strerror(failure->error) : failure->what;
        }
    }
}

SimulatedAnalytics::~SimulatedAnalytics() {
    if (outputFd_ >= 0) ::close(outputFd_);
}

void SimulatedAnalytics::checkDependencies(std::function<void(DependencyStatus)> onComplete) {
    ++checks_;
    queue().schedule(config_.checkLatencySeconds, [this, onComplete = std::move(onComplete)] {
        // Read at delivery, so a status changed through config() during the latency is the one
        // reported.
        const DependencyStatus status = config_.dependencyStatus;
        // Once true it stays true, even if a later check reports another status. It is set before
        // the callback runs, so a handler can log events straight away if collection is on.
        available_ = available_ || status == DependencyStatus::Available;
        if (onComplete) onComplete(status);
    });
}

void SimulatedAnalytics::logEvent(const std::string& name,
                                  std::optional<std::pair<std::string, std::string>> parameter) {
    if (!available_ || !collectionEnabled_) {
        // A rejected event is only counted, not held for later.
        ++rejected_;
        return;
    }
    AnalyticsEvent event{queue().now(), name, std::move(parameter)};
    if (outputFd_ >= 0) {
        nlohmann::json line;
        line["time"] = event.time;
        line["name"] = event.name;
        // Without this, an event that has no parameter would lack the key altogether.
        line["parameters"] = nlohmann::json::object();
        if (event.parameter) line["parameters"][event.parameter->first] = event.parameter->second;
        // Invalid UTF-8 in a name is replaced rather than thrown over: the event is still worth keeping.
        writeLine(line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + '\n');
    }
    // Moved only now because the lines above still read it. It is kept even if the write failed.
    events_.push_back(std::move(event));
}

void SimulatedAnalytics::writeLine(const std::string& line) {
    // Written whole as it is accepted (no buffer to lose in a crash). After the first failure nothing more
    // is tried: a file that lost one event is no record of the run, and the failure is what is reported.
    if (!writeError_.empty()) {
        // If the third of five accepted events is the first to fail, the count ends at 3.
        ++eventsNotWritten_;
        return;
    }
    if (const int err = writeAllTo(outputFd_, line); err != 0) {
        writeError_ = std::strerror(err);
        ++eventsNotWritten_;
        Log::error("Analytics: the events could not be written to '" + config_.outputFile.string() +
                   "': " + writeError_);
    }
}

void FirebaseApp::checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete) {
    // With no service attached, onComplete is dropped without being called.
    if (SimulatedAnalytics* s = service()) s->checkDependencies(std::move(onComplete));
}

void FirebaseAnalytics::setAnalyticsCollectionEnabled(bool enabled) {
    if (SimulatedAnalytics* s = service()) s->setCollectionEnabled(enabled);
}

void FirebaseAnalytics::setUserProperty(const std::string& name, const std::string& value) {
    if (SimulatedAnalytics* s = service()) s->setUserProperty(name, value);
}

void FirebaseAnalytics::setSessionTimeoutDuration(std::chrono::seconds timeout) {
    if (SimulatedAnalytics* s = service()) s->setSessionTimeout(timeout);
}

void FirebaseAnalytics::logEvent(const std::string& name) {
    if (SimulatedAnalytics* s = service()) s->logEvent(name, std::nullopt);
}

void FirebaseAnalytics::logEvent(const std::string& name, const std::string& parameterName,
                                 const std::string& parameterValue) {
    if (SimulatedAnalytics* s = service()) s->logEvent(name, std::make_pair(parameterName, parameterValue));
}

}  // namespace hunt
