#pragma once
// The ground's relief drawn as any part is: the height field's own samples (the ones physics and the
// navigation bake use), squeezed into the unit cube, and a part's transform that scales them back into
// place. A field's mesh is made the first time it is drawn and its slot is reused once the field is gone, so
// that loading levels again and again does not pile meshes up.

#include <memory>
#include <vector>

#include "window/figures.h"
#include "window/meshes.h"

namespace hunt::window {

// The triangles of `field` in the unit cube, with its normals, wound as the built-in shapes are (clockwise
// seen from above in the engine's frame): through every `step`-th sample and the last along each axis, so
// that a coarser mesh still spans the whole field and each of its vertices is one of the field's samples.
std::vector<float> reliefTriangles(const HeightField& field, int step = 1);
// From the unit cube to the field's place in its collider's frame (offset by `center`).
glm::mat4 reliefPlacement(const HeightField& field, Vec3 center);

class ReliefMeshes {
  public:
    // The part that draws `collider`'s relief in the look's colours (the collider must have a valid field).
    FigurePart part(const Collider& collider, const Appearance* look, MeshLibrary& meshes);

  private:
    struct Entry {
        std::weak_ptr<const HeightField> field;
        Mesh mesh;
    };
    std::vector<Entry> entries_;
};

}  // namespace hunt::window
