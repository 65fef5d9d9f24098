#include "window/relief_mesh.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace hunt::window {

namespace {

// Metres: a flat field still spans this much up, so that its transform stays invertible (normals).
constexpr float kMinThickness = 0.01f;

// The window draws the field through every second sample (why: ReliefMeshes::part).
constexpr int kDrawnEvery = 2;

Vec3 scaleOf(const HeightField& f) {
    const Vec2 e = f.extent();
    return {e.x, std::max(f.maxHeight() - f.minHeight(), kMinThickness), e.y};
}

// The samples a mesh drawn every `step` samples keeps along an axis of `count`: every step-th and the last,
// so that the mesh always reaches the field's far edge.
std::vector<int> keptSamples(int count, int step) {
    std::vector<int> kept;
    for (int i = 0; i < count; i += step)
        kept.push_back(i);
    if (kept.back() != count - 1) kept.push_back(count - 1);
    return kept;
}

}  // namespace

std::vector<float> reliefTriangles(const HeightField& f, int step) {
    std::vector<float> out;
    if (!f.valid()) return out;
    const Vec3 s = scaleOf(f);
    const float mid = 0.5f * (f.minHeight() + f.maxHeight());
    const auto unit = [&](int i, int j) {
        const Vec3 p = f.point(i, j);
        return Vec3{p.x / s.x, (p.y - mid) / s.y, p.z / s.z};
    };
    // Smooth normals from the neighbouring samples, carried into the unit cube's frame (the part's normal
    // matrix, the inverse transpose of its scale, brings them back).
    const auto normal = [&](int i, int j) {
        const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, f.columns - 1);
        const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, f.rows - 1);
        const float dx = (f.at(i1, j) - f.at(i0, j)) / (static_cast<float>(i1 - i0) * f.spacing);
        const float dz = (f.at(i, j1) - f.at(i, j0)) / (static_cast<float>(j1 - j0) * f.spacing);
        return glm::normalize(Vec3{-dx, 1.f, -dz} * s);
    };
    const std::vector<int> is = keptSamples(f.columns, std::max(step, 1));
    const std::vector<int> js = keptSamples(f.rows, std::max(step, 1));
    out.reserve((is.size() - 1) * (js.size() - 1) * 36u);
    const auto vertex = [&](int i, int j) {
        const Vec3 p = unit(i, j), n = normal(i, j);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    };
    for (std::size_t b = 0; b + 1 < js.size(); ++b) {
        for (std::size_t a = 0; a + 1 < is.size(); ++a) {
            const int i0 = is[a], i1 = is[a + 1], j0 = js[b], j1 = js[b + 1];
            vertex(i0, j0), vertex(i0, j1), vertex(i1, j0);
            vertex(i1, j0), vertex(i0, j1), vertex(i1, j1);
        }
    }
    return out;
}

glm::mat4 reliefPlacement(const HeightField& f, Vec3 center) {
    const Vec3 middle = center + Vec3{0.f, 0.5f * (f.minHeight() + f.maxHeight()), 0.f};
    return glm::translate(glm::mat4(1.f), middle) * glm::scale(glm::mat4(1.f), scaleOf(f));
}

FigurePart ReliefMeshes::part(const Collider& collider, const Appearance* look, MeshLibrary& meshes) {
    const std::shared_ptr<const HeightField>& field = collider.heightField;
    Entry* found = nullptr;
    Entry* free = nullptr;
    for (Entry& e : entries_) {
        const std::shared_ptr<const HeightField> held = e.field.lock();
        if (held == field) found = &e;
        if (!held && !free) free = &e;
    }
    if (!found) {
        // Drawn every second sample: on a software rasteriser the 1 m mesh's 38,000 vertices cost a quarter
        // of a Smooth frame at 720p (17.7 against 15.3 ms drawing in the Meadow). The drawn ground leaves
        // the field only between samples on curved slopes, by a few centimetres at the steepest, and not at
        // all on the flat ground the level keeps round everything it places.
        const std::vector<float> triangles = reliefTriangles(*field, kDrawnEvery);
        if (free) {
            meshes.replace(free->mesh, triangles);
            free->field = field;
            found = free;
        } else {
            entries_.push_back({field, meshes.add(triangles)});
            found = &entries_.back();
        }
    }
    FigurePart p;
    p.mesh = found->mesh;
    p.local = reliefPlacement(*field, collider.center);
    p.color = look ? look->color : Color{0.4f, 0.5f, 0.3f, 1.f};
    if (look) {
        p.pattern = look->pattern;
        p.patternColor = look->accent;
    }
    p.patternScale = scaleOf(*field);
    return p;
}

}  // namespace hunt::window
