#pragma once
// The consent SDK that comes with the ads SDK: the stored consent status, the update of the consent
// information, the consent form, and ConsentGatherer, the component that strings them together for the
// ad manager.
//
// As with the ads SDK, every completion arrives later on the engine's main thread, never inside the call.
// Behind it sits the consent service the run attached (platform/consent/simulated_consent.h).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/component.h"

namespace hunt {

enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };
std::string_view consentStatusName(ConsentStatus status);

struct ConsentDebugSettings {
    enum class Geography { Disabled, EEA, NotEEA };
    Geography debugGeography = Geography::Disabled;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    std::optional<ConsentDebugSettings> debugSettings;
};

struct FormError {
    int errorCode = 0;
    std::string message;
};

class ConsentInformation {
  public:
    static ConsentStatus consentStatus();
    // Ads may be requested: consent was obtained or is not required.
    static bool canRequestAds();
    // Refreshes the consent information; the completion receives an error, or null on success.
    static void update(const ConsentRequestParameters& parameters,
                       std::function<void(const FormError*)> onComplete);
};

class ConsentForm {
  public:
    // Loads the form and shows it when the status requires it; completes when the user has closed it (or at
    // once when no form is needed), with an error or null.
    static void loadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onComplete);
};

// Gathers consent for the ad manager: updates the consent information (not under the age of consent, no
// debug geography); on failure completes with the error's text; when ads may then be requested completes
// without error; otherwise loads the form and shows it if required, completing with the form's error text
// if it fails.
class ConsentGatherer : public Component {
  public:
    using Completion = std::function<void(std::optional<std::string> error)>;

    // Called when the form has been shown and closed without an error.
    std::function<void()> onConsentFormClosed;
    // Whether the completion is also reported after the form closed without an error. The original SDK
    // sample ended there without reporting, so the ads started only at the next launch; players expect the
    // game's ads (and its rewards) to work right after they have answered, so it is reported.
    bool reportCompletionAfterForm = true;

    void Gather(Completion onComplete);
};

}  // namespace hunt
