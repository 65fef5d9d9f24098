#pragma once
// The few shapes every figure is made of, each a unit shape centred on the origin (a 1 m cube, a sphere and a
// cylinder 1 m across and 1 m tall, a cone with its 1 m base at -0.5 and its tip at +0.5, a rough rock inside
// the unit cube), as triangles with normals, ready to scale into place.

#include <vector>

#include "window/gl.h"

namespace hunt::window {

enum class Mesh { Cube, Sphere, Cylinder, Cone, Rock, Count };

// Interleaved position and normal, three floats each; triangles wind clockwise seen from outside in the
// engine's left-handed frame. `coarse`: fewer facets, for a shape drawn small on screen.
std::vector<float> meshTriangles(Mesh mesh, bool coarse = false);

// The unit cube with its top and bottom cut into `cells` x `cells` squares: a huge box (the ground) whose
// vertices lie close enough together for what the lowest step works out per vertex (the fog).
std::vector<float> tiledSlabTriangles(int cells);

class MeshLibrary {
  public:
    MeshLibrary();
    ~MeshLibrary();
    MeshLibrary(const MeshLibrary&) = delete;
    MeshLibrary& operator=(const MeshLibrary&) = delete;

    // A mesh of the caller's (a terrain patch), in the same layout, inside the unit cube like the shapes
    // (its part's transform scales it into place); without a coarse version the fine one serves. Its id
    // follows the built-in shapes'.
    Mesh add(const std::vector<float>& fine, const std::vector<float>& coarse = {});
    // Gives an added mesh (never a built-in shape) new triangles, its old ones freed.
    void replace(Mesh mesh, const std::vector<float>& fine);
    const gl::VertexArray& array(Mesh mesh, bool coarse) const;
    void draw(Mesh mesh) const;

  private:
    struct Entry {
        gl::VertexArray fine;
        gl::VertexArray coarse;
    };
    std::vector<Entry> entries_;
};

}  // namespace hunt::window
