/*
 * Keeps one consent status in memory and answers update and form requests through the service's
 * queue, after a configured delay. The status starts from the configuration or, when that is
 * Unknown, from the store file. An update can change it, and an answered form changes it and
 * writes it back. The static SDK functions at the end hold no state: they look up the attached
 * service on each call and forward to it.
 */
#include "platform/consent/simulated_consent.h"

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/file_io.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {

SimulatedConsent* service() {
    return SimulatedConsent::require(
        "Consent SDK: no consent service is attached; requests will not complete.");
}

// The statuses a stored decision may hold, by the name the file uses.
bool statusNamed(const std::string& name, ConsentStatus& out) {
    // Matching through consentStatusName keeps the written and accepted spellings identical. `out`
    // is left untouched when nothing matches.
    for (ConsentStatus s : {ConsentStatus::Unknown, ConsentStatus::NotRequired, ConsentStatus::Required,
                            ConsentStatus::Obtained}) {
        if (consentStatusName(s) == name) {
            out = s;
            return true;
        }
    }
    return false;
}

}  // namespace

std::string_view consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    // Reached only by a value outside the enumerators, such as one made by a cast.
    return "Unknown";
}

// `status_` reads `config_` rather than the parameter, which has already been moved from; this
// relies on `config_` being declared before `status_`.
SimulatedConsent::SimulatedConsent(Engine& engine, ConsentConfig config)
    : AttachedService(engine), config_(std::move(config)), status_(config_.storedStatus) {
    if (config_.storedStatus == ConsentStatus::Unknown) loadStoredDecision();
}

void SimulatedConsent::loadStoredDecision() {
    if (config_.storeFile.empty()) return;
    std::string text;
    bool found = false;
    // Read as the store reads its file: a pipe or a device planted there must neither hang the start nor
    // fill the memory, and a decision is a few dozen bytes.
    const auto failure = readSmallFile(config_.storeFile, kMaxStoreFileBytes, text, found);
    // No file and no failure is an ordinary first run, so it passes without a warning.
    if (!found && !failure) return;
    // With exceptions turned off, malformed text gives a discarded value instead of throwing.
    const auto json = failure ? nlohmann::json(nullptr) : nlohmann::json::parse(text, nullptr, false);
    ConsentStatus stored = ConsentStatus::Unknown;
    // The order matters: the key must be known to exist before the const lookup, and to hold a
    // string before get, which throws on another type.
    if (failure || json.is_discarded() || !json.is_object() || !json.contains("consentStatus") ||
        !json["consentStatus"].is_string() ||
        !statusNamed(json["consentStatus"].get<std::string>(), stored)) {
        Log::warning("Consent SDK: the stored consent decision in '" + config_.storeFile.string() +
                     "' cannot be read" + (failure ? " (" + failure->describe() + ")" : std::string()) +
                     "; asking again.");
        return;
    }
    status_ = stored;
}

void SimulatedConsent::storeDecision() {
    if (config_.storeFile.empty()) return;
    const std::string text =
        nlohmann::json{{"consentStatus", std::string(consentStatusName(status_))}}.dump() + "\n";
    // A failed write costs only the next run's memory of the answer; `status_` keeps it for this
    // run.
    if (auto failure = writeFileAtomically(config_.storeFile, text)) {
        Log::warning("Consent SDK: cannot keep the consent decision in '" + config_.storeFile.string() +
                     "': " + failure->describe());
    }
}

// The status goes back to the configured one even if the removal then fails. A file that does not
// exist is no error, so the result is true; `error` is written only on failure.
bool SimulatedConsent::forgetDecision(std::string& error) {
    status_ = config_.storedStatus;
    if (config_.storeFile.empty()) return true;
    std::error_code ec;
    std::filesystem::remove(config_.storeFile, ec);
    if (ec)
        error = "cannot forget the consent decision in '" + config_.storeFile.string() + "': " + ec.message();
    return !ec;
}

void SimulatedConsent::update(const ConsentRequestParameters& parameters,
                              std::function<void(const FormError*)> onComplete) {
    ++updates_;
    lastParameters_ = parameters;
    // The outcome is decided when the delay ends: a change made through config() while the request
    // waits still counts.
    queue().schedule(config_.latencySeconds, [this, onComplete = std::move(onComplete)] {
        if (config_.updateFails) {
            // The error lives on this lambda's stack, so a completion that needs it later must
            // copy it.
            const FormError error{1, config_.updateError};
            if (onComplete) onComplete(&error);
            return;
        }
        // An earlier decision stays valid; otherwise the update tells whether consent is needed here.
        if (status_ != ConsentStatus::Obtained) status_ = config_.statusAfterUpdate;
        if (onComplete) onComplete(nullptr);
    });
}

// Unlike update, this picks its outcome at the call: the status and `formFails` are tested now,
// and only the completion waits.
void SimulatedConsent::loadAndShowForm(std::function<void(const FormError*)> onComplete) {
    // Unknown also lands here, so asking for the form before an update completes without an error
    // and shows nothing.
    if (status_ != ConsentStatus::Required) {
        queue().schedule(config_.latencySeconds, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(nullptr);
        });
        return;
    }
    if (config_.formFails) {
        queue().schedule(config_.latencySeconds, [this, onComplete = std::move(onComplete)] {
            const FormError error{2, config_.formError};
            if (onComplete) onComplete(&error);
        });
        return;
    }
    ++formsShown_;
    // With the defaults the answer arrives 0.2 + 2.0 = 2.2 seconds after the call.
    queue().schedule(config_.latencySeconds + config_.formSeconds,
                     [this, onComplete = std::move(onComplete)] {
                         // The status is set first because storeDecision writes `status_`, and the
                         // completion runs last so that it already sees the new answer.
                         status_ = config_.statusAfterForm;
                         storeDecision();
                         if (onComplete) onComplete(nullptr);
                     });
}

// Without a service the status is Unknown, which makes canRequestAds false.
ConsentStatus ConsentInformation::consentStatus() {
    SimulatedConsent* s = SimulatedConsent::current();
    return s ? s->status() : ConsentStatus::Unknown;
}

bool ConsentInformation::canRequestAds() {
    const ConsentStatus s = consentStatus();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

// Without a service the completion is dropped uncalled, so callers must not depend on it to go on.
void ConsentInformation::update(const ConsentRequestParameters& parameters,
                                std::function<void(const FormError*)> onComplete) {
    if (SimulatedConsent* s = service()) s->update(parameters, std::move(onComplete));
}

void ConsentForm::loadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onComplete) {
    if (SimulatedConsent* s = service()) s->loadAndShowForm(std::move(onComplete));
}

}  // namespace hunt
