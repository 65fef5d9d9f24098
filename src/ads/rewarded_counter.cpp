/*
 * Keeps the count in the preferences store under _StoreKey: enabling the object reloads it, and a
 * reward writes it back before any sound or event.
 */
#include "ads/rewarded_counter.h"

namespace hunt {

void RewardedCounter::onEnable() {
    if (!_aS) _aS = Ref<AudioSource>(getComponent<AudioSource>());
    _WatchCount = engine().prefs().getInt(_StoreKey, 0);
    if (Text* watched = _WatchedCountText.get()) watched->text = std::to_string(_WatchCount);
    if (Text* total = _TotalCountText.get()) total->text = std::to_string(_TotalCount);
    if (_WatchCount >= _TotalCount) Destroyit();
}

void RewardedCounter::Rewarded() {
    // With _TotalCount 3 and 2 already counted, this call stores 3, skips the step sound and
    // raises _OnRewarded. Hiding the object is left to onEnable.
    ++_WatchCount;
    PrefsStore& prefs = engine().prefs();
    prefs.setInt(_StoreKey, _WatchCount);
    prefs.flush();
    if (Text* watched = _WatchedCountText.get()) watched->text = std::to_string(_WatchCount);
    AudioSource* source = _aS.get();
    if (_WatchCount < _TotalCount) {
        if (source)
            source->PlayOneShot(_CounterSound, 1.f);
        else
            Log::error("AudioSource  is Empty");
        return;
    }
    if (source) source->PlayOneShot(_RewardSound, 1.f);
    _OnRewarded.invoke();
}

void RewardedCounter::Destroyit() {
    gameObject().setActive(false);
}

}  // namespace hunt
