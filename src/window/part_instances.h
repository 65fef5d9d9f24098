#pragma once
// The parts of a frame as instances: every part's state (its transform, normal transform, colours, pattern)
// goes into one buffer uploaded once a frame, and each pass draws its parts as a few instanced draws, one per
// run of the same mesh. A new kind of part (a terrain patch, a limb posed by an animation) is one more
// instance with its own transform: nothing per part is uploaded on its own.
//
// The solid pass is sorted for the depth test to do the work: near parts first, so that whatever they hide
// is never shaded, and the huge parts (the ground) last, shading only what nothing stands on; among the huge
// ones the narrowest first, so that the far land under everything comes after the level's own ground and
// hills and shades only the distance they leave.

#include <array>
#include <cstddef>
#include <functional>
#include <vector>

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "window/meshes.h"

namespace hunt::window {

// One part as the world shader reads it (vertex attributes 2 to 11, one per instance).
struct PartInstance {
    glm::mat4 model{1.f};   // the unit mesh to the world
    glm::mat3 normal{1.f};  // its normals to the world
    glm::vec4 color{1.f};
    glm::vec4 pattern{
        0.f};  // rgb: the pattern's second colour; w: the pattern (0 plain, 1 stripes, 2 mottle)
    glm::vec4 patternScale{
        1.f};  // xyz: metres per unit of the mesh; w: unused (a coarse part has its own program)
};
static_assert(sizeof(PartInstance) == 37 * sizeof(float), "the attribute layout reads it packed");

enum class Pass { Shadow, Solid, Clear, Weapon, Count };

// Where a part falls in the solid pass's order.
struct SolidOrder {
    bool last = false;  // a huge part: after every other
    float order = 0.f;  // the distance from the eye; for a huge part, its bounding radius
    Mesh mesh = Mesh::Cube;
    bool coarse = false;
    int shading = 0;  // the program it is drawn with (Shading's bits)
};
// Whether `a` is drawn before `b`: the others near to far in a few bands, by program and mesh inside a band
// (a handful of instanced draws instead of one per part, with nearly all the depth test's saving), then the
// huge ones narrowest first.
bool drawnBefore(const SolidOrder& a, const SolidOrder& b);

class PartInstances {
  public:
    PartInstances();
    ~PartInstances();
    PartInstances(const PartInstances&) = delete;
    PartInstances& operator=(const PartInstances&) = delete;

    void clear();
    // `order`, `last` and `shading` sort the solid pass (SolidOrder); the shadow pass goes by mesh, and the
    // clear and weapon passes keep the order of adding.
    void add(Pass pass, Mesh mesh, bool coarse, const PartInstance& instance, float order = 0.f,
             bool last = false, int shading = 0);
    std::size_t count(Pass pass) const { return lists_[static_cast<std::size_t>(pass)].size(); }
    // Sorts and uploads every pass at once.
    void upload();
    // Draws the pass as uploaded with whatever program is in use, or calling `use` with each run's shading
    // before it when the shading changes.
    void draw(Pass pass, const MeshLibrary& meshes, const std::function<void(int shading)>& use = {}) const;

  private:
    struct Entry {
        SolidOrder key;
        PartInstance instance;
    };
    struct Run {
        Mesh mesh;
        bool coarse;
        int shading;
        std::size_t first;  // into the uploaded buffer, in instances
        std::size_t count;
    };
    std::array<std::vector<Entry>, static_cast<std::size_t>(Pass::Count)> lists_;
    std::array<std::vector<Run>, static_cast<std::size_t>(Pass::Count)> runs_;
    std::vector<PartInstance> staged_;
    unsigned buffer_ = 0;
};

}  // namespace hunt::window
