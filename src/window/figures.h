#pragma once
// Turns an object's appearance (or its bare collider) into the unit shapes that draw it: each part a mesh, a
// transform in the object's frame and a colour. Pure geometry, so what a figure is made of can be tested
// without a screen.

#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/engine.h"
#include "window/meshes.h"

namespace hunt::window {

struct FigurePart {
    Mesh mesh;
    glm::mat4 local;  // unit mesh to the object's frame
    Color color;
    Color patternColor;  // the second colour of a pattern
    Appearance::Pattern pattern = Appearance::Pattern::Plain;
    Vec3 patternScale{1.f};  // metres per unit of the mesh, so a pattern keeps its size on every part
};

// The parts of `appearance` (its collider, when it takes the collider's shape; may be null), on its side when
// it is lying or has `fallen`. Appends.
void figureParts(const Appearance& appearance, const Collider* collider, std::vector<FigurePart>& out,
                 bool fallen = false);
// Whether a collider on `object` belongs to a figure drawn whole, so that it needs no drawing of its own: the
// object, an ancestor or a descendant wears an Appearance (a creature whose bodies are its children), or it
// is a hit box of a creature that does (a head).
bool drawnWhole(const GameObject& object);
// A solid collider that nothing dressed: its own shape in `color`.
void colliderParts(const Collider& collider, Color color, std::vector<FigurePart>& out);

}  // namespace hunt::window
