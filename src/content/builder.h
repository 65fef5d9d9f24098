#pragma once
// A small vocabulary for building scenes in code: "a panel with these children", "a text with this content".
// Builders stay declarative; what a scene holds is data in the scene files, not logic.

#include <string>

#include "platform/engine.h"

namespace hunt::content {

class Builder {
  public:
    explicit Builder(Engine& engine) : engine_(engine) {}

    Engine& engine() const { return engine_; }

    GameObject& object(std::string name, Transform* parent = nullptr, Vec3 position = Vec3{0.f},
                       float yawDeg = 0.f, bool active = true);
    GameObject& panel(std::string name, Transform* parent, bool active);
    Text& text(std::string name, Transform* parent, std::string content, int fontSize = 14);
    TextMesh& textMesh(std::string name, Transform* parent, std::string content, int fontSize = 14);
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

  private:
    Engine& engine_;
};

}  // namespace hunt::content
