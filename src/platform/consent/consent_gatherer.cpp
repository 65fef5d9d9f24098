/*
 * Chains two asynchronous steps, the information update and then the form, the second started from
 * the completion of the first, and ends early on an error or as soon as ads may be requested.
 */
#include "platform/consent_sdk.h"

namespace hunt {

void ConsentGatherer::Gather(Completion onComplete) {
    ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    auto self = Ref<ConsentGatherer>(*this);
    ConsentInformation::update(parameters, [self, onComplete](const FormError* error) {
        if (error) {
            if (onComplete) onComplete(error->message);
            return;
        }
        if (ConsentInformation::canRequestAds()) {
            if (onComplete) onComplete(std::nullopt);
            return;
        }
        ConsentForm::loadAndShowConsentFormIfRequired([self, onComplete](const FormError* formError) {
            if (formError) {
                if (onComplete) onComplete(formError->message);
                return;
            }
            // The component may be gone by the time the form closes, so it is looked up again
            // here. Without it neither the hook nor the completion runs, whereas the error paths
            // report regardless.
            ConsentGatherer* gatherer = self.get();
            if (gatherer && gatherer->onConsentFormClosed) gatherer->onConsentFormClosed();
            if (gatherer && gatherer->reportCompletionAfterForm && onComplete) onComplete(std::nullopt);
        });
    });
}

}  // namespace hunt
