#include "wildlife/elephant_sound_player.h"

namespace hunt {

void ElephantSoundPlayer::start() {
    if (elephantSound)
        PlayElephantSound();
    else
        Log::warning("No AudioSource assigned to the ElephantSoundPlayer.");
}

void ElephantSoundPlayer::PlayElephantSound() {
    AudioSource* source = elephantSound.get();
    if (!source) return;  // the source is gone: the chain ends
    source->Play();
    // The engine cancels the pending call with the component, so none plays after its destruction.
    invoke(kInvokeName, engine().random().Range(minInterval, maxInterval), [this] { PlayElephantSound(); });
}

}  // namespace hunt
