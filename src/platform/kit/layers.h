#pragma once
// The scene layers that the kit's bodies and weapons agree on. Layer 0, the engine's default, holds the
// level's ground, rocks, trees and fences. The NPCs' sight tests layers 0, 10, 11, 13 and 20 (mask 1059841),
// and the player's weapons strike the same layers, so whatever an NPC's eye can see past, a shot flies past.

#include "platform/engine/physics.h"

namespace hunt {

inline constexpr int kCreatureLayer = 10;  // prey and wildlife: their bodies and hit boxes
inline constexpr int kPlayerLayer = 11;    // the player's capsule and lean collider
inline constexpr int kNpcLayer = 13;       // armed NPCs and predators
// Cover, bushes and tall grass: it stops sight and shots, and bodies push through it.
inline constexpr int kCoverLayer = 20;
// Arrows stuck in something or lying about: no shot, sight or body bumps into them.
inline constexpr int kArrowLayer = kIgnoreRaycastLayer;

inline constexpr LayerMask kShotLayers = layerBit(0) | layerBit(kCreatureLayer) | layerBit(kPlayerLayer) |
                                         layerBit(kNpcLayer) | layerBit(kCoverLayer);

}  // namespace hunt
