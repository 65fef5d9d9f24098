#include "window/relief_mesh.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

namespace hunt::window {

namespace {

// Metres: a flat field still spans this much up, so that its transform stays invertible (normals).
constexpr float kMinThickness = 0.01f;

Vec3 scaleOf(const HeightField& f) {
    const Vec2 e = f.extent();
    return {e.x, std::max(f.maxHeight() - f.minHeight(), kMinThickness), e.y};
}

}  // namespace

std::vector<float> reliefTriangles(const HeightField& f) {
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
    out.reserve(static_cast<std::size_t>((f.columns - 1) * (f.rows - 1)) * 36u);
    const auto vertex = [&](int i, int j) {
        const Vec3 p = unit(i, j), n = normal(i, j);
        out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    };
    for (int j = 0; j + 1 < f.rows; ++j) {
        for (int i = 0; i + 1 < f.columns; ++i) {
            vertex(i, j), vertex(i, j + 1), vertex(i + 1, j);
            vertex(i + 1, j), vertex(i, j + 1), vertex(i + 1, j + 1);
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
        const std::vector<float> triangles = reliefTriangles(*field);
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
