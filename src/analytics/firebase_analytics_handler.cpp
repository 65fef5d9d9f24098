/*
 * Holds the first handler in Instance and gates both event overloads on isInitialized, which is
 * raised last, after collection, the user property and the timeout are set.
 */
#include "analytics/firebase_analytics_handler.h"

#include "analytics/fire_base_initializer.h"

namespace hunt {

void FirebaseAnalyticsHandler::awake() {
    if (Instance) {
        // A later handler is destroyed and returns before touching Instance, so the first one
        // stays in charge.
        engine().destroy(*this);
        return;
    }
    Instance = Ref<FirebaseAnalyticsHandler>(*this);
}

void FirebaseAnalyticsHandler::InitializeFirebase_Analytics() {
    Log::info("Enabling data collection.");
    FirebaseAnalytics::setAnalyticsCollectionEnabled(true);
    Log::info("Set user properties.");
    FirebaseAnalytics::setUserProperty(FirebaseAnalytics::UserPropertySignUpMethod, "Google");
    FirebaseAnalytics::setSessionTimeoutDuration(kSessionTimeout);
    isInitialized = true;
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName) {
    std::string line;
    // The printed flag belongs to the initializer, while isInitialized decides on sending. With no
    // initializer the line holds just a space and the event name.
    if (const FireBaseInitializer* initializer = FireBaseInitializer::Instance.get())
        line = initializer->_firebaseInitialized ? "True" : "False";
    Log::info(line + " " + eventName);
    if (isInitialized) FirebaseAnalytics::logEvent(eventName);
}

void FirebaseAnalyticsHandler::LogFirebaseEvent(const std::string& eventName,
                                                const std::string& parameterName,
                                                const std::string& parameterValue) {
    if (isInitialized) FirebaseAnalytics::logEvent(eventName, parameterName, parameterValue);
}

}  // namespace hunt
