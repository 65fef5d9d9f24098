#pragma once
// The consent service behind the consent SDK stand-in: what the stored status is at start-up (an earlier
// run's decision), whether the information update fails, what it finds, whether the form fails and what
// the user answers. Completions are delivered on the engine's main thread, `latencySeconds` of real time
// after the call, through the same kind of queue as the ad network.
//
// One service is attached at a time (the one constructed last).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/consent_sdk.h"

namespace hunt {

class Engine;

struct ConsentConfig {
    ConsentStatus storedStatus = ConsentStatus::Unknown;  // what an earlier run left on the device
    bool updateFails = false;
    std::string updateError = "Error making request: network unavailable.";
    ConsentStatus statusAfterUpdate = ConsentStatus::NotRequired;
    bool formFails = false;
    std::string formError = "Consent form could not be loaded.";
    ConsentStatus statusAfterForm = ConsentStatus::Obtained;  // the user's answer, once the form closes
    double latencySeconds = 0.2;
    double formSeconds = 2.0;  // how long the user takes to answer the form
};

class SimulatedConsent {
  public:
    SimulatedConsent(Engine& engine, ConsentConfig config = {});
    ~SimulatedConsent();
    SimulatedConsent(const SimulatedConsent&) = delete;
    SimulatedConsent& operator=(const SimulatedConsent&) = delete;

    static SimulatedConsent* current();
    ConsentConfig& config() { return config_; }

    ConsentStatus status() const { return status_; }
    int updates() const { return updates_; }
    int formsShown() const { return formsShown_; }
    const ConsentRequestParameters& lastParameters() const { return lastParameters_; }

    // --- called by the SDK's classes
    void update(const ConsentRequestParameters& parameters, std::function<void(const FormError*)> onComplete);
    void loadAndShowForm(std::function<void(const FormError*)> onComplete);

  private:
    struct State {
        SimulatedConsent* service;
    };
    void schedule(double delaySeconds, std::function<void()> work);
    void drain();

    Engine& engine_;
    ConsentConfig config_;
    ConsentStatus status_;
    std::shared_ptr<State> state_;
    SimulatedConsent* previous_ = nullptr;
    std::multimap<double, std::function<void()>> queue_;
    int updates_ = 0;
    int formsShown_ = 0;
    ConsentRequestParameters lastParameters_;
};

}  // namespace hunt
