#pragma once
// The game's only way to send analytics events. It configures collection once analytics has started
// (enabled, the sign-up-method user property, a 30-minute session timeout) and from then on passes events
// to the analytics SDK; until then events are dropped without a message.

#include <string>

#include "platform/analytics_sdk.h"
#include "platform/engine.h"

namespace hunt {

class FirebaseAnalyticsHandler : public Component {
  public:
    static inline Ref<FirebaseAnalyticsHandler> Instance;

    bool isInitialized = false;

    static constexpr std::chrono::minutes kSessionTimeout{30};

    void InitializeFirebase_Analytics();
    void LogFirebaseEvent(const std::string& eventName);
    void LogFirebaseEvent(const std::string& eventName, const std::string& parameterName,
                          const std::string& parameterValue);

  protected:
    void awake() override;
};

}  // namespace hunt
