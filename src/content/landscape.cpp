#include "content/landscape.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "content/looks.h"
#include "content/relief.h"

namespace hunt::content {

namespace {

constexpr float kEdgeThickness = 2.f;  // metres
// Metres: more than twice the body's jump (about 1.27 m), from flat ground or from anything near an edge.
constexpr float kEdgeHeight = 3.5f;

// Where a point of the level's frame is from the nearest reach of the river's middle line, in metres.
float distanceToCourse(const RiverSpec& river, Vec2 p) {
    float best = std::numeric_limits<float>::infinity();
    for (std::size_t i = 1; i < river.course.size(); ++i) {
        const Vec2 a = river.course[i - 1];
        const Vec2 ab = river.course[i] - a;
        const float len2 = glm::dot(ab, ab);
        const float t = len2 > 0.f ? std::clamp(glm::dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
        best = std::min(best, glm::length(p - (a + ab * t)));
    }
    return best;
}

// "(x, y, z)" to the centimetre, as the script listings print points.
std::string point(const Vec3& p) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", p.x, p.y, p.z);
    return buf;
}

// A wall along one edge, just outside the ground, too high to climb or jump. It stays out of the navigation
// bake: the mesh already ends at the ground's edge, and the level's mesh is the one its content was tuned on.
void edge(Builder& b, Transform* root, const char* name, Vec3 centre, Vec3 size, const LevelSpec& level) {
    GameObject& o = b.object(name, root, centre);
    Collider& c = o.addComponent<Collider>();
    c.size = size;
    c.center = Vec3{0.f, size.y * 0.5f, 0.f};
    c.navArea = Collider::NavArea::None;
    looks::edge(o, level, size);
}

void buildEdges(Builder& b, Transform* root, const LevelSpec& level) {
    const float hx = level.groundSize.x * 0.5f;
    const float hz = level.groundSize.y * 0.5f;
    const float t = kEdgeThickness;
    // As high over the top of the rise before it as over flat ground.
    const float h = kEdgeHeight + level.relief.edgeRise;
    edge(b, root, "Edge North", {0.f, 0.f, hz + t * 0.5f}, {level.groundSize.x + 2.f * t, h, t}, level);
    edge(b, root, "Edge South", {0.f, 0.f, -hz - t * 0.5f}, {level.groundSize.x + 2.f * t, h, t}, level);
    edge(b, root, "Edge East", {hx + t * 0.5f, 0.f, 0.f}, {t, h, level.groundSize.y}, level);
    edge(b, root, "Edge West", {-hx - t * 0.5f, 0.f, 0.f}, {t, h, level.groundSize.y}, level);
}

// The land beyond the edges, drawn only: a plain to the fog and a ring of hills on the horizon. Their places
// come from a fixed sequence, never from the game's random numbers, which the level's creatures draw on.
void buildFarLand(Builder& b, Transform* root, const LevelSpec& level) {
    // Under the deepest of the level's own ground (the river's bed), which it would otherwise cover.
    GameObject& plain = b.object("Far Land", root, Vec3{0.f, -level.relief.riverDepth - 0.2f, 0.f});
    looks::farLand(plain, level, Vec3{900.f, 0.4f, 900.f});
    constexpr int kHills = 18;
    for (int i = 0; i < kHills; ++i) {
        const float k = static_cast<float>(i);
        const float angle = k * (360.f / kHills) + 7.f * std::sin(k * 2.3f);
        const float distance = 170.f + 60.f * (0.5f + 0.5f * std::sin(k * 1.7f + 0.4f));
        const float rad = glm::radians(angle);
        const Vec3 at{distance * std::sin(rad), -2.f, distance * std::cos(rad)};
        const float width = 70.f + 40.f * (0.5f + 0.5f * std::sin(k * 3.1f));
        const float height = 14.f + 16.f * (0.5f + 0.5f * std::cos(k * 2.7f));
        GameObject& hill = b.object("Hill " + std::to_string(i + 1), root, at, angle);
        looks::hill(hill, level, Vec3{width, height, width * 0.6f});
    }
}

// The river as reaches of water, each a drawn strip along its part of the middle line, and the water's
// hold on a wading body on the level's root.
void buildRiver(Builder& b, GameObject& root, const LevelSpec& level) {
    const RiverSpec& river = level.river;
    if (river.course.size() < 2) return;
    GameObject& water = b.object("River", &root.transform());
    water.addComponent<ShallowWater>().river = river;
    for (std::size_t i = 1; i < river.course.size(); ++i) {
        const Vec2 a = river.course[i - 1];
        const Vec2 d = river.course[i] - a;
        const Vec2 mid = a + d * 0.5f;
        // Each reach a little longer than its part of the line, so that the bends close.
        // The water in its bed, a little wider than the stretch that is waded, so that its sides meet the
        // banks.
        GameObject& reach = b.object("River Reach " + std::to_string(i), &water.transform(),
                                     Vec3{mid.x, kWaterLevel, mid.y}, yawOf(Vec3{d.x, 0.f, d.y}));
        looks::water(reach, Vec3{river.width + 1.5f, 0.04f, glm::length(d) + river.width * 0.5f});
    }
}

}  // namespace

void LevelBounds::update() {
    if (!player_) {
        GameObject* p = engine().findWithTag("Player");
        if (!p) return;
        player_ = Ref<GameObject>(p);
    }
    Transform& body = player_->transform();
    const Vec3 origin = transform().position();
    const Vec3 feet = body.position();
    if (feet.y >= origin.y + floorY - fallDepth) return;
    // Straight above where it fell, kept over the ground, and the walkable point nearest that.
    Vec3 over{origin.x + std::clamp(feet.x - origin.x, -halfSize.x, halfSize.x), origin.y + floorY,
              origin.z + std::clamp(feet.z - origin.z, -halfSize.y, halfSize.y)};
    // On the relief there: the nearest walkable point to a point in the air over a rise is down its slope.
    if (ground) over.y += ground->heightAt(over.x - origin.x, over.z - origin.z);
    Vec3 target = startPoint ? startPoint->transform().position() : over;
    if (const auto hit = engine().navigation().samplePosition(over, searchRadius)) target = hit->position;
    body.setPosition(target);
    if (PlayerMotor* motor = player_->getComponent<PlayerMotor>()) motor->Teleport(target.x, target.z);
    Log::warning("Player fell out of the world at " + point(feet) + ": put back on the ground at " +
                 point(body.position()));
}

bool ShallowWater::contains(Vec2 levelPoint) const {
    return distanceToCourse(river, levelPoint) <= river.width * 0.5f;
}

void ShallowWater::update() {
    if (!motor_) {
        GameObject* p = engine().findWithTag("Player");
        PlayerMotor* m = p ? p->getComponent<PlayerMotor>() : nullptr;
        if (!m) return;
        motor_ = Ref<PlayerMotor>(m);
    }
    const Vec3 local = motor_->transform().position() - transform().position();
    // Only feet at the water's level wade: a body on a rock or in the air over it keeps its stride.
    const bool wading = local.y < 0.5f && contains(Vec2{local.x, local.z});
    motor_->groundSpeedFactor = wading ? wadeSpeedFactor : 1.f;
}

void ShallowWater::onDisable() {
    if (motor_) motor_->groundSpeedFactor = 1.f;
}

void buildLandscape(Builder& b, GameObject& root, const LevelSpec& level, GameObject& startPoint,
                    std::shared_ptr<const HeightField> ground) {
    Transform* r = &root.transform();
    buildEdges(b, r, level);
    buildFarLand(b, r, level);
    buildRiver(b, root, level);
    LevelBounds& bounds = root.addComponent<LevelBounds>();
    bounds.halfSize = level.groundSize * 0.5f;
    bounds.startPoint = Ref<GameObject>(startPoint);
    bounds.ground = std::move(ground);
}

}  // namespace hunt::content
