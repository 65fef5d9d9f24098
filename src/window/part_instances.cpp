/*
 * Collects the parts of a frame per pass, sorts and packs them into one instance buffer, and draws
 * each stretch of equal mesh, detail and shading with a single instanced call. The order is clear,
 * then add for each part, then upload, then draw for each pass. Upload writes all passes one after
 * another into the same buffer and records where each run starts; draw reads only those runs, so
 * parts added after an upload do not show until the next one.
 */
#include "window/part_instances.h"

#include <algorithm>
#include <cstddef>
#include <tuple>

namespace hunt::window {

namespace {

// Coarse distance steps, so that near parts go first without breaking up the batches: 14.9 is band
// 0, 15 is band 1, 50 is band 2.
int band(float distance) {
    return distance < 15.f ? 0 : distance < 50.f ? 1 : 2;
}

// The instance attributes of the world shader, read from the bound array buffer starting at `first`.
void pointInstances(std::size_t first) {
    constexpr GLsizei stride = sizeof(PartInstance);
    const std::size_t base = first * sizeof(PartInstance);
    const auto at = [base](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    // These settings are stored in the bound vertex array, so the mesh's array must be bound
    // first. Divisor 1 moves on once per instance, not per vertex. A matrix takes one location per
    // column: 2 to 5 for the model, 6 to 8 for the normal.
    for (GLuint location = 2; location <= 11; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(PartInstance, model) + i * sizeof(glm::vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(6 + i, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(PartInstance, normal) + i * sizeof(glm::vec3)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(PartInstance, color)));
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(PartInstance, pattern)));
    glVertexAttribPointer(11, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(PartInstance, patternScale)));
}

}  // namespace

bool drawnBefore(const SolidOrder& a, const SolidOrder& b) {
    // When just one of the two is marked last, the other goes first.
    if (a.last != b.last) return b.last;
    // The huge ones by width alone: sorted by mesh first, the far land (a slab) went before the relief,
    // which then shaded the whole ground a second time (a quarter of a Smooth frame at 1920x1080).
    if (a.last)
        return std::tuple(a.order, a.shading, a.mesh, a.coarse) <
               std::tuple(b.order, b.shading, b.mesh, b.coarse);
    // The band outranks shading, and shading outranks exact distance: at 12 with shading 0 comes
    // before 3 with shading 1, but both come before anything at 20.
    return std::tuple(band(a.order), a.shading, a.mesh, a.coarse, a.order) <
           std::tuple(band(b.order), b.shading, b.mesh, b.coarse, b.order);
}

PartInstances::PartInstances() {
    glGenBuffers(1, &buffer_);
}

PartInstances::~PartInstances() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

void PartInstances::clear() {
    for (auto& list : lists_)
        list.clear();
}

void PartInstances::add(Pass pass, Mesh mesh, bool coarse, const PartInstance& instance, float order,
                        bool last, int shading) {
    lists_[static_cast<std::size_t>(pass)].push_back({{last, order, mesh, coarse, shading}, instance});
}

void PartInstances::upload() {
    staged_.clear();
    for (std::size_t p = 0; p < lists_.size(); ++p) {
        std::vector<Entry>& list = lists_[p];
        const Pass pass = static_cast<Pass>(p);
        if (pass == Pass::Solid) {
            // Stable, so parts with equal keys keep the order they were added in. A pass that is
            // neither Solid nor Shadow is not sorted at all.
            std::stable_sort(list.begin(), list.end(),
                             [](const Entry& a, const Entry& b) { return drawnBefore(a.key, b.key); });
        } else if (pass == Pass::Shadow) {
            // Depth alone, whatever the shading.
            std::stable_sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) {
                return std::tuple(a.key.mesh, a.key.coarse) < std::tuple(b.key.mesh, b.key.coarse);
            });
        }
        std::vector<Run>& runs = runs_[p];
        runs.clear();
        for (const Entry& e : list) {
            // The shadow sort ignores shading, so it must not split runs either: three cubes with
            // shadings 0, 1, 0 make one run of three.
            const int shading = pass == Pass::Shadow ? 0 : e.key.shading;
            if (runs.empty() || runs.back().mesh != e.key.mesh || runs.back().coarse != e.key.coarse ||
                runs.back().shading != shading)
                runs.push_back({e.key.mesh, e.key.coarse, shading, staged_.size(), 0});
            ++runs.back().count;
            staged_.push_back(e.instance);
        }
    }
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // A fresh store each frame: the driver need not wait for last frame's draws to finish reading it.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staged_.size() * sizeof(PartInstance)),
                 staged_.empty() ? nullptr : staged_.data(), GL_STREAM_DRAW);
}

void PartInstances::draw(Pass pass, const MeshLibrary& meshes, const std::function<void(int)>& use) const {
    const std::vector<Run>& runs = runs_[static_cast<std::size_t>(pass)];
    if (runs.empty()) return;
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // No run may use -1 as its shading, or `use` would not be called for it at the start.
    int shading = -1;
    for (const Run& run : runs) {
        if (use && run.shading != shading) {
            shading = run.shading;
            use(shading);
        }
        const gl::VertexArray& a = meshes.array(run.mesh, run.coarse);
        glBindVertexArray(a.vao);
        // Pointed anew for each run, because the draw call counts instances from 0 and the run's
        // start can only be given through the attribute offsets. They take the buffer bound above.
        pointInstances(run.first);
        glDrawArraysInstanced(GL_TRIANGLES, 0, a.vertices, static_cast<GLsizei>(run.count));
    }
    // Unbound so that later attribute calls elsewhere do not alter the last mesh's vertex array.
    glBindVertexArray(0);
}

}  // namespace hunt::window
