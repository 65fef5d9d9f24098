#pragma once
// On-screen UI: panels are scene objects shown and hidden; text, images and buttons are components on them.

#include <string>

#include "platform/engine/component.h"
#include "platform/engine/scene_event.h"

namespace hunt {

// Marks an object as a panel, so tools (the script runner's `ui`) can list what is on screen.
class Panel : public Component {};

class Text : public Component {
  public:
    std::string text;
    int fontSize = 14;
};

// A picture asset: the demo has no pixels, so a picture is known by its name.
struct Picture {
    std::string name;
    friend bool operator==(const Picture&, const Picture&) = default;
};

class Image : public Component {
  public:
    Picture sprite;
};

class Button : public Component {
  public:
    SceneEvent<> onClick;
    bool interactable = true;

    // A click as the player makes it: only on an interactable button of an active object.
    bool click() {
        if (!interactable || !isActiveAndEnabled()) return false;
        onClick.invoke();
        return true;
    }
};

}  // namespace hunt
