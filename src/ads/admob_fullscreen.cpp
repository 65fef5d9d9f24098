// AdmobManager's full-screen formats shown on demand: interstitial, rewarded and rewarded interstitial.
// Every close or failed show reloads the slot, so each slot always has an ad loading or loaded.
//
// The three formats walk one road (guards, load, event handlers, show, destroy); what differs between them
// is data, one row each in kFormats below: the SDK class behind it, its test unit, and its status lines,
// word for word. A status line's "{i}" is the slot's number. A format that says nothing at some step has no
// line there (nullptr). A new format is a row here, its entry in AdmobManager::FullScreen and its public
// operations; the show operations stay each format's own, because each answers a slot out of range in its
// own way.

#include <charconv>
#include <type_traits>

#include "ads/admob_manager.h"
#include "platform/compat.h"

namespace hunt {

namespace {

using Loaded = std::function<void(std::shared_ptr<FullScreenAd>, const LoadAdError*)>;

template <class Ad>
void loadAs(const std::string& adUnitId, Loaded onLoaded) {
    Ad::load(adUnitId, AdRequest{},
             [onLoaded = std::move(onLoaded)](std::shared_ptr<Ad> ad, const LoadAdError* error) {
                 onLoaded(std::move(ad), error);
             });
}

template <class Ad>
void showAs(FullScreenAd& ad, std::function<void(Reward)> onReward) {
    if constexpr (std::is_same_v<Ad, InterstitialAd>)
        static_cast<Ad&>(ad).show();
    else
        static_cast<Ad&>(ad).show(std::move(onReward));
}

struct FullScreenFormat {
    const char* testId;
    void (*load)(const std::string& adUnitId, Loaded onLoaded);
    void (*show)(FullScreenAd& ad, std::function<void(Reward)> onReward);
    // Its records' field: "... is Null" when it has none, and the name of a record without an Android id.
    const char* unitsName;
    // A request of a format without records says "... is Null", unless the format is silent there.
    bool requestSaysNull;
    const char* requestOutOfBound;  // a request for a slot outside the records
    const char* consentWhat;        // what the consent gate names
    // The load's answers. A load error is written in its text form, or as its bare message.
    const char* loadFailed;
    bool loadFailedMessageOnly;
    const char* loadEmpty;
    // The loaded ad's events; a paid line is followed by the value and the currency ("paid 1500 USD.").
    const char* paid;
    bool paidLineFirst;         // the paid line before the analytics event, or after it
    const char* paidParameter;  // the paid event's parameter value, before the slot's ad-unit id
    const char* opened;
    const char* closed;
    const char* failedToOpen;  // followed by the error's text form
};

constexpr FullScreenFormat kFormats[] = {
    // interstitial
    {
        .testId = AdmobManager::kTestInterstitialId,
        .load = loadAs<InterstitialAd>,
        .show = showAs<InterstitialAd>,
        .unitsName = "_InterstitialAdUnit",
        .requestSaysNull = false,
        .requestOutOfBound = "_interstitialAd {i} is Out of bound",
        .consentWhat = "Interstitial ad {i}",
        .loadFailed = "Interstitial ad {i} failed to load an ad with error : ",
        .loadFailedMessageOnly = false,
        .loadEmpty = "Unexpected error: Interstitial ad  {i} load event fired with null ad and null error.",
        .paid = "Interstitial ad  {i} paid ",
        .paidLineFirst = false,
        // The interstitial's wording is the game's own, in the pattern of the other two.
        .paidParameter = ", Formate = Interstitial, Interstitial Ad Id = ",
        .opened = nullptr,
        .closed = "Interstitial ad {i} full screen content closed. ",
        .failedToOpen = "Interstitial ad {i} failed to open full screen content with error : ",
    },
    // rewarded
    {
        .testId = AdmobManager::kTestRewardedId,
        .load = loadAs<RewardedAd>,
        .show = showAs<RewardedAd>,
        .unitsName = "_RewardedAdUnit",
        .requestSaysNull = true,
        .requestOutOfBound = "Rewarded Ad {i} is Out of bound",
        .consentWhat = "Rewarded ad {i}",
        .loadFailed = "Rewarded ad failed to load an ad with error : ",
        .loadFailedMessageOnly = false,
        .loadEmpty = "Unexpected error: Rewarded load event fired with null ad and null error.",
        .paid = "Rewarded ad paid ",
        .paidLineFirst = true,
        .paidParameter = ", Formate = Rewarded video, Rewarded Ad Id = ",
        .opened = "Rewarded ad full screen content opened.",
        .closed = "Rewarded ad full screen content closed.",
        .failedToOpen = "Rewarded ad failed to open full screen content with error : ",
    },
    // rewarded interstitial
    {
        .testId = AdmobManager::kTestRewardedInterstitialId,
        .load = loadAs<RewardedInterstitialAd>,
        .show = showAs<RewardedInterstitialAd>,
        .unitsName = "_RewardedInterstitalAdUnit",
        .requestSaysNull = true,
        .requestOutOfBound = nullptr,
        .consentWhat = "RewardedInterstital ad {i}",
        .loadFailed = "RewardedInterstital ad failed to load with error: ",
        .loadFailedMessageOnly = true,
        .loadEmpty = "RewardedInterstital ad failed to load.",
        .paid = "Rewarded interstitial ad paid ",
        .paidLineFirst = true,
        .paidParameter = ", Formate = RewardedInterstitial, RewardedInterstitial Ad Id = ",
        .opened = nullptr,
        .closed = "Rewarded interstitial ad full screen content closed.",
        .failedToOpen = "Rewarded interstitial ad failed to open full screen content with error : ",
    },
};
static_assert(std::size(kFormats) == static_cast<std::size_t>(AdmobManager::FullScreen::Count),
              "one row per full-screen format");

const FullScreenFormat& row(AdmobManager::FullScreen format) {
    return kFormats[static_cast<std::size_t>(format)];
}

// A status line of the table with the slot's number in place of "{i}".
std::string line(const char* text, int index) {
    std::string s(text);
    if (const auto at = s.find("{i}"); at != std::string::npos) s.replace(at, 3, std::to_string(index));
    return s;
}

// Micros are millionths of the currency unit and are printed unscaled: a value of 1500000 in USD
// reads "1500000 USD", meaning 1.5 dollars.
std::string paid(const AdValue& v) {
    return std::to_string(v.valueMicros) + " " + v.currencyCode;
}

// A double in its shortest round-trip form ("1", "2.5"), as the reward amount's default text.
std::string amountText(double amount) {
    char buf[32];
    const auto result = compat::to_chars(buf, buf + sizeof buf, amount);
    return std::string(buf, result.ptr);
}

template <class T>
bool inRange(const std::vector<T>& v, int index) {
    // The sign is tested before the cast, because -1 as a size_t would become the largest value.
    // An empty vector refuses every index.
    return index >= 0 && static_cast<std::size_t>(index) < v.size();
}

// Keeps the slot's ownership rule when two loads overlap: the ad that arrives last stays, and the one it
// replaces is destroyed rather than dropped while still holding its handlers.
void store(std::shared_ptr<FullScreenAd>& slot, std::shared_ptr<FullScreenAd> ad) {
    if (slot && slot != ad) slot->destroy();
    slot = std::move(ad);
}

void empty(std::shared_ptr<FullScreenAd>& slot) {
    if (!slot) return;
    slot->destroy();
    slot.reset();
}

// The rewarded-interstitial shown event names its ad type in the pattern of the banner's ", Ad Type = Banner
// ".
constexpr const char* kRewardedInterstitialAdType = ", Ad Type = RewardedInterstitial ";

}  // namespace

// ---------------------------------------------------------------- the road every format walks

void AdmobManager::startFullScreen(FullScreen format) {
    FullScreenSlots& s = slots(format);
    s.ids = adUnitIds(s.units, row(format).testId);
    checkIds(row(format).unitsName, s.ids);
    s.ads.assign(s.units.size(), nullptr);
}

bool AdmobManager::hasUnits(FullScreen format, bool sayWhenNone) {
    if (lowRamGate()) return false;
    if (!slots(format).units.empty()) return true;
    if (sayWhenNone) PrintStatus(std::string(row(format).unitsName) + " is Null", true);
    return false;
}

void AdmobManager::requestAndLoad(FullScreen format, int index) {
    const FullScreenFormat& f = row(format);
    if (!hasUnits(format, f.requestSaysNull)) return;
    FullScreenSlots& s = slots(format);
    if (!inRange(s.ids, index)) {
        if (f.requestOutOfBound) PrintStatus(line(f.requestOutOfBound, index), true);
        return;
    }
    if (consentGate(line(f.consentWhat, index))) return;
    const auto i = static_cast<std::size_t>(index);
    empty(s.ads[i]);
    f.load(s.ids[i], [self = Ref<AdmobManager>(*this), format, index](std::shared_ptr<FullScreenAd> ad,
                                                                      const LoadAdError* error) {
        if (AdmobManager* m = self.get()) m->onLoaded(format, index, std::move(ad), error);
    });
}

void AdmobManager::onLoaded(FullScreen format, int index, std::shared_ptr<FullScreenAd> ad,
                            const LoadAdError* error) {
    const FullScreenFormat& f = row(format);
    const auto i = static_cast<std::size_t>(index);
    if (i >= slots(format).ads.size()) return;
    if (error) {
        PrintStatus(
            line(f.loadFailed, index) + (f.loadFailedMessageOnly ? error->message : error->toString()), true);
        return;
    }
    if (!ad) {
        PrintStatus(line(f.loadEmpty, index), true);
        return;
    }
    store(slots(format).ads[i], ad);
    const Ref<AdmobManager> self(*this);
    // The handlers find their row again by the format: the table outlives every ad.
    ad->OnAdPaid.add([self, format, index](const AdValue& value) {
        AdmobManager* m = self.get();
        if (!m || !inRange(m->slots(format).ids, index)) return;
        const FullScreenFormat& f = row(format);
        const std::string status = line(f.paid, index) + paid(value) + ".";
        if (f.paidLineFirst) m->PrintStatus(status, true);
        m->logPaidEvent(value, f.paidParameter + m->slots(format).ids[static_cast<std::size_t>(index)]);
        if (!f.paidLineFirst) m->PrintStatus(status, true);
    });
    if (f.opened) {
        ad->OnAdFullScreenContentOpened.add([self, format, index] {
            if (AdmobManager* m = self.get()) m->PrintStatus(line(row(format).opened, index), true);
        });
    }
    ad->OnAdFullScreenContentClosed.add([self, format, index] {
        AdmobManager* m = self.get();
        if (!m) return;
        m->requestAndLoad(format, index);
        m->PrintStatus(line(row(format).closed, index), true);
    });
    ad->OnAdFullScreenContentFailed.add([self, format, index](const AdError& e) {
        AdmobManager* m = self.get();
        if (!m) return;
        m->requestAndLoad(format, index);
        m->PrintStatus(line(row(format).failedToOpen, index) + e.toString(), true);
    });
}

AdmobManager::ShowOutcome AdmobManager::show(FullScreen format, int index,
                                             std::function<void(Reward)> onReward, const Action& failed) {
    if (!hasUnits(format, true)) return ShowOutcome::Refused;
    FullScreenSlots& s = slots(format);
    if (!inRange(s.ids, index)) return ShowOutcome::OutOfRange;
    if (consentGate(line(row(format).consentWhat, index))) {
        if (failed) failed();
        return ShowOutcome::Refused;
    }
    FullScreenAd* ad = s.ads[static_cast<std::size_t>(index)].get();
    if (ad && ad->canShowAd()) {
        row(format).show(*ad, std::move(onReward));
        return ShowOutcome::Shown;
    }
    if (failed) failed();
    requestAndLoad(format, index);
    return ShowOutcome::NotReady;
}

void AdmobManager::destroy(FullScreen format, int index) {
    if (!hasUnits(format, true)) return;
    // An index outside the slots has nothing to destroy.
    if (!inRange(slots(format).ads, index)) return;
    empty(slots(format).ads[static_cast<std::size_t>(index)]);
}

Coroutine AdmobManager::InitiliazeAdUnits() {
    for (std::size_t f = 0; f < fullScreen_.size(); ++f) {
        if (f > 0) co_await WaitForSeconds{2.f};
        const auto format = static_cast<FullScreen>(f);
        for (std::size_t i = 0; i < slots(format).ids.size(); ++i) {
            requestAndLoad(format, static_cast<int>(i));
            co_await WaitForSeconds{2.f};
        }
    }
    co_await NextFrame{};
}

// ---------------------------------------------------------------- interstitial

void AdmobManager::Start_Interstitial() {
    startFullScreen(FullScreen::Interstitial);
}

void AdmobManager::RequestAndLoadInterstitialAd(int index) {
    requestAndLoad(FullScreen::Interstitial, index);
}

void AdmobManager::ShowInterstitialAd(int index) {
    switch (show(FullScreen::Interstitial, index, {}, nullptr)) {
        case ShowOutcome::OutOfRange:
            PrintStatus("Interstitial Ad " + std::to_string(index) + " is Out of bound", true);
            break;
        case ShowOutcome::NotReady:
            PrintStatus("Interstitial ad " + std::to_string(index) + " is not ready yet.", true);
            break;
        case ShowOutcome::Refused:
        case ShowOutcome::Shown: break;
    }
}

void AdmobManager::DestroyInterstitialAd(int index) {
    destroy(FullScreen::Interstitial, index);
}

// ---------------------------------------------------------------- rewarded

void AdmobManager::Start_Rewarded() {
    startFullScreen(FullScreen::Rewarded);
}

void AdmobManager::RequestAndLoadRewardedAd(int index) {
    requestAndLoad(FullScreen::Rewarded, index);
}

void AdmobManager::ShowRewardedAd(int index, Action _reward, Action _failed) {
    const auto outcome = show(
        FullScreen::Rewarded, index,
        [_reward](Reward) {
            if (_reward) _reward();
        },
        _failed);
    if (outcome == ShowOutcome::OutOfRange && _failed) _failed();
}

void AdmobManager::DestroyRewardedlAd(int index) {
    destroy(FullScreen::Rewarded, index);
}

// ---------------------------------------------------------------- rewarded interstitial

void AdmobManager::Start_RewardedInterstitial() {
    startFullScreen(FullScreen::RewardedInterstitial);
}

void AdmobManager::RequestAndLoadRewarded_InterstitalAd(int index) {
    requestAndLoad(FullScreen::RewardedInterstitial, index);
}

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward) {
    const Ref<AdmobManager> self(*this);
    const std::string id = inRange(RewardedInterstitialAdId, index)
                               ? RewardedInterstitialAdId[static_cast<std::size_t>(index)]
                               : std::string();
    const auto outcome = show(
        FullScreen::RewardedInterstitial, index,
        [self, _reward, id](Reward reward) {
            if (_reward) _reward();
            AdmobManager* m = self.get();
            if (!m) return;
            m->logAdEvent("Ad Action = Show", kRewardedInterstitialAdType,
                          ", RewardedInterstitial Ad Id = " + id);
            m->PrintStatus("RewardedInterstital ad granted a reward: " + amountText(reward.amount), true);
        },
        nullptr);
    if (outcome == ShowOutcome::OutOfRange) PrintStatus("RewardedInterstitial ad is not ready yet.", true);
}

void AdmobManager::ShowRewarded_InterstitalAd(int index, Action _reward, Action _failed) {
    const Ref<AdmobManager> self(*this);
    const std::string id = inRange(RewardedInterstitialAdId, index)
                               ? RewardedInterstitialAdId[static_cast<std::size_t>(index)]
                               : std::string();
    const auto outcome = show(
        FullScreen::RewardedInterstitial, index,
        [self, _reward, id](Reward) {
            if (_reward) _reward();
            if (AdmobManager* m = self.get())
                m->logAdEvent("Ad Action = Show", kRewardedInterstitialAdType,
                              ", RewardedInterstitial Ad Id = " + id);
        },
        _failed);
    if (outcome != ShowOutcome::OutOfRange) return;
    if (_failed) _failed();
    RequestAndLoadRewarded_InterstitalAd(index);
    PrintStatus("Rewarded_Interstitalad is not ready yet, failed.", true);
}

void AdmobManager::DestroyRewarded_InterstitalAd(int index) {
    destroy(FullScreen::RewardedInterstitial, index);
}

}  // namespace hunt
