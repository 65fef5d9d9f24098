#pragma once
// The mobile analytics SDK, as the game sees it: the check of its dependencies on the device (delivered
// later, on the engine's main thread), the collection switch, user properties, the session timeout and
// events with at most one string parameter.
//
// Behind it sits the analytics service the run attached (platform/analytics/simulated_analytics.h), which
// writes every event it accepts to a file as one JSON line. Events are accepted only once the dependency
// check has reported them available and while collection is enabled.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace hunt {

enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view dependencyStatusName(DependencyStatus status);

class FirebaseApp {
  public:
    static void checkAndFixDependenciesAsync(std::function<void(DependencyStatus)> onComplete);
};

class FirebaseAnalytics {
  public:
    static constexpr const char* UserPropertySignUpMethod = "sign_up_method";

    static void setAnalyticsCollectionEnabled(bool enabled);
    static void setUserProperty(const std::string& name, const std::string& value);
    static void setSessionTimeoutDuration(std::chrono::seconds timeout);
    static void logEvent(const std::string& name);
    static void logEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue);
};

}  // namespace hunt
