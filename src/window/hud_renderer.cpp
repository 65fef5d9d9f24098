// The kit's HUD, drawn over the game by the UI renderer from what KitHud worked out for this frame: the
// window shows exactly what the `hud` listing says.
//
// Screen pieces sit clear of the level's own HUD (the prey counter and the target picture top left, pause
// top right, the top banner, switch weapon bottom right, the tip bottom middle): health under the target
// picture, rounds above the switch-weapon button. World pieces (muzzle flashes, the marks shots leave,
// arrows) are projected through the main camera as the scene renderer sees it, and left out where the level
// hides them from the eye.

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/kit.h"
#include "window/ui_renderer.h"

namespace hunt::window {

namespace {

constexpr Color kShade{0.f, 0.f, 0.f, 0.55f};
constexpr Color kWhite{1.f, 1.f, 1.f, 0.95f};
constexpr Color kAmber{1.f, 0.78f, 0.25f, 1.f};
constexpr Color kRed{0.95f, 0.12f, 0.1f, 1.f};
constexpr Color kFlash{1.f, 0.7f, 0.2f, 1.f};
constexpr float kMarkRange = 120.f;  // metres: marks farther than this are too small to show

Color faded(Color c, float alpha) {
    c.a *= std::clamp(alpha, 0.f, 1.f);
    return c;
}

// The main camera's view and projection, as the scene renderer draws the world.
struct Projector {
    glm::mat4 viewProj{1.f};
    Vec3 eye{0.f};
    Vec2 canvas{0.f};
    bool ok = false;

    Projector(const Camera* camera, Vec2 pixels, Vec2 canvasSize) : canvas(canvasSize) {
        if (!camera || pixels.y <= 0.f) return;
        const Transform& t = camera->transform();
        eye = t.position();
        const glm::mat4 pose = glm::translate(glm::mat4(1.f), eye) * glm::mat4_cast(t.rotation());
        const glm::mat4 projection =
            glm::perspectiveLH_NO(glm::radians(camera->fieldOfView), pixels.x / pixels.y,
                                  std::max(0.01f, camera->nearClipPlane), camera->farClipPlane);
        viewProj = projection * glm::inverse(pose);
        ok = true;
    }
    // Where a world point lands on the canvas; false behind the eye.
    bool toCanvas(const Vec3& p, Vec2& out) const {
        if (!ok) return false;
        const glm::vec4 c = viewProj * glm::vec4(p, 1.f);
        if (c.w <= 0.01f) return false;
        out = Vec2{(c.x / c.w * 0.5f + 0.5f) * canvas.x, (0.5f - c.y / c.w * 0.5f) * canvas.y};
        return true;
    }
    // Canvas units per metre at the point's distance.
    float scaleAt(const Vec3& p) const {
        const float d = std::max(glm::distance(eye, p), 0.1f);
        return canvas.y / d;
    }
};

// Whether the eye sees the point: nothing solid between, short of the surface it lies on.
bool inSight(Engine& engine, const Vec3& eye, const Vec3& p) {
    const Vec3 d = p - eye;
    const float length = glm::length(d);
    if (length < 0.1f) return true;
    if (length > kMarkRange) return false;
    return !engine.physics().raycast(eye, d, length - 0.05f, kShotLayers);
}

}  // namespace

void UiRenderer::line(Vec2 a, Vec2 b, float width, Color color) {
    const Vec2 d = b - a;
    const float length = glm::length(d);
    if (length <= 0.f) return;
    const Vec2 n = Vec2{-d.y, d.x} / length * (width * 0.5f);
    triangle(a + n, b + n, b - n, color);
    triangle(a + n, b - n, a - n, color);
}

void UiRenderer::drawHud(Engine& engine, KitHud& hud, bool thirdPerson) {
    hud.refresh();
    if (!hud.active) return;
    const float now = hud.now();
    const Vec2 c{canvas_.x * 0.5f, canvas_.y * 0.5f};
    const Camera* camera = Camera::main(engine);
    const Projector project(camera, pixels_, canvas_);
    const Vec3 eye = project.eye;
    const bool scoped = !thirdPerson && hud.sight == KitHud::Sight::Scope;

    // The world's pieces first, under the sights and the panels.
    const WeaponInventory* inventory = engine.findObjectOfType<WeaponInventory>();
    for (const Impact& i : inventory ? inventory->impacts : std::vector<Impact>{}) {
        Vec2 at;
        if (!project.toCanvas(i.point, at) || !inSight(engine, eye, i.point)) continue;
        const float r = std::clamp(0.06f * project.scaleAt(i.point), 2.f, 14.f);
        rect({at.x - r, at.y - r * 0.6f, 2.f * r, 1.2f * r}, Color{0.08f, 0.07f, 0.06f, 0.85f});
        if (now - i.time < 0.3f) frame({at.x - 2.f * r, at.y - 1.4f * r, 4.f * r, 2.8f * r}, 2.f, kFlash);
    }
    for (const KitHud::WorldMark& m : hud.worldMarks) {
        Vec2 at;
        if (!project.toCanvas(m.point, at) || !inSight(engine, eye, m.point)) continue;
        const float r = std::clamp(0.06f * project.scaleAt(m.point), 2.f, 14.f);
        rect({at.x - r, at.y - r * 0.6f, 2.f * r, 1.2f * r}, Color{0.08f, 0.07f, 0.06f, 0.85f});
    }
    for (const ArrowFlight* a : engine.findObjectsOfType<ArrowFlight>()) {
        const Transform& t = a->transform();
        const Vec3 tip = t.position();
        const Vec3 nock = tip - t.forward() * a->length;
        Vec2 from, to;
        if (!project.toCanvas(nock, from) || !project.toCanvas(tip, to)) continue;
        if (a->state == ArrowFlight::State::Flying ? !inSight(engine, eye, tip) : !inSight(engine, eye, nock))
            continue;
        const float width = std::clamp(0.012f * project.scaleAt(tip), 1.5f, 8.f);
        line(from, to, width + 2.f, kShade);
        line(from, to, width, Color{0.55f, 0.4f, 0.22f, 1.f});
        // The fletching, bright and never smaller than a few units: an arrow seen from behind is a point.
        const float fletch = std::clamp(0.05f * project.scaleAt(nock), 5.f, 16.f);
        rect({from.x - fletch - 1.5f, from.y - fletch - 1.5f, 2.f * fletch + 3.f, 2.f * fletch + 3.f},
             kWhite);
        rect({from.x - fletch, from.y - fletch, 2.f * fletch, 2.f * fletch}, Color{0.9f, 0.15f, 0.12f, 1.f});
    }
    for (const KitHud::MuzzleFlash& f : hud.muzzleFlashes) {
        if (f.player && (thirdPerson || scoped)) continue;
        Vec2 at;
        if (!project.toCanvas(f.position, at)) continue;
        if (!f.player && !inSight(engine, eye, f.position)) continue;
        const float fade = 1.f - KitHud::age(f.time, hud.muzzleFlashSeconds, now);
        const float r = f.player ? 70.f : std::clamp(0.35f * project.scaleAt(f.position), 10.f, 80.f);
        for (int k = 0; k < 4; ++k) {
            const float a = glm::radians(45.f * static_cast<float>(k) + 22.5f);
            const Vec2 d{std::cos(a) * r, std::sin(a) * r};
            line(at - d, at + d, r * 0.22f, faded(kFlash, fade));
        }
        rect({at.x - r * 0.3f, at.y - r * 0.3f, r * 0.6f, r * 0.6f},
             faded(Color{1.f, 1.f, 0.85f, 1.f}, fade));
    }

    // The sights.
    if (scoped) {
        // The scope's picture: a round field, the rest dark, a reticle of fine cross hairs with heavy posts.
        const float radius = canvas_.y * 0.46f;
        const float outer = glm::length(canvas_);
        const Color black{0.f, 0.f, 0.f, 1.f};
        constexpr int kSegments = 48;
        for (int k = 0; k < kSegments; ++k) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(k) / kSegments;
            const float a1 = glm::two_pi<float>() * static_cast<float>(k + 1) / kSegments;
            const Vec2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
            triangle(c + d0 * radius, c + d0 * outer, c + d1 * outer, black);
            triangle(c + d0 * radius, c + d1 * outer, c + d1 * radius, black);
            // The lens's dark rim.
            triangle(c + d0 * (radius * 0.94f), c + d0 * radius, c + d1 * radius, faded(black, 0.5f));
            triangle(c + d0 * (radius * 0.94f), c + d1 * radius, c + d1 * (radius * 0.94f),
                     faded(black, 0.5f));
        }
        line({c.x - radius, c.y}, {c.x + radius, c.y}, 2.f, black);
        line({c.x, c.y - radius}, {c.x, c.y + radius}, 2.f, black);
        const float post = radius * 0.55f;
        rect({c.x - radius, c.y - 5.f, radius - post, 10.f}, black);
        rect({c.x + post, c.y - 5.f, radius - post, 10.f}, black);
        rect({c.x - 5.f, c.y + post, 10.f, radius - post}, black);
        rect({c.x - 3.f, c.y - 3.f, 6.f, 6.f}, Color{0.85f, 0.1f, 0.08f, 1.f});
    } else if (!thirdPerson && hud.sight == KitHud::Sight::BowSight) {
        // The bow's sight: a ring round a bright pin, and the drawn arrow's shaft rising from below to just
        // under it; the middle stays clear.
        const float ring = 46.f;
        constexpr int kSegments = 32;
        for (int k = 0; k < kSegments; ++k) {
            const float a0 = glm::two_pi<float>() * static_cast<float>(k) / kSegments;
            const float a1 = glm::two_pi<float>() * static_cast<float>(k + 1) / kSegments;
            line(c + Vec2{std::cos(a0), std::sin(a0)} * ring, c + Vec2{std::cos(a1), std::sin(a1)} * ring,
                 7.f, kShade);
            line(c + Vec2{std::cos(a0), std::sin(a0)} * ring, c + Vec2{std::cos(a1), std::sin(a1)} * ring,
                 3.f, kWhite);
        }
        rect({c.x - 6.f, c.y - 6.f, 12.f, 12.f}, kShade);
        rect({c.x - 4.f, c.y - 4.f, 8.f, 8.f}, Color{0.3f, 1.f, 0.35f, 1.f});
        if (hud.arrowDrawn) {
            const Vec2 tip{c.x - 12.f, c.y + ring + 30.f};
            const Vec2 nock{c.x + canvas_.x * 0.08f, canvas_.y + 20.f};
            line(nock, tip, 16.f, kShade);
            line(nock, tip, 10.f, Color{0.55f, 0.4f, 0.22f, 1.f});
            const Vec2 d = glm::normalize(tip - nock);
            const Vec2 n{-d.y, d.x};
            triangle(tip + d * 34.f, tip + n * 14.f, tip - n * 14.f, Color{0.72f, 0.74f, 0.78f, 1.f});
        }
    } else if (!thirdPerson) {
        drawCrosshair(hud.aimAmount > 0.5f);
    }

    // Hit and kill markers round the middle: white ticks for a hit, longer red ones for a kill.
    if (hud.markerLive()) {
        const bool kill = hud.marker == KitHud::MarkerKind::Kill;
        const float fade =
            1.f - KitHud::age(hud.markerTime, kill ? hud.killMarkerSeconds : hud.markerSeconds, now);
        const float inner = kill ? 16.f : 14.f;
        const float outer = kill ? 46.f : 32.f;
        for (const Vec2 d : {Vec2{1.f, 1.f}, Vec2{-1.f, 1.f}, Vec2{1.f, -1.f}, Vec2{-1.f, -1.f}}) {
            const Vec2 u = d * 0.70710678f;
            line(c + u * inner, c + u * outer, kill ? 10.f : 7.f, faded(kShade, fade));
            line(c + u * inner, c + u * outer, kill ? 6.f : 4.f, faded(kill ? kRed : kWhite, fade));
        }
    }

    // A red glow along the edge the hit came from, fading out.
    for (const KitHud::HitFlash& f : hud.hitFlashes) {
        const float fade = 1.f - KitHud::age(f.time, hud.hitFlashSeconds, now);
        const float b = glm::radians(f.bearingDeg);
        // Ahead is the top edge, to the right the right edge; an unknown attacker glows all round.
        const float right = f.known ? std::max(std::sin(b), 0.f) : 0.5f;
        const float left = f.known ? std::max(-std::sin(b), 0.f) : 0.5f;
        const float top = f.known ? std::max(std::cos(b), 0.f) : 0.5f;
        const float bottom = f.known ? std::max(-std::cos(b), 0.f) : 0.5f;
        constexpr int kBands = 6;
        const float depth = canvas_.x * 0.14f;
        for (int k = 0; k < kBands; ++k) {
            const float inset = depth * static_cast<float>(k) / kBands;
            const float band = depth / kBands;
            const float a = 0.9f * fade * (1.f - static_cast<float>(k) / kBands);
            rect({inset, 0.f, band, canvas_.y}, faded(kRed, a * left));
            rect({canvas_.x - inset - band, 0.f, band, canvas_.y}, faded(kRed, a * right));
            rect({0.f, inset, canvas_.x, band}, faded(kRed, a * top));
            rect({0.f, canvas_.y - inset - band, canvas_.x, band}, faded(kRed, a * bottom));
        }
    }

    // Health: a bar under the target picture, red once low.
    {
        const UiRect bar{40.f, 180.f, 360.f, 30.f};
        const float share = hud.maxHealth > 0.f ? std::clamp(hud.health / hud.maxHealth, 0.f, 1.f) : 0.f;
        rect({bar.x - 4.f, bar.y - 4.f, bar.width + 8.f, bar.height + 8.f}, kShade);
        rect(bar, Color{0.2f, 0.2f, 0.2f, 0.8f});
        const Color fill = share > 0.3f ? Color{0.35f, 0.85f, 0.4f, 1.f} : kRed;
        rect({bar.x, bar.y, bar.width * share, bar.height}, fill);
        label(bar, std::to_string(static_cast<int>(std::ceil(hud.health))), 24.f, kWhite, FontFace::Bold);
    }

    // Rounds and readiness, above the switch-weapon button.
    if (!hud.weaponName.empty()) {
        const UiRect box{canvas_.x - 40.f - 360.f, canvas_.y - 40.f - 84.f - 24.f - 150.f, 360.f, 150.f};
        rect(box, kShade);
        label({box.x, box.y + 6.f, box.width * 0.55f, 84.f}, std::to_string(hud.ammo), 76.f, kWhite,
              FontFace::Bold);
        label({box.x + box.width * 0.5f, box.y + 20.f, box.width * 0.5f, 60.f},
              "/ " + std::to_string(hud.spare), 44.f, Color{0.85f, 0.85f, 0.85f, 1.f});
        std::string state;
        using R = KitHud::Readiness;
        switch (hud.readiness) {
            case R::Ready: state = hud.weaponName; break;
            case R::Raising: state = hud.arrows ? "DRAWING" : "RAISING"; break;
            case R::Reloading: state = hud.arrows ? "NOCKING" : "RELOADING"; break;
            case R::BetweenShots: state = hud.arrows ? hud.weaponName : "BOLT"; break;
            case R::Empty: state = "EMPTY"; break;
            case R::None: state = hud.weaponName; break;
        }
        const bool busy = hud.readiness != R::Ready && hud.readiness != R::None;
        label({box.x, box.y + 92.f, box.width, 40.f}, state, 30.f, busy ? kAmber : kWhite, FontFace::Bold);
        // The reload's progress under the words.
        if (hud.readiness == R::Reloading) {
            const WeaponHandler* w = inventory ? inventory->CurrentWeaponHandler.get() : nullptr;
            const float total = w && w->reloadTime > 0.f ? w->reloadTime : 1.f;
            const float done = std::clamp(1.f - hud.readySeconds / total, 0.f, 1.f);
            rect({box.x + 20.f, box.y + box.height - 14.f, (box.width - 40.f) * done, 8.f}, kAmber);
        }
    }

    // The NPC the use control reaches.
    if (!hud.useTarget.empty())
        label({c.x - 300.f, c.y + 90.f, 600.f, 44.f}, "E  Use " + hud.useTarget, 30.f, kWhite,
              FontFace::Bold);
}

}  // namespace hunt::window
