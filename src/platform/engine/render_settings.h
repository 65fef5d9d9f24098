#pragma once
// Render and quality settings that the game touches: the shadow quality.

namespace hunt {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualitySettings {
    ShadowQuality shadows = ShadowQuality::All;  // as the project ships
};

}  // namespace hunt
