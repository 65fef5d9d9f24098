#include "content/builder.h"

namespace hunt::content {

GameObject& Builder::object(std::string name, Transform* parent, Vec3 position, float yawDeg, bool active) {
    GameObject& o = engine_.createObject(std::move(name), parent);
    o.transform().setLocalPosition(position);
    o.transform().setLocalRotation(euler(0.f, yawDeg, 0.f));
    o.setActive(active);
    return o;
}

GameObject& Builder::panel(std::string name, Transform* parent, bool active) {
    GameObject& o = object(std::move(name), parent, Vec3{0.f}, 0.f, active);
    o.addComponent<Panel>();
    return o;
}

Text& Builder::text(std::string name, Transform* parent, std::string content, int fontSize) {
    Text& t = object(std::move(name), parent).addComponent<Text>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

TextMesh& Builder::textMesh(std::string name, Transform* parent, std::string content, int fontSize) {
    TextMesh& t = object(std::move(name), parent).addComponent<TextMesh>();
    t.text = std::move(content);
    t.fontSize = fontSize;
    return t;
}

Image& Builder::image(std::string name, Transform* parent, Picture picture) {
    Image& i = object(std::move(name), parent).addComponent<Image>();
    i.sprite = std::move(picture);
    return i;
}

Button& Builder::button(std::string name, Transform* parent, std::string label) {
    GameObject& o = object(std::move(name), parent);
    Button& b = o.addComponent<Button>();
    text("Label", &o.transform(), std::move(label));
    return b;
}

Slider& Builder::slider(std::string name, Transform* parent, float value, float minValue, float maxValue) {
    Slider& s = object(std::move(name), parent).addComponent<Slider>();
    s.minValue = minValue;
    s.maxValue = maxValue;
    s.setValueWithoutNotify(value);
    return s;
}

}  // namespace hunt::content
