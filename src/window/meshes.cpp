/*
 * Builds triangle lists for the unit shapes on the CPU and keeps a fine and a coarse vertex array
 * of each for drawing. The shape functions push their triangles through a Builder, which settles
 * the winding and, for flat faces, the normal, so they need not care which way round the corners
 * come. MeshLibrary uploads those lists in enum order, which makes a Mesh value double as an index
 * into entries_; meshes added later take the next indices and are looked up the same way.
 */
#include "window/meshes.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/math.h"

namespace hunt::window {

namespace {

constexpr float kPi = 3.14159265f;

struct Builder {
    std::vector<float> out;

    // Every shape is convex around the origin, so the outward side of a triangle is the side away from it:
    // the winding is fixed here, whatever order the caller gives.
    void tri(Vec3 a, Vec3 b, Vec3 c, Vec3 na, Vec3 nb, Vec3 nc) {
        const Vec3 face = glm::cross(b - a, c - a);
        // The sum of the corners points from the origin toward the triangle's centre, so a
        // negative dot means the face looks inward. Swapping two corners reverses it; their
        // normals swap with them so that each stays with its own vertex.
        if (glm::dot(face, a + b + c) < 0.f) {
            std::swap(b, c);
            std::swap(nb, nc);
        }
        for (const auto& [p, n] : {std::pair{a, na}, std::pair{b, nb}, std::pair{c, nc}}) {
            out.insert(out.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
        }
    }
    // One normal serves all three corners. It is turned outward here because tri reorders corners
    // but leaves the direction of a normal alone.
    void flat(Vec3 a, Vec3 b, Vec3 c) {
        Vec3 n = glm::cross(b - a, c - a);
        const float len = glm::length(n);
        // Corners that coincide or lie on one line span no area; dividing by their zero length
        // would give NaN normals, so the triangle is dropped.
        if (len <= 0.f) return;
        n /= len;
        if (glm::dot(n, a + b + c) < 0.f) n = -n;
        tri(a, b, c, n, n, n);
    }
    // Splits along the a-c diagonal, so the corners must follow the edge of the quad, in either
    // direction.
    void flatQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
        flat(a, b, c);
        flat(a, c, d);
    }
};

// A point on the unit sphere, from the +y pole at stack 0 to the -y pole at the last stack. Stack
// 5 of 10 and slice 4 of 16 make both angles a quarter turn, which gives about (0, 0, 1).
Vec3 spherePoint(int stack, int stacks, int slice, int slices) {
    const float theta = kPi * static_cast<float>(stack) / static_cast<float>(stacks);
    const float phi = 2.f * kPi * static_cast<float>(slice) / static_cast<float>(slices);
    return {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
}

void cube(Builder& b) {
    const float h = 0.5f;
    const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                       {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    b.flatQuad(p[0], p[1], p[2], p[3]);
    b.flatQuad(p[4], p[5], p[6], p[7]);
    b.flatQuad(p[0], p[1], p[5], p[4]);
    b.flatQuad(p[3], p[2], p[6], p[7]);
    b.flatQuad(p[0], p[3], p[7], p[4]);
    b.flatQuad(p[1], p[2], p[6], p[5]);
}

void sphere(Builder& b, bool coarse) {
    const int stacks = coarse ? 6 : 10;
    const int slices = coarse ? 8 : 16;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const Vec3 a = spherePoint(i, stacks, j, slices);
            const Vec3 c = spherePoint(i + 1, stacks, j, slices);
            const Vec3 d = spherePoint(i + 1, stacks, j + 1, slices);
            const Vec3 e = spherePoint(i, stacks, j + 1, slices);
            // At a pole one edge of the quad shrinks to a point (a and e in the first row, c and d
            // in the last), so one triangle is left there. The fine sphere comes to 2 x 16 x 10 -
            // 32 = 288 triangles. The unit points serve as normals, the halved ones as positions.
            if (i > 0) b.tri(a * 0.5f, c * 0.5f, e * 0.5f, a, c, e);
            if (i < stacks - 1) b.tri(c * 0.5f, d * 0.5f, e * 0.5f, c, d, e);
        }
    }
}

// Makes the cone too: at topRadius 0 the points t0 and t1 meet in the tip, so the second side
// triangle and the top cap would be empty and are skipped.
void cylinder(Builder& b, float topRadius, bool coarse) {
    const int slices = coarse ? 8 : 16;
    const Vec3 top{0.f, 0.5f, 0.f};
    const Vec3 bottom{0.f, -0.5f, 0.f};
    for (int j = 0; j < slices; ++j) {
        const float a0 = 2.f * kPi * static_cast<float>(j) / slices;
        const float a1 = 2.f * kPi * static_cast<float>(j + 1) / slices;
        const Vec3 d0{std::cos(a0), 0.f, std::sin(a0)};
        const Vec3 d1{std::cos(a1), 0.f, std::sin(a1)};
        const Vec3 b0 = d0 * 0.5f + bottom;
        const Vec3 b1 = d1 * 0.5f + bottom;
        const Vec3 t0 = d0 * topRadius + top;
        const Vec3 t1 = d1 * topRadius + top;
        // A cone's side leans: its normal tips up by the slope.
        const float lift = 0.5f - topRadius;
        // The radius shrinks by `lift` over a height of 1, so (1, lift) is square to the side:
        // level for the cylinder, about (0.89, 0.45) for the cone.
        const Vec3 n0 = glm::normalize(d0 + Vec3{0.f, lift, 0.f});
        const Vec3 n1 = glm::normalize(d1 + Vec3{0.f, lift, 0.f});
        b.tri(b0, b1, t1, n0, n1, n1);
        if (topRadius > 0.f) b.tri(b0, t1, t0, n0, n1, n0);
        b.flat(bottom, b0, b1);
        if (topRadius > 0.f) b.flat(top, t0, t1);
    }
}

// A boulder: a coarse sphere pushed out toward the cube's corners and roughened, flat shaded so its facets
// catch the light. The same every time (the roughness is a hash of the vertex).
void rock(Builder& b) {
    const int stacks = 5;
    const int slices = 8;
    auto point = [&](int i, int j) {
        const Vec3 s = spherePoint(i, stacks, j % slices, slices);
        const float e = 0.55f;  // below 1 squares the sphere off
        // pow of a negative base with a fractional exponent is NaN, so the power is taken of the
        // absolute value and the sign put back. A component of 0.5 grows to about 0.68 while 1
        // stays 1.
        Vec3 p{std::copysign(std::pow(std::abs(s.x), e), s.x), std::copysign(std::pow(std::abs(s.y), e), s.y),
               std::copysign(std::pow(std::abs(s.z), e), s.z)};
        const unsigned h =
            static_cast<unsigned>(i * 73856093) ^ static_cast<unsigned>((j % slices) * 19349663);
        // Runs from 0.86 to just under 1, so the roughness only pulls vertices inward and the rock
        // stays inside the unit cube.
        const float jitter = 0.86f + 0.14f * static_cast<float>(h % 1000u) / 1000.f;
        p *= 0.5f * jitter;
        return p;
    };
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const Vec3 a = point(i, j);
            const Vec3 c = point(i + 1, j);
            const Vec3 d = point(i + 1, j + 1);
            const Vec3 e = point(i, j + 1);
            if (i > 0) b.flat(a, c, e);
            if (i < stacks - 1) b.flat(c, d, e);
        }
    }
}

}  // namespace

// Cube and Rock come out the same whatever `coarse` says, and Count gives an empty list.
std::vector<float> meshTriangles(Mesh mesh, bool coarse) {
    Builder b;
    switch (mesh) {
        case Mesh::Cube: cube(b); break;
        case Mesh::Sphere: sphere(b, coarse); break;
        case Mesh::Cylinder: cylinder(b, 0.5f, coarse); break;
        case Mesh::Cone: cylinder(b, 0.f, coarse); break;
        case Mesh::Rock: rock(b); break;
        case Mesh::Count: break;
    }
    // A plain return of a local's member would copy the whole list, hence the move.
    return std::move(b.out);
}

// With 4 cells the step is 0.25, and the slab has 2 x 2 x 16 triangles on top and bottom plus 8 on
// the sides, 72 in all.
std::vector<float> tiledSlabTriangles(int cells) {
    Builder b;
    const float h = 0.5f;
    const float step = 1.f / static_cast<float>(std::max(1, cells));
    // The top and bottom in cells x cells squares; the four sides whole.
    for (const float y : {-h, h}) {
        for (int i = 0; i < cells; ++i) {
            for (int j = 0; j < cells; ++j) {
                const float x0 = -h + step * static_cast<float>(i);
                const float z0 = -h + step * static_cast<float>(j);
                b.flatQuad({x0, y, z0}, {x0 + step, y, z0}, {x0 + step, y, z0 + step}, {x0, y, z0 + step});
            }
        }
    }
    const Vec3 p[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                       {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    b.flatQuad(p[0], p[1], p[2], p[3]);
    b.flatQuad(p[4], p[5], p[6], p[7]);
    b.flatQuad(p[0], p[3], p[7], p[4]);
    b.flatQuad(p[1], p[2], p[6], p[5]);
    return std::move(b.out);
}

MeshLibrary::MeshLibrary() {
    // Relies on Count being the last enumerator and on the values before it having no gaps.
    for (std::size_t i = 0; i < static_cast<std::size_t>(Mesh::Count); ++i) {
        const Mesh mesh = static_cast<Mesh>(i);
        add(meshTriangles(mesh, false), meshTriangles(mesh, true));
    }
}

MeshLibrary::~MeshLibrary() {
    for (Entry& e : entries_) {
        gl::release(e.fine);
        gl::release(e.coarse);
    }
}

// The sizes passed on count floats, not vertices or bytes. The first mesh added after the built-in
// five gets id 5, the same value as Mesh::Count.
Mesh MeshLibrary::add(const std::vector<float>& fine, const std::vector<float>& coarse) {
    Entry e;
    e.fine = gl::vertexArray(fine.data(), static_cast<GLsizei>(fine.size()), {{0, 3}, {1, 3}});
    // Without a coarse list the fine one is uploaded a second time, so every entry owns two
    // separate arrays and both can be released without a check.
    const std::vector<float>& c = coarse.empty() ? fine : coarse;
    e.coarse = gl::vertexArray(c.data(), static_cast<GLsizei>(c.size()), {{0, 3}, {1, 3}});
    entries_.push_back(e);
    return static_cast<Mesh>(entries_.size() - 1);
}

// The id stays the same, so whoever holds it draws the new triangles. An unknown id throws from
// at() before anything is released.
void MeshLibrary::replace(Mesh mesh, const std::vector<float>& fine) {
    Entry& e = entries_.at(static_cast<std::size_t>(mesh));
    gl::release(e.fine);
    gl::release(e.coarse);
    e.fine = gl::vertexArray(fine.data(), static_cast<GLsizei>(fine.size()), {{0, 3}, {1, 3}});
    e.coarse = gl::vertexArray(fine.data(), static_cast<GLsizei>(fine.size()), {{0, 3}, {1, 3}});
}

// The reference points into entries_, so a later add, which may move the entries, can leave it
// dangling.
const gl::VertexArray& MeshLibrary::array(Mesh mesh, bool coarse) const {
    const Entry& e = entries_.at(static_cast<std::size_t>(mesh));
    return coarse ? e.coarse : e.fine;
}

void MeshLibrary::draw(Mesh mesh) const {
    const gl::VertexArray& a = array(mesh, false);
    glBindVertexArray(a.vao);
    glDrawArrays(GL_TRIANGLES, 0, a.vertices);
}

}  // namespace hunt::window
