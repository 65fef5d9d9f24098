#include "analytics/fire_base_initializer.h"

#include "analytics/firebase_analytics_handler.h"

namespace hunt {

void FireBaseInitializer::awake() {
    // A duplicate stays in its scene but never acts.
    if (Instance) return;
    Instance = Ref<FireBaseInitializer>(*this);
    if (!transform().parent()) engine().dontDestroyOnLoad(gameObject());
    OnFireBase();
}

void FireBaseInitializer::OnFireBase() {
    FirebaseApp::checkAndFixDependenciesAsync(
        [self = Ref<FireBaseInitializer>(*this)](DependencyStatus status) {
            FireBaseInitializer* initializer = self.get();
            if (!initializer) return;
            initializer->_dependencyStatus = status;
            if (status == DependencyStatus::Available) {
                initializer->InitializeFirebase();
                return;
            }
            Log::error("Could not resolve all Firebase dependencies: " +
                       std::string(dependencyStatusName(status)));
        });
}

void FireBaseInitializer::InitializeFirebase() {
    _firebaseInitialized = true;
    if (FirebaseAnalyticsHandler* handler = FirebaseAnalyticsHandler::Instance.get()) {
        handler->InitializeFirebase_Analytics();
        return;
    }
    // Nothing would ever configure collection, so every ad event of the run would vanish unexplained.
    Log::error("FirebaseAnalyticsHandler is missing: analytics collection is not configured.");
}

}  // namespace hunt
