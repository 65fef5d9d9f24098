#pragma once
// The consent service behind the consent SDK stand-in: what the stored status is at start-up (an earlier
// run's decision), whether the information update fails, what it finds, whether the form fails and what
// the user answers. Completions are delivered on the engine's main thread, `latencySeconds` of real time
// after the call (platform/sdk/simulated_service.h).
//
// The user's answer to the form is kept in `storeFile`, as a consent SDK keeps it on the device, and read
// back by the next run's service as its stored status. The file is JSON, {"consentStatus": "Obtained"};
// one that cannot be read (not a regular file, over kMaxStoreFileBytes, not JSON) counts as no decision (with
// a warning, and the form is asked again) and is replaced at the next answer. Both go through the game's file
// helpers (platform/engine/file_io.h), as the store's file does.
// Only answers are kept: "not required" is what an update finds, not a decision.
//
// One service is attached at a time (the one constructed last).

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/consent_sdk.h"
#include "platform/sdk/simulated_service.h"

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
    double formSeconds = 2.0;         // how long the user takes to answer the form
    std::filesystem::path storeFile;  // where answers are kept between runs; empty: nowhere
};

class SimulatedConsent : public AttachedService<SimulatedConsent> {
  public:
    static constexpr const char* kStoreFileName = "consent.json";
    // A decision is a few dozen bytes; anything far larger there is not one.
    static constexpr std::size_t kMaxStoreFileBytes = 64 * 1024;

    // A decision found in the store file replaces `storedStatus` unless that was set explicitly.
    SimulatedConsent(Engine& engine, ConsentConfig config = {});

    ConsentConfig& config() { return config_; }

    ConsentStatus status() const { return status_; }
    int updates() const { return updates_; }
    int formsShown() const { return formsShown_; }
    const ConsentRequestParameters& lastParameters() const { return lastParameters_; }

    // Forgets the decision kept in the store file, before anything has asked for the status: the run
    // starts as a first one. False, with the reason, when the file cannot be removed.
    bool forgetDecision(std::string& error);

    // --- called by the SDK's classes
    void update(const ConsentRequestParameters& parameters, std::function<void(const FormError*)> onComplete);
    void loadAndShowForm(std::function<void(const FormError*)> onComplete);

  private:
    void loadStoredDecision();
    void storeDecision();

    ConsentConfig config_;
    ConsentStatus status_;
    int updates_ = 0;
    int formsShown_ = 0;
    ConsentRequestParameters lastParameters_;
};

}  // namespace hunt
