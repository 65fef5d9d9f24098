/*
 * Registers one script command that walks the engine's body animators and prints one line of pose
 * figures for each that has an appearance. The command's handler keeps references to the runner
 * and the engine, so both must outlive the registration. It only reads poses and changes nothing
 * in the scene.
 */
#include "app/pose_commands.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "content/body_animator.h"

namespace hunt::app {

namespace {

// Rounded as printed, so that a value a hair below zero does not print as "-0.0".
double shown(float v, double unit) {
    // With unit 0.01, -0.004 rounds to -0.0; that compares equal to 0.0, so plain zero is
    // returned.
    const double r = std::round(static_cast<double>(v) / unit) * unit;
    return r == 0.0 ? 0.0 : r;
}

std::string poseLine(const GameObject& o, const Appearance::Pose& p) {
    char buf[320];
    std::snprintf(
        buf, sizeof buf,
        "%s: stride %.2f rad, legs %.1f %.1f %.1f %.1f deg, swing %.2f, head down %.2f, lean %.1f deg, "
        "fall %.2f, flinch %.2f, aim %.2f, recoil %.2f",
        o.name().c_str(), shown(p.stride, 0.01), shown(p.legSwingDeg(0), 0.1), shown(p.legSwingDeg(1), 0.1),
        shown(p.legSwingDeg(2), 0.1), shown(p.legSwingDeg(3), 0.1), shown(p.swing, 0.01),
        shown(p.headDown, 0.01), shown(p.leanDeg, 0.1), shown(p.fall, 0.01), shown(p.flinch, 0.01),
        shown(p.aim, 0.01), shown(p.recoil, 0.01));
    return buf;
}

}  // namespace

void addPoseCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand(
        "poses", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            int shown = 0;
            for (const content::BodyAnimator* animator : engine.findObjectsOfType<content::BodyAnimator>()) {
                const Appearance* a = animator->getComponent<Appearance>();
                if (!a) continue;
                runner.print("pose", poseLine(animator->gameObject(), a->pose));
                ++shown;
            }
            // Animators without an Appearance are skipped uncounted, so "none" also appears when
            // animators exist but have no pose to show.
            if (shown == 0) runner.print("pose", "none");
            return std::nullopt;
        });
}

}  // namespace hunt::app
