#include "platform/consent/simulated_consent.h"

#include <algorithm>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/log.h"

namespace hunt {

namespace {
SimulatedConsent* g_current = nullptr;

SimulatedConsent* service() {
    SimulatedConsent* s = SimulatedConsent::current();
    static bool reported = false;
    if (!s && !reported) {
        reported = true;
        Log::error("Consent SDK: no consent service is attached; requests will not complete.");
    }
    return s;
}
}  // namespace

std::string_view consentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Unknown: return "Unknown";
        case ConsentStatus::NotRequired: return "NotRequired";
        case ConsentStatus::Required: return "Required";
        case ConsentStatus::Obtained: return "Obtained";
    }
    return "Unknown";
}

SimulatedConsent::SimulatedConsent(Engine& engine, ConsentConfig config)
    : engine_(engine),
      config_(std::move(config)),
      status_(config_.storedStatus),
      state_(std::make_shared<State>()) {
    state_->service = this;
    previous_ = g_current;
    g_current = this;
    engine_.addPhysicsStep([weak = std::weak_ptr<State>(state_)](float) {
        if (auto s = weak.lock()) s->service->drain();
    });
}

SimulatedConsent::~SimulatedConsent() {
    state_->service = nullptr;
    if (g_current == this) g_current = previous_;
}

SimulatedConsent* SimulatedConsent::current() {
    return g_current;
}

void SimulatedConsent::schedule(double delaySeconds, std::function<void()> work) {
    // multimap keeps insertion order among equal keys, so equal due times run in request order.
    queue_.emplace(engine_.time().realtimeSinceStartup + std::max(0.0, delaySeconds), std::move(work));
}

void SimulatedConsent::drain() {
    const double now = engine_.time().realtimeSinceStartup;
    std::vector<std::function<void()>> due;
    while (!queue_.empty() && engine_.time().isDue(now, queue_.begin()->first)) {
        due.push_back(std::move(queue_.begin()->second));
        queue_.erase(queue_.begin());
    }
    for (auto& work : due)
        work();
}

void SimulatedConsent::update(const ConsentRequestParameters& parameters,
                              std::function<void(const FormError*)> onComplete) {
    ++updates_;
    lastParameters_ = parameters;
    schedule(config_.latencySeconds, [this, onComplete = std::move(onComplete)] {
        if (config_.updateFails) {
            const FormError error{1, config_.updateError};
            if (onComplete) onComplete(&error);
            return;
        }
        // An earlier decision stays valid; otherwise the update tells whether consent is needed here.
        if (status_ != ConsentStatus::Obtained) status_ = config_.statusAfterUpdate;
        if (onComplete) onComplete(nullptr);
    });
}

void SimulatedConsent::loadAndShowForm(std::function<void(const FormError*)> onComplete) {
    if (status_ != ConsentStatus::Required) {
        schedule(config_.latencySeconds, [onComplete = std::move(onComplete)] {
            if (onComplete) onComplete(nullptr);
        });
        return;
    }
    if (config_.formFails) {
        schedule(config_.latencySeconds, [this, onComplete = std::move(onComplete)] {
            const FormError error{2, config_.formError};
            if (onComplete) onComplete(&error);
        });
        return;
    }
    ++formsShown_;
    schedule(config_.latencySeconds + config_.formSeconds, [this, onComplete = std::move(onComplete)] {
        status_ = config_.statusAfterForm;
        if (onComplete) onComplete(nullptr);
    });
}

ConsentStatus ConsentInformation::consentStatus() {
    SimulatedConsent* s = SimulatedConsent::current();
    return s ? s->status() : ConsentStatus::Unknown;
}

bool ConsentInformation::canRequestAds() {
    const ConsentStatus s = consentStatus();
    return s == ConsentStatus::Obtained || s == ConsentStatus::NotRequired;
}

void ConsentInformation::update(const ConsentRequestParameters& parameters,
                                std::function<void(const FormError*)> onComplete) {
    if (SimulatedConsent* s = service()) s->update(parameters, std::move(onComplete));
}

void ConsentForm::loadAndShowConsentFormIfRequired(std::function<void(const FormError*)> onComplete) {
    if (SimulatedConsent* s = service()) s->loadAndShowForm(std::move(onComplete));
}

}  // namespace hunt
