#pragma once
// The few shapes every figure is made of, each a unit shape centred on the origin (a 1 m cube, a sphere and a
// cylinder 1 m across and 1 m tall, a cone with its 1 m base at -0.5 and its tip at +0.5, a rough rock inside
// the unit cube), as triangles with normals, ready to scale into place.

#include <array>
#include <vector>

#include "window/gl.h"

namespace hunt::window {

enum class Mesh { Cube, Sphere, Cylinder, Cone, Rock, Count };

// Interleaved position and normal, three floats each; triangles wind clockwise seen from outside in the
// engine's left-handed frame.
std::vector<float> meshTriangles(Mesh mesh);

class MeshLibrary {
  public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    void draw(Mesh mesh) const;

  private:
    std::array<gl::VertexArray, static_cast<std::size_t>(Mesh::Count)> arrays_{};
};

}  // namespace hunt::window
