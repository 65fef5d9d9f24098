#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <utility>

#include "platform/engine/collider.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/navigation.h"

// The bake: the scene's marked colliders, gathered into islands of ground (colliders whose footprints touch,
// or nearly), each baked with Recast into the scene's mesh the first time something needs it.

namespace hunt {

namespace nav_bake {

// bakeTile() gives this bit to walkable polygons and 0 to the others. A Detour filter passes a
// polygon only if it shares a flag with the include mask, so a query's filter has to include this
// bit.
constexpr unsigned short kWalkFlag = 1;
// Footprints this close count as touching: ground closer than this may join up in the bake.
constexpr float kIslandMargin = 1.f;  // metres

// The triangles of a height field, in world space, cut as physics cuts them (see height_field.h), each wound
// with its normal up.
void appendHeightField(const Collider& c, std::vector<float>& verts, std::vector<int>& tris) {
    const HeightField& f = *c.heightField;
    const Transform& t = c.transform();
    const int base = static_cast<int>(verts.size() / 3);
    for (int j = 0; j < f.rows; ++j) {
        for (int i = 0; i < f.columns; ++i) {
            const Vec3 w = t.transformPoint(c.center + f.point(i, j));
            verts.insert(verts.end(), {w.x, w.y, w.z});
        }
    }
    const auto at = [&](int i, int j) { return base + j * f.columns + i; };
    for (int j = 0; j + 1 < f.rows; ++j) {
        for (int i = 0; i + 1 < f.columns; ++i) {
            tris.insert(tris.end(), {at(i, j), at(i, j + 1), at(i + 1, j)});
            tris.insert(tris.end(), {at(i + 1, j), at(i, j + 1), at(i + 1, j + 1)});
        }
    }
}

// The triangles of a collider's (bounding) box, in world space, appended to the bake's soup; a height field's
// own triangles.
void appendBox(const Collider& c, std::vector<float>& verts, std::vector<int>& tris) {
    if (c.shape == Collider::Shape::HeightField) {
        if (c.heightField && c.heightField->valid()) appendHeightField(c, verts, tris);
        return;
    }
    Vec3 half{0.f};
    switch (c.shape) {
        case Collider::Shape::Box: half = c.size * 0.5f; break;
        case Collider::Shape::Sphere: half = Vec3{c.radius}; break;
        case Collider::Shape::Capsule:
            half = Vec3{c.radius, std::max(c.height * 0.5f, c.radius), c.radius};
            break;
        case Collider::Shape::HeightField: break;
    }
    const Transform& t = c.transform();
    const int base = static_cast<int>(verts.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const Vec3 local = c.center + Vec3{(i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                                           (i & 4) ? half.z : -half.z};
        const Vec3 w = t.transformPoint(local);
        verts.insert(verts.end(), {w.x, w.y, w.z});
    }
    // Each face as two triangles, wound so that the normal points out of the box (Recast reads the upward
    // ones as walkable).
    static constexpr int faces[6][4] = {{0, 2, 6, 4}, {1, 5, 7, 3}, {0, 4, 5, 1},
                                        {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 6, 7, 5}};
    const Vec3 centre = t.transformPoint(c.center);
    for (const auto& f : faces) {
        auto at = [&](int k) {
            const int v = (base + f[k]) * 3;
            return Vec3{verts[v], verts[v + 1], verts[v + 2]};
        };
        const Vec3 n = glm::cross(at(1) - at(0), at(2) - at(0));
        const Vec3 out = (at(0) + at(2)) * 0.5f - centre;
        const bool flip = glm::dot(n, out) < 0.f;
        const int a = base + f[0], b = base + f[flip ? 3 : 1], m = base + f[2], d = base + f[flip ? 1 : 3];
        tris.insert(tris.end(), {a, b, m, a, m, d});
    }
}

// Recast rasterizes surfaces, not volumes: a closed box leaves the floor inside it walkable when it is taller
// than an agent. An obstacle's footprint is therefore also marked unwalkable outright.
struct Footprint {
    std::vector<float> verts;  // convex outline on the ground plane, (x, y, z) per corner
    float minY = 0.f;
    float maxY = 0.f;
};

// Flattens the eight corners that start at firstVertex into their outline seen from above, which
// works for a rotated box too. All eight must already be in verts, as appendBox() leaves them.
Footprint footprintOf(const std::vector<float>& verts, int firstVertex) {
    Vec2 points[8];
    Footprint f;
    f.minY = verts[firstVertex * 3 + 1];
    f.maxY = f.minY;
    for (int i = 0; i < 8; ++i) {
        const float* v = &verts[(firstVertex + i) * 3];
        points[i] = Vec2{v[0], v[2]};
        f.minY = std::min(f.minY, v[1]);
        f.maxY = std::max(f.maxY, v[1]);
    }
    // Monotone chain convex hull, counter-clockwise.
    std::sort(std::begin(points), std::end(points),
              [](const Vec2& a, const Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    auto cross = [](const Vec2& o, const Vec2& a, const Vec2& b) {
        return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
    };
    // The lower pass adds at most 8 points and the upper at most 7, so 16 places are enough.
    Vec2 hull[16];
    int k = 0;
    for (int i = 0; i < 8; ++i) {
        // Dropping at zero as well as below removes repeats and points along an edge. An upright
        // box needs this: its eight corners fall on four points, twice each.
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f)
            --k;
        hull[k++] = points[i];
    }
    // Back along the upper side, from the point before the last, which already ends the lower
    // chain. The bound keeps this pass from removing points of the lower chain.
    for (int i = 6, lower = k + 1; i >= 0; --i) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.f)
            --k;
        hull[k++] = points[i];
    }
    // The upper pass ends on the point the lower one began with, so the last entry is left out: an
    // upright box of 2 by 1 metres ends with k = 5 and yields four corners.
    for (int i = 0; i < k - 1; ++i)
        f.verts.insert(f.verts.end(), {hull[i].x, f.minY, hull[i].y});
    return f;
}

}  // namespace nav_bake

using namespace nav_bake;

// Colliders whose ground may join up, with their combined geometry. areas has one entry per
// triangle and tris indexes this island's own verts, so the three must grow together, as they do
// in merge().
struct Navigation::Island {
    float minX = 0.f, minZ = 0.f, maxX = 0.f, maxZ = 0.f;  // footprint, metres
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<Footprint> obstacles;
    // At least one triangle is flat enough to walk on; an island without one is never marked as
    // wanted.
    bool walkable = false;
    bool wanted = false;  // in the mesh: baked, or being baked

    // The margin is added to this island only: one that ends at x = 4 still takes a box starting
    // at 4.8, but not one starting at 5.2. Heights play no part.
    bool overlaps(float x0, float z0, float x1, float z1) const {
        return x0 <= maxX + kIslandMargin && x1 >= minX - kIslandMargin && z0 <= maxZ + kIslandMargin &&
               z1 >= minZ - kIslandMargin;
    }
};

// Defined here because the list needs Island to be a complete type, which it is from here on.
Navigation::Islands::Islands() = default;
Navigation::Islands::~Islands() = default;

bool Navigation::prepare() {
    freeMesh();
    std::vector<Island>& islands = islands_->list;
    islands.clear();
    for (GameObject* o : engine_.allObjects()) {
        for (Collider* c : o->getComponents<Collider>()) {
            if (!c->enabled() || c->isTrigger || c->navArea == Collider::NavArea::None) continue;
            Island one;
            appendBox(*c, one.verts, one.tris);
            if (one.tris.empty()) continue;  // a height field without heights
            // Relief that is not walkable is solid ground all the same: its slopes rasterise unwalkable.
            if (c->navArea == Collider::NavArea::NotWalkable && c->shape != Collider::Shape::HeightField)
                one.obstacles.push_back(footprintOf(one.verts, 0));
            one.areas.assign(one.tris.size() / 3, RC_NULL_AREA);
            if (c->navArea == Collider::NavArea::Walkable) {
                rcContext quiet(false);
                rcMarkWalkableTriangles(&quiet, settings_.agentMaxSlope, one.verts.data(),
                                        static_cast<int>(one.verts.size() / 3), one.tris.data(),
                                        static_cast<int>(one.tris.size() / 3), one.areas.data());
            }
            one.walkable =
                std::any_of(one.areas.begin(), one.areas.end(), [](unsigned char a) { return a != 0; });
            one.minX = one.maxX = one.verts[0];
            one.minZ = one.maxZ = one.verts[2];
            for (std::size_t i = 0; i < one.verts.size(); i += 3) {
                one.minX = std::min(one.minX, one.verts[i]);
                one.maxX = std::max(one.maxX, one.verts[i]);
                one.minZ = std::min(one.minZ, one.verts[i + 2]);
                one.maxZ = std::max(one.maxZ, one.verts[i + 2]);
            }
            // Into every island it touches, which it joins into one; in collider order, so that the soup (and
            // so the mesh) is the same on every run.
            std::size_t into = islands.size();
            for (std::size_t i = 0; i < islands.size(); ++i) {
                if (!islands[i].overlaps(one.minX, one.minZ, one.maxX, one.maxZ)) continue;
                if (into == islands.size()) {
                    into = i;
                } else {
                    merge(islands[into], std::move(islands[i]));
                    islands.erase(islands.begin() + static_cast<std::ptrdiff_t>(i));
                    --i;
                }
            }
            if (into == islands.size())
                islands.push_back(std::move(one));
            else
                merge(islands[into], std::move(one));
        }
    }
    float* o = islands_->origin;
    bool first = true;
    for (const Island& island : islands) {
        for (std::size_t i = 0; i < island.verts.size(); i += 3) {
            for (int k = 0; k < 3; ++k)
                o[k] = first ? island.verts[i + static_cast<std::size_t>(k)]
                             : std::min(o[k], island.verts[i + static_cast<std::size_t>(k)]);
            first = false;
        }
    }
    return std::any_of(islands.begin(), islands.end(), [](const Island& i) { return i.walkable; });
}

// Appends one island to another. base is taken before the vertices go in, since the incoming
// indices are shifted by it: with 8 vertices already there, index 3 becomes 11. The donor loses
// its obstacles and must not be used afterwards.
void Navigation::merge(Island& into, Island&& from) {
    const int base = static_cast<int>(into.verts.size() / 3);
    into.verts.insert(into.verts.end(), from.verts.begin(), from.verts.end());
    for (const int t : from.tris)
        into.tris.push_back(base + t);
    into.areas.insert(into.areas.end(), from.areas.begin(), from.areas.end());
    for (Footprint& f : from.obstacles)
        into.obstacles.push_back(std::move(f));
    into.minX = std::min(into.minX, from.minX);
    into.minZ = std::min(into.minZ, from.minZ);
    into.maxX = std::max(into.maxX, from.maxX);
    into.maxZ = std::max(into.maxZ, from.maxZ);
    into.walkable = into.walkable || from.walkable;
    into.wanted = into.wanted || from.wanted;
}

std::size_t Navigation::islandCount() const {
    return islands_->list.size();
}

// An island stays wanted even when its bake fails, so the flag counts only while there is a mesh.
std::size_t Navigation::bakedIslandCount() const {
    return static_cast<std::size_t>(std::count_if(islands_->list.begin(), islands_->list.end(),
                                                  [this](const Island& i) { return i.wanted && mesh_; }));
}

// Bakes all walkable islands at once. The flags are set after prepare(), which makes the list
// anew. Without walkable ground nothing is built and the mesh stays freed.
bool Navigation::bake() {
    const bool ground = prepare();
    for (Island& island : islands_->list)
        island.wanted = island.walkable;
    return ground && build();
}

// Bakes the islands near a box the first time one is needed. The mesh is built anew from every
// wanted island, so those marked earlier are included again. An island is marked before the build
// and is not tried again here if that fails.
void Navigation::ensureMesh(const Vec3& centre, const Vec3& halfExtents) const {
    bool more = false;
    for (Island& island : islands_->list) {
        if (island.wanted || !island.walkable ||
            !island.overlaps(centre.x - halfExtents.x, centre.z - halfExtents.z, centre.x + halfExtents.x,
                             centre.z + halfExtents.z))
            continue;
        island.wanted = true;
        more = true;
    }
    if (more) const_cast<Navigation*>(this)->build();
}

struct Navigation::Soup {
    std::vector<float> verts;
    std::vector<int> tris;
    std::vector<unsigned char> areas;
    std::vector<Footprint> obstacles;
    float bmin[3] = {0.f, 0.f, 0.f};
    float bmax[3] = {0.f, 0.f, 0.f};
};

// Returns the footprint of the largest single island, not the sum: islands of 40 by 50 and 10 by
// 10 metres give 2000. tiledFor() decides from it.
float Navigation::gatherSoup(Soup& soup) const {
    float largest = 0.f;
    for (const Island& island : islands_->list) {
        if (!island.wanted) continue;
        const int base = static_cast<int>(soup.verts.size() / 3);
        soup.verts.insert(soup.verts.end(), island.verts.begin(), island.verts.end());
        for (const int t : island.tris)
            soup.tris.push_back(base + t);
        soup.areas.insert(soup.areas.end(), island.areas.begin(), island.areas.end());
        soup.obstacles.insert(soup.obstacles.end(), island.obstacles.begin(), island.obstacles.end());
        largest = std::max(largest, (island.maxX - island.minX) * (island.maxZ - island.minZ));
    }
    if (!soup.tris.empty()) {
        rcCalcBounds(soup.verts.data(), static_cast<int>(soup.verts.size() / 3), soup.bmin, soup.bmax);
        // Leaves an agent's height of room above the highest surface, so that the grid covers the
        // space of an agent standing there.
        soup.bmax[1] += settings_.agentHeight;
    }
    return largest;
}

// Only the Auto setting can lead to tiles. A partition chosen outright bakes one tile, whatever
// the size.
bool Navigation::tiledFor(float largestArea) const {
    return settings_.partition == NavMeshBuildSettings::Partition::Auto &&
           largestArea > NavMeshBuildSettings::kAutoWatershedArea;
}

// build() looks up a baked tile by this key and bakeEachIsland() hands tiles out under it. It runs
// over raw bytes, so a vertex that differs in its last bit gives another key.
std::uint64_t Navigation::keyOf(const Soup& soup) const {
    // FNV-1a over everything the bake reads. The bake's own code is not in it: the cache is made by the same
    // build of the game that reads it.
    std::uint64_t h = 1469598103934665603ULL;
    const auto mix = [&h](const void* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i)
            h = (h ^ static_cast<const unsigned char*>(p)[i]) * 1099511628211ULL;
    };
    const auto mixAll = [&mix](const auto& v) { mix(v.data(), v.size() * sizeof(v[0])); };
    mixAll(soup.verts);
    mixAll(soup.tris);
    mixAll(soup.areas);
    for (const Footprint& f : soup.obstacles) {
        mixAll(f.verts);
        mix(&f.minY, sizeof f.minY);
        mix(&f.maxY, sizeof f.maxY);
    }
    const NavMeshBuildSettings& s = settings_;
    // A new setting that the bake reads has to be added here, or a tile baked with its old value
    // would still match.
    for (const float v :
         {s.cellSize, s.cellHeight, s.agentHeight, s.agentRadius, s.agentMaxClimb, s.agentMaxSlope})
        mix(&v, sizeof v);
    // The grid starts at the origin, so moving the island that sets this corner changes the keys
    // of the others too.
    mix(islands_->origin, sizeof islands_->origin);
    mix(&s.partition, sizeof s.partition);
    return h;
}

// Replaces the mesh with one made from the wanted islands. A failure before adoptMesh() leaves no
// mesh, and a call with nothing wanted returns false without an error in the log.
bool Navigation::build() {
    freeMesh();
    Soup soup;
    const float largest = gatherSoup(soup);
    if (soup.tris.empty()) return false;
    dtNavMesh* mesh = dtAllocNavMesh();
    const bool tiled = tiledFor(largest);
    bool ok = mesh != nullptr;
    // One tile baked ahead of time: a copy of it (the mesh frees what it is given).
    const BakedMesh* cached = nullptr;
    // Tiled bakes are not looked up, as bakeEachIsland() hands none out, and the soup is hashed
    // only when there are baked tiles to compare it with.
    if (ok && !tiled && !baked_.empty()) {
        const std::uint64_t key = keyOf(soup);
        for (const BakedMesh& b : baked_)
            if (b.key == key) cached = &b;
    }
    if (cached) {
        // DT_TILE_FREE_DATA makes the mesh release this block with dtFree, so it must come from
        // dtAlloc.
        auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(cached->size), DT_ALLOC_PERM));
        ok = data != nullptr;
        if (ok) std::memcpy(data, cached->data, cached->size);
        if (ok && dtStatusFailed(mesh->init(data, static_cast<int>(cached->size), DT_TILE_FREE_DATA))) {
            dtFree(data);
            ok = false;
        }
    } else if (ok) {
        ok = tiled ? bakeTiles(soup, *mesh) : bakeOneTile(soup, *mesh);
    }
    if (!ok) {
        // Also frees the tiles added so far, and accepts null for a mesh that could not be
        // allocated.
        dtFreeNavMesh(mesh);
        Log::error("Navigation bake failed: no navigation mesh for this scene.");
        return false;
    }
    return adoptMesh(mesh);
}

// Bakes each walkable island by itself and passes the tile to out with the key build() computes
// when that island alone is wanted. The data is freed right after the call, so out has to copy
// what it keeps.
void Navigation::bakeEachIsland(const std::function<void(std::uint64_t, const unsigned char*, int)>& out) {
    std::vector<bool> wanted;
    // The flags are saved and cleared, so that gatherSoup() sees a single island per round. The
    // last loop puts them back.
    for (Island& island : islands_->list)
        wanted.push_back(std::exchange(island.wanted, false));
    for (Island& island : islands_->list) {
        if (!island.walkable) continue;
        island.wanted = true;
        Soup soup;
        const float largest = gatherSoup(soup);
        island.wanted = false;
        if (tiledFor(largest)) continue;  // tiles are baked at run time
        unsigned char* data = nullptr;
        int size = 0;
        // The same configuration and partition as in bakeOneTile(): a tile from here stands in for
        // one baked there and has to come out alike.
        if (bakeTile(soup, oneTileConfig(soup), oneTilePartition(), 0, 0, data, size) && data)
            out(keyOf(soup), data, size);
        dtFree(data);
    }
    for (std::size_t i = 0; i < wanted.size(); ++i)
        islands_->list[i].wanted = wanted[i];
}

// Cell sizes and the other parameters every tile shares.
rcConfig Navigation::baseConfig() const {
    const NavMeshBuildSettings& s = settings_;
    rcConfig cfg{};
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 8 * 8;
    cfg.mergeRegionArea = 20 * 20;
    cfg.maxVertsPerPoly = 6;
    // Heights sampled every 6 cells, kept within a fifth of a cell of the rasterised ground: a polygon can
    // span flat ground and the slopes of a relief round it, and agents stand on these heights.
    cfg.detailSampleDist = 6.f * cfg.cs;
    cfg.detailSampleMaxError = 0.2f * cfg.ch;
    return cfg;
}

rcConfig Navigation::oneTileConfig(const Soup& soup) const {
    rcConfig cfg = baseConfig();
    // Every bake of the scene starts its grid at the corner of all its islands, not of those it bakes: an
    // island's cells are then the same, to the last rounding, whichever other islands are baked with it. The
    // columns between that corner and the island are empty and cost little.
    rcVcopy(cfg.bmin, islands_->origin);
    // Heights rasterise in whole cells up from the grid's floor: a floor on a whole metre (a whole number of
    // cells, exactly, for the cell heights that divide a metre) keeps flat ground at height 0 exactly where
    // the bake puts it, however deep a relief's valleys go.
    cfg.bmin[1] = std::floor(cfg.bmin[1]);
    rcVcopy(cfg.bmax, soup.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    return cfg;
}

NavMeshBuildSettings::Partition Navigation::oneTilePartition() const {
    return settings_.partition == NavMeshBuildSettings::Partition::Auto
               ? NavMeshBuildSettings::Partition::Watershed
               : settings_.partition;
}

bool Navigation::bakeOneTile(const Soup& soup, dtNavMesh& mesh) const {
    const rcConfig cfg = oneTileConfig(soup);
    // Multiplied as 64 bits, since 50,000 by 50,000 cells would overflow an int. The empty columns
    // between the origin and the soup count as well; 4000 by 4000 is just allowed.
    if (static_cast<long long>(cfg.width) * cfg.height > 16'000'000LL) {
        Log::error("Navigation bake skipped: the walkable geometry spans more than 16 million cells.");
        return false;
    }
    unsigned char* data = nullptr;
    int size = 0;
    // A single tile without polygons counts as a failure, whereas bakeTiles() skips such a tile.
    if (!bakeTile(soup, cfg, oneTilePartition(), 0, 0, data, size) || !data) return false;
    if (dtStatusFailed(mesh.init(data, size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return false;
    }
    return true;
}

bool Navigation::bakeTiles(const Soup& soup, dtNavMesh& mesh) const {
    const rcConfig base = baseConfig();
    const float tileWorld = static_cast<float>(kTileCells) * base.cs;
    // Tiles on a lattice from the world's origin, like the cells of a single tile.
    const auto first = [&](float v) { return static_cast<int>(std::floor(v / tileWorld)); };
    const int x0 = first(soup.bmin[0]), z0 = first(soup.bmin[2]);
    const int x1 = first(soup.bmax[0]), z1 = first(soup.bmax[2]);
    const int across = x1 - x0 + 1, down = z1 - z0 + 1;
    dtNavMeshParams params{};
    params.orig[0] = static_cast<float>(x0) * tileWorld;
    params.orig[1] = soup.bmin[1];
    params.orig[2] = static_cast<float>(z0) * tileWorld;
    params.tileWidth = params.tileHeight = tileWorld;
    params.maxTiles = across * down;
    // Detour's polygon references share 22 bits between the tile and the polygon number.
    const int tileBits =
        static_cast<int>(std::ceil(std::log2(static_cast<double>(std::max(2, params.maxTiles)))));
    // 100 tiles need 7 bits, which leaves 15 for the polygons, or 32768 a tile. Up to 64 tiles the
    // cap of 16 bits applies. Detour uses the rest of a reference as its salt, and init fails when
    // too few bits remain for that.
    params.maxPolys = 1 << std::min(16, 22 - tileBits);
    if (dtStatusFailed(mesh.init(&params))) return false;
    bool any = false;
    for (int z = 0; z < down; ++z) {
        for (int x = 0; x < across; ++x) {
            rcConfig cfg = base;
            // Each tile is baked with a rim of its neighbours' ground, so that erosion and regions
            // at a seam see what lies beyond it. The rim itself yields no polygons. A radius of 2
            // cells gives a rim of 5 on each side.
            cfg.borderSize = cfg.walkableRadius + 3;
            cfg.width = cfg.height = kTileCells + 2 * cfg.borderSize;
            const float border = static_cast<float>(cfg.borderSize) * cfg.cs;
            cfg.bmin[0] = params.orig[0] + static_cast<float>(x) * tileWorld - border;
            // Snapped down to a whole step of the cell height, the same for every tile, so that
            // heights agree across seams: with steps of 0.2, a lowest point of -0.5 gives -0.6.
            cfg.bmin[1] = std::floor(soup.bmin[1] / cfg.ch) * cfg.ch;
            cfg.bmin[2] = params.orig[2] + static_cast<float>(z) * tileWorld - border;
            cfg.bmax[0] = params.orig[0] + static_cast<float>(x + 1) * tileWorld + border;
            cfg.bmax[1] = soup.bmax[1];
            cfg.bmax[2] = params.orig[2] + static_cast<float>(z + 1) * tileWorld + border;
            unsigned char* data = nullptr;
            int size = 0;
            if (!bakeTile(soup, cfg, NavMeshBuildSettings::Partition::Layers, x, z, data, size)) return false;
            if (!data) continue;  // nothing to walk on in this tile
            if (dtStatusFailed(mesh.addTile(data, size, DT_TILE_FREE_DATA, 0, nullptr))) {
                dtFree(data);
                return false;
            }
            any = true;
        }
    }
    return any;
}

bool Navigation::bakeTile(const Soup& soup, const rcConfig& cfg, NavMeshBuildSettings::Partition partition,
                          int tileX, int tileY, unsigned char*& data, int& size) const {
    const NavMeshBuildSettings& s = settings_;
    data = nullptr;
    size = 0;
    const int nverts = static_cast<int>(soup.verts.size() / 3);
    const int ntris = static_cast<int>(soup.tris.size() / 3);
    rcContext ctx(false);
    rcHeightfield* solid = rcAllocHeightfield();
    rcCompactHeightfield* chf = rcAllocCompactHeightfield();
    rcContourSet* cset = rcAllocContourSet();
    rcPolyMesh* pmesh = rcAllocPolyMesh();
    rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
    bool ok = solid && chf && cset && pmesh && dmesh &&
              rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, soup.verts.data(), nverts, soup.tris.data(), soup.areas.data(),
                                   ntris, *solid, cfg.walkableClimb);
    if (ok) {
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf);
        if (ok) {
            for (const Footprint& f : soup.obstacles) {
                // Up to a cell above the top: a low obstacle's top, rasterised to the next cell up and
                // walkable as a step from the ground, is carved too.
                rcMarkConvexPolyArea(&ctx, f.verts.data(), static_cast<int>(f.verts.size() / 3),
                                     f.minY - s.agentMaxClimb, f.maxY + s.cellHeight, RC_NULL_AREA, *chf);
            }
        }
        ok =
            ok && rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) &&
            buildRegions(ctx, *chf, cfg, partition) &&
            rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
            rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
            rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (ok && pmesh->npolys > 0) {
        for (int i = 0; i < pmesh->npolys; ++i)
            pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;
        dtNavMeshCreateParams params{};
        params.verts = pmesh->verts;
        params.vertCount = pmesh->nverts;
        params.polys = pmesh->polys;
        params.polyAreas = pmesh->areas;
        params.polyFlags = pmesh->flags;
        params.polyCount = pmesh->npolys;
        params.nvp = pmesh->nvp;
        params.detailMeshes = dmesh->meshes;
        params.detailVerts = dmesh->verts;
        params.detailVertsCount = dmesh->nverts;
        params.detailTris = dmesh->tris;
        params.detailTriCount = dmesh->ntris;
        params.walkableHeight = s.agentHeight;
        params.walkableRadius = s.agentRadius;
        params.walkableClimb = s.agentMaxClimb;
        params.tileX = tileX;
        params.tileY = tileY;
        // Recast's rasteriser gives a floor's span at least one cell of height, so the polygons (and the
        // detail mesh sampled from the same spans) lie a cell above the surface they were baked from: agents
        // would stand that high above the ground. The whole tile goes down by that cell. The detail mesh's
        // samples lie a cell higher still (Recast lifts them by a cell over the spans they were read from),
        // so they go down by two: on a relief, where samples inside the polygons carry the slopes, agents
        // stand on the ground and not a cell above it.
        rcVcopy(params.bmin, pmesh->bmin);
        rcVcopy(params.bmax, pmesh->bmax);
        params.bmin[1] -= cfg.ch;
        params.bmax[1] -= cfg.ch;
        for (int i = 0; i < dmesh->nverts; ++i)
            dmesh->verts[i * 3 + 1] -= 2.f * cfg.ch;
        params.cs = cfg.cs;
        params.ch = cfg.ch;
        params.buildBvTree = true;
        ok = dtCreateNavMeshData(&params, &data, &size);
    }
    rcFreeHeightField(solid);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
    return ok;
}

// Splits the walkable cells into the regions from which contours are traced. cfg.borderSize is 0
// for a single tile and the rim's width for a lattice.
bool Navigation::buildRegions(rcContext& ctx, rcCompactHeightfield& chf, const rcConfig& cfg,
                              NavMeshBuildSettings::Partition partition) const {
    switch (partition) {
        case NavMeshBuildSettings::Partition::Auto:  // chosen by the caller
        case NavMeshBuildSettings::Partition::Watershed:
            // The watershed floods along the distance field, so that has to be built first.
            return rcBuildDistanceField(&ctx, chf) &&
                   rcBuildRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        case NavMeshBuildSettings::Partition::Monotone:
            return rcBuildRegionsMonotone(&ctx, chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea);
        case NavMeshBuildSettings::Partition::Layers:
            return rcBuildLayerRegions(&ctx, chf, cfg.borderSize, cfg.minRegionArea);
    }
    return false;
}

}  // namespace hunt
