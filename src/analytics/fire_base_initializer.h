#pragma once
// Starts analytics once per process: claims the singleton, keeps its object across scene loads when it is a
// root, and asks the analytics SDK to check its dependencies. Only when the check reports them available
// does it mark analytics started and have FirebaseAnalyticsHandler configure collection; any other result
// is logged and analytics stays off for the run.

#include "platform/analytics_sdk.h"
#include "platform/engine.h"

namespace hunt {

class FireBaseInitializer : public Component {
  public:
    static inline Ref<FireBaseInitializer> Instance;

    DependencyStatus _dependencyStatus = DependencyStatus::UnavailableOther;
    bool _firebaseInitialized = false;

    void OnFireBase();
    void InitializeFirebase();

  protected:
    void awake() override;
};

}  // namespace hunt
