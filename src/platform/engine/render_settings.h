#pragma once
// Render and quality settings that the game touches: the shadow quality, and the scene's sky, fog and
// ambient light.
//
// A material is shared by whoever holds it, the way an engine's material asset is: changing a float of the
// sky material changes the sky that every holder sees.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace hunt {

enum class ShadowQuality { Disable, HardOnly, All };

struct QualitySettings {
    ShadowQuality shadows = ShadowQuality::All;  // as the project ships
};

struct Color {
    float r = 0.f;
    float g = 0.f;
    float b = 0.f;
    float a = 1.f;
    friend bool operator==(const Color&, const Color&) = default;
};

class Material {
  public:
    explicit Material(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // A property that was never set reads as 0, as a shader's default would.
    float getFloat(std::string_view property) const {
        const auto it = floats_.find(property);
        return it == floats_.end() ? 0.f : it->second;
    }
    // Writing an existing property does not allocate, so a per-frame writer can keep one up to date.
    void setFloat(std::string_view property, float value) {
        if (const auto it = floats_.find(property); it != floats_.end()) {
            it->second = value;
            return;
        }
        floats_.emplace(std::string(property), value);
    }
    bool hasProperty(std::string_view property) const { return floats_.find(property) != floats_.end(); }
    // Colour properties (a sky's tints); one that was never set reads as `fallback`.
    Color getColor(std::string_view property, Color fallback = {}) const {
        const auto it = colors_.find(property);
        return it == colors_.end() ? fallback : it->second;
    }
    void setColor(std::string_view property, Color value) {
        colors_.insert_or_assign(std::string(property), value);
    }

  private:
    std::string name_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
};

// The active scene's render settings. A scene load resets them, as each scene carries its own.
struct RenderSettings {
    std::shared_ptr<Material> skybox;  // none: the scene has no sky
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    float fogDensity = 0.01f;
    Color ambientLight{0.212f, 0.227f, 0.259f, 1.f};
    float ambientIntensity = 1.f;
};

}  // namespace hunt
