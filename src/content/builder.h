#pragma once
// A small vocabulary for building scenes in code: "a panel with these children", "a text with this content".
// Builders stay declarative; what a scene holds is data in the scene files, not logic.
//
// Layout for the window (see platform/engine/ui_layout.h): a panel is a card that stacks its children in a
// centred column unless a scene says otherwise; `arrange` places a panel's objects by name in one table.

#include <initializer_list>
#include <string>

#include "platform/engine.h"

namespace hunt::content {

// On a portrait screen, the top of what sits under the top banner (320 x 50 dp: 120 to 150 canvas units
// tall on phones from 9:16 to 9:20), in canvas units.
inline constexpr float kPortraitTop = 180.f;

class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    Engine& engine() const { return engine_; }

    GameObject& object(std::string name, Transform* parent = nullptr, Vec3 position = Vec3{0.f},
                       float yawDeg = 0.f, bool active = true);
    // A card stacking its children in a centred column.
    GameObject& panel(std::string name, Transform* parent, bool active);
    Text& text(std::string name, Transform* parent, std::string content, int fontSize = kTextSize);
    TextMesh& textMesh(std::string name, Transform* parent, std::string content, int fontSize = kTextSize);
    Image& image(std::string name, Transform* parent, Picture picture = {});
    Button& button(std::string name, Transform* parent, std::string label);
    // A button whose click calls `operation` on `target`.
    template <class T>
    Button& button(std::string name, Transform* parent, std::string label, T& target,
                   void (T::*operation)()) {
        Button& b = button(std::move(name), parent, std::move(label));
        b.onClick.bind(target, operation);
        return b;
    }
    Slider& slider(std::string name, Transform* parent, float value, float minValue = 0.f,
                   float maxValue = 1.f);

    // --- layout
    static constexpr int kTextSize = 36;  // canvas units: readable on the 1920 x 1080 reference canvas
    static constexpr int kTitleSize = 64;

    // Puts `object` at `anchor` of its parent (the same point of its own rectangle sits there, so (0, 0) is
    // the top-left corner and (0.5, 0.5) the centre), moved by `offset`; a zero size keeps its own size.
    // It leaves any stack its parent makes.
    RectTransform& place(GameObject& object, Vec2 anchor, Vec2 offset = Vec2{0.f}, Vec2 size = Vec2{0.f});
    struct Placement {
        const char* name;  // an object under the panel, at any depth
        Vec2 anchor;
        Vec2 offset{0.f};
        Vec2 size{0.f};
    };
    void arrange(GameObject& panel, std::initializer_list<Placement> placements);
    // Where an object placed as above sits instead on a portrait screen, where its landscape place does not
    // fit the narrow canvas (see PortraitPlacement); the same for several by name.
    void placePortrait(GameObject& object, Vec2 anchor, Vec2 offset = Vec2{0.f}, Vec2 size = Vec2{0.f});
    void arrangePortrait(GameObject& panel, std::initializer_list<Placement> placements);
    // The panel fills its parent and places its children itself: a HUD.
    void overlay(GameObject& panel);
    // The panel fills its parent with a modal shade, a backdrop behind what it holds.
    void backdrop(GameObject& panel, Color shade = Color{0.f, 0.f, 0.f, 0.6f});
    // The panel's children go side by side.
    void row(GameObject& panel);
    // A line of objects side by side with no card of its own, as a label and its number: "Cash 1500".
    GameObject& line(std::string name, Transform* parent);
    // The key clicks the button (a key name such as "Escape").
    void shortcut(Button& button, std::string key);

  private:
    Engine& engine_;
};

}  // namespace hunt::content
