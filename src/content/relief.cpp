#include "content/relief.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace hunt::content {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBlend = 10.f;        // metres over which kept ground rises into the relief round it
constexpr float kEdgeBand = 12.f;     // metres in from an edge over which the ground climbs
constexpr float kBank = 1.5f;         // metres of bank either side of the river's water
constexpr float kFootingBlend = 5.f;  // metres over which a rock in the river goes down from its footing
constexpr int kWaves = 3;
// The steepest the land may be, rise over run: 27 degrees, well inside what the body (45) and the agents (45)
// walk, so that nothing the relief makes is a wall.
constexpr float kMaxGradient = 0.5f;
constexpr int kCover = 14;           // bushes and boulders a level's ground of 80 m across carries
constexpr float kCoverGap = 4.f;     // metres between pieces of cover, and from the edges
constexpr float kCoverClear = 1.5f;  // metres kept between cover and the ground kept flat

// Ground kept flat: within `radius` of the stretch from a to b (a point when they are the same).
struct Keep {
    Vec2 a, b;
    float radius;
};

Vec2 flat(const Vec3& p) {
    return {p.x, p.z};
}

float distanceToSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

float smoothstep(float lo, float hi, float x) {
    const float t = std::clamp((x - lo) / (hi - lo), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

// A sine from additions and multiplications alone (to within 4e-6): the relief is the same to the last bit
// in every build, native or WebAssembly, whose maths libraries may round a sine differently, so that the
// navigation meshes baked with the game fit the ground every build makes.
float steadySine(float x) {
    constexpr float kTwoPi = 2.f * kPi;
    x -= kTwoPi * std::floor(x / kTwoPi + 0.5f);  // into [-pi, pi]
    if (x > 0.5f * kPi) x = kPi - x;              // into [-pi / 2, pi / 2], where the series converges fast
    if (x < -0.5f * kPi) x = -kPi - x;
    const float x2 = x * x;
    return x *
           (1.f - x2 / 6.f * (1.f - x2 / 20.f * (1.f - x2 / 42.f * (1.f - x2 / 72.f * (1.f - x2 / 110.f)))));
}

float halfDiagonal(const Vec3& size) {
    return 0.5f * std::sqrt(size.x * size.x + size.z * size.z);
}

// A fixed sequence of numbers in [0, 1) from the level's name: each level's hills lie the same on every run
// and every seed, and apart from the other levels'.
class Sequence {
  public:
    explicit Sequence(const std::string& name) { seed(name); }
    void seed(const std::string& name) {
        for (const char c : name)
            state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    float next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<float>(state_ >> 40) / static_cast<float>(1ULL << 24);
    }
    float range(float lo, float hi) { return lo + (hi - lo) * next(); }

  private:
    std::uint64_t state_ = 1469598103934665603ULL;
};

std::vector<Keep> keptGround(const LevelSpec& level) {
    std::vector<Keep> keep;
    const auto point = [&](const Vec3& p, float r) { keep.push_back({flat(p), flat(p), r}); };
    const auto way = [&](const Vec3& a, const Vec3& b, float r) { keep.push_back({flat(a), flat(b), r}); };
    point(level.start, 4.f);
    const Vec3 zone = level.failZone.position;
    point(zone, halfDiagonal(level.failZone.size) + 2.f);
    for (const PreySpot& prey : level.prey) {
        point(prey.position, 4.f);
        way(level.start, prey.position, 2.5f);  // the player's sight of it and the walk to it
        if (prey.fleeSpeed > 0.f) way(prey.position, zone, 3.f);
    }
    for (const Obstacle& o : level.obstacles)
        point(o.position, halfDiagonal(o.size) + 1.5f);
    // The walkers go from any mark to any other.
    for (std::size_t i = 0; i < level.waypoints.size(); ++i) {
        point(level.waypoints[i], 3.f);
        for (std::size_t j = i + 1; j < level.waypoints.size(); ++j)
            way(level.waypoints[i], level.waypoints[j], 3.f);
    }
    for (const AnimalSpot& a : level.wildlife) {
        point(a.position, 4.f + a.grazeRange);
        for (const Vec3& w : level.waypoints)
            way(a.position, w, 3.f);
    }
    if (level.pasture.range > 0.f) point(level.pasture.centre, level.pasture.range + 3.f);
    for (const NpcSpot& n : level.people) {
        point(n.position, 4.f);
        Vec3 from = n.position;
        for (const Vec3& r : n.route) {
            way(from, r, 3.f);
            from = r;
        }
    }
    for (const CampSpot& c : level.camps)
        point(c.position, 5.f);
    for (const MoveSpot& m : level.moves) {
        point(m.zone.position, halfDiagonal(m.zone.size) + 2.f);
        way(m.zone.position, m.destination, 3.f);
    }
    return keep;
}

// 0 on kept ground, rising to 1 over `blend` metres past its edge.
float keptWeight(const std::vector<Keep>& keep, Vec2 p, float blend) {
    float w = 1.f;
    for (const Keep& k : keep)
        w = std::min(w, smoothstep(k.radius, k.radius + blend, distanceToSegment(p, k.a, k.b)));
    return w;
}

// The kept ground in square buckets, each listing what reaches into it (with the blend round it): a ground
// with a crowd on it (the stress level's hundreds of NPCs) asks each sample about a few, not all of them.
class KeptGrid {
  public:
    KeptGrid(const std::vector<Keep>& keep, Vec2 half, float blend) : half_(half), blend_(blend) {
        across_ = std::max(1, static_cast<int>(std::ceil(2.f * half.x / kBucket)));
        down_ = std::max(1, static_cast<int>(std::ceil(2.f * half.y / kBucket)));
        buckets_.resize(static_cast<std::size_t>(across_ * down_));
        for (const Keep& k : keep) {
            const float reach = k.radius + blend;
            const int x0 = column(std::min(k.a.x, k.b.x) - reach),
                      x1 = column(std::max(k.a.x, k.b.x) + reach);
            const int z0 = row(std::min(k.a.y, k.b.y) - reach), z1 = row(std::max(k.a.y, k.b.y) + reach);
            for (int z = z0; z <= z1; ++z)
                for (int x = x0; x <= x1; ++x)
                    buckets_[static_cast<std::size_t>(z * across_ + x)].push_back(k);
        }
    }
    float weight(Vec2 p) const {
        return keptWeight(buckets_[static_cast<std::size_t>(row(p.y) * across_ + column(p.x))], p, blend_);
    }

  private:
    static constexpr float kBucket = 16.f;  // metres
    int column(float x) const {
        return std::clamp(static_cast<int>((x + half_.x) / kBucket), 0, across_ - 1);
    }
    int row(float z) const { return std::clamp(static_cast<int>((z + half_.y) / kBucket), 0, down_ - 1); }
    Vec2 half_;
    float blend_;
    int across_ = 1, down_ = 1;
    std::vector<std::vector<Keep>> buckets_;
};

float distanceToCourse(const RiverSpec& river, Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < river.course.size(); ++i)
        best = std::min(best, distanceToSegment(p, river.course[i - 1], river.course[i]));
    return best;
}

}  // namespace

std::shared_ptr<const HeightField> reliefOf(const LevelSpec& level) {
    auto field = std::make_shared<HeightField>();
    field->spacing = kReliefSpacing;
    field->columns = std::max(2, static_cast<int>(std::ceil(level.groundSize.x / kReliefSpacing)) + 1);
    field->rows = std::max(2, static_cast<int>(std::ceil(level.groundSize.y / kReliefSpacing)) + 1);
    field->heights.assign(static_cast<std::size_t>(field->columns) * static_cast<std::size_t>(field->rows),
                          0.f);
    const ReliefSpec& relief = level.relief;
    struct Wave {
        Vec2 direction;
        float frequency, phase, weight;
    };
    Sequence sequence(level.name);
    Wave waves[kWaves];
    for (int k = 0; k < kWaves; ++k) {
        const float angle = 2.f * kPi * sequence.next();
        // Each wave shorter and lower than the one before, so that the hills are not in rows.
        const float length = std::max(4.f, relief.wavelength) / (1.f + 0.7f * static_cast<float>(k));
        waves[k] = {{steadySine(angle + 0.5f * kPi), steadySine(angle)},
                    2.f * kPi / length,
                    2.f * kPi * sequence.next(),
                    1.f / (1.f + static_cast<float>(k))};
    }
    constexpr float kWeights = 1.f + 0.5f + 1.f / 3.f;
    const Vec2 half = level.groundSize * 0.5f;
    // The river's banks are kept flat too, so that its bed is cut into level ground, never into a hill or the
    // rise at an edge.
    std::vector<Keep> kept = keptGround(level);
    for (std::size_t i = 1; i < level.river.course.size(); ++i)
        kept.push_back(
            {level.river.course[i - 1], level.river.course[i], 0.5f * level.river.width + kBank + 1.f});
    const KeptGrid keep(kept, half, kBlend);
    const bool river = level.river.course.size() >= 2;
    const float riverHalf = level.river.width * 0.5f;
    std::vector<Keep> footings;  // what stands in the river keeps its footing above the water
    for (const Obstacle& o : level.obstacles)
        if (river && distanceToCourse(level.river, flat(o.position)) < riverHalf + 1.f)
            footings.push_back({flat(o.position), flat(o.position), halfDiagonal(o.size) + 0.5f});
    for (int j = 0; j < field->rows; ++j) {
        for (int i = 0; i < field->columns; ++i) {
            const Vec3 at = field->point(i, j);
            const Vec2 p{at.x, at.z};
            float rolling = 0.f;
            for (const Wave& w : waves)
                rolling += w.weight * steadySine(glm::dot(w.direction, p) * w.frequency + w.phase);
            const float inward = std::min(half.x - std::abs(p.x), half.y - std::abs(p.y));
            const float rise = relief.edgeRise * (1.f - smoothstep(0.f, kEdgeBand, inward));
            field->heights[static_cast<std::size_t>(j * field->columns + i)] =
                (relief.hills * rolling / kWeights + rise) * keep.weight(p);
        }
    }
    // Where hills, the rise and the ground kept flat meet, the land may come out too steep: all of it is
    // lowered until its steepest stretch is walkable.
    float steepest = 0.f;
    for (int j = 0; j < field->rows; ++j) {
        for (int i = 0; i < field->columns; ++i) {
            if (i + 1 < field->columns)
                steepest = std::max(steepest, std::abs(field->at(i + 1, j) - field->at(i, j)));
            if (j + 1 < field->rows)
                steepest = std::max(steepest, std::abs(field->at(i, j + 1) - field->at(i, j)));
        }
    }
    const float lower = std::min(1.f, kMaxGradient * field->spacing / std::max(steepest, 1e-6f));
    for (int j = 0; j < field->rows; ++j) {
        for (int i = 0; i < field->columns; ++i) {
            float& h = field->heights[static_cast<std::size_t>(j * field->columns + i)];
            h *= lower;
            if (!river) continue;
            const Vec3 at = field->point(i, j);
            const Vec2 p{at.x, at.z};
            const float bed =
                1.f - smoothstep(0.4f * riverHalf, riverHalf + kBank, distanceToCourse(level.river, p));
            h = glm::mix(h, -relief.riverDepth, bed * keptWeight(footings, p, kFootingBlend));
        }
    }
    return field;
}

std::vector<Obstacle> coverOf(const LevelSpec& level, const HeightField& ground) {
    std::vector<Obstacle> cover;
    if (!level.relief.cover) return cover;
    std::vector<Keep> keep = keptGround(level);
    // Nor anywhere between the player's start and a bolting prey's run: the player's sight of all of it.
    for (const PreySpot& prey : level.prey) {
        if (prey.fleeSpeed <= 0.f) continue;
        for (int k = 0; k <= 8; ++k) {
            const Vec3 along = glm::mix(prey.position, level.failZone.position, static_cast<float>(k) / 8.f);
            keep.push_back({flat(level.start), flat(along), 3.f});
        }
    }
    Sequence sequence(level.name + " cover");
    const Vec2 half = level.groundSize * 0.5f - Vec2{kCoverGap};
    const float riverClear = level.river.width * 0.5f + kBank + 1.f;
    const int wanted =
        static_cast<int>(std::round(kCover * level.groundSize.x * level.groundSize.y / 6400.f));
    int bushes = 0, grass = 0;
    // A fixed number of tries, so that a crowded level simply gets less cover.
    for (int attempt = 0; attempt < 8 * wanted && static_cast<int>(cover.size()) < wanted; ++attempt) {
        const Vec2 p{sequence.range(-half.x, half.x), sequence.range(-half.y, half.y)};
        const bool bush = sequence.next() < 0.6f;
        // Bushes as tall as a standing deer's back; tall grass waist high, wide, low enough to shoot over
        // standing and to hide in crouching.
        const Vec3 size =
            bush ? Vec3{sequence.range(1.4f, 2.4f), sequence.range(1.1f, 1.6f), sequence.range(1.2f, 2.f)}
                 : Vec3{sequence.range(3.f, 5.f), sequence.range(0.8f, 1.f), sequence.range(2.f, 3.f)};
        const float reach = halfDiagonal(size);
        bool clear = true;
        for (const Keep& k : keep)
            clear = clear && distanceToSegment(p, k.a, k.b) > k.radius + kCoverClear + reach;
        if (level.river.course.size() >= 2)
            clear = clear && distanceToCourse(level.river, p) > riverClear + reach;
        for (const Obstacle& o : cover)
            clear = clear && glm::length(flat(o.position) - p) > kCoverGap + reach;
        if (!clear) continue;
        // At the lowest ground under its foot, so that no side of it stands clear of a slope.
        float low = ground.heightAt(p.x, p.y);
        for (const float dx : {-0.5f, 0.5f})
            for (const float dz : {-0.5f, 0.5f})
                low = std::min(low, ground.heightAt(p.x + dx * size.x, p.y + dz * size.z));
        const std::string name =
            bush ? "Bush " + std::to_string(++bushes) : "Tall Grass " + std::to_string(++grass);
        cover.push_back({name, Vec3{p.x, low, p.y}, size});
    }
    return cover;
}

}  // namespace hunt::content
