/*
 * Registers four script commands that print the game's inner state and change none of it. Each
 * handler reads the engine, the stored preferences or the current analytics service at the moment
 * its script line runs, and prints its findings through the runner under the command's own name.
 * What is absent is printed too, as "none", "unset" or the like, and the handler still returns
 * nullopt. The small helpers above the registration turn colours, enum values, step numbers and
 * active flags into the words of those lines.
 */
#include "app/backstage_commands.h"

#include <cstdio>
#include <string>

#include "app/listing_format.h"
#include "menus/graphic_settings_controller.h"
#include "platform/analytics/simulated_analytics.h"

namespace hunt::app {

namespace {

std::string colour(const Color& c) {
    return "(" + fixed(c.r, 2) + ", " + fixed(c.g, 2) + ", " + fixed(c.b, 2) + ", " + fixed(c.a, 2) + ")";
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point here
// when one is added; a value outside the enum falls through to "?".
const char* shadowsName(ShadowQuality q) {
    switch (q) {
        case ShadowQuality::Disable: return "off";
        case ShadowQuality::HardOnly: return "hard only";
        case ShadowQuality::All: return "all";
    }
    return "?";
}

// The step comes from the preferences store, which can hold any integer, so a number outside 0 to
// 2 needs an answer as well: 7 gives "unknown".
const char* stepName(int step) {
    switch (step) {
        case 0: return "smooth";
        case 1: return "high";
        case 2: return "ultra";
        default: return "unknown";
    }
}

// "active", or why not: switched off itself, or under a parent that is.
std::string activity(const GameObject& o) {
    // An object that is off itself under a parent that is also off reads plain "inactive"; the
    // parent is named as the cause only when the object's own switch is on.
    if (o.activeInHierarchy()) return "active";
    return o.activeSelf() ? "inactive (a parent is off)" : "inactive";
}

}  // namespace

// The handlers keep references to the runner and the engine, so both must outlive the last command
// run.
void addBackstageCommands(ScriptRunner& runner, Engine& engine) {
    // Every live object of that name, shown or not, in creation order.
    runner.addCommand(
        "find", ScriptArg::Name, [&runner, &engine](const ScriptCommand& c) -> std::optional<std::string> {
            bool any = false;
            for (const GameObject* o : engine.allObjects()) {
                // Names are compared whole; several objects may share one, and each gets its own
                // line.
                if (o->name() != c.text) continue;
                any = true;
                const Vec3 p = o->transform().position();
                // Null for an object at the root of the scene, printed as "parent none".
                const Transform* parent = o->transform().parent();
                runner.print("find", o->name() + " at (" + fixed(p.x, 2) + ", " + fixed(p.y, 2) + ", " +
                                         fixed(p.z, 2) + "), parent " +
                                         (parent ? parent->gameObject().name() : std::string("none")) +
                                         ", tag " + (o->tag().empty() ? std::string("none") : o->tag()) +
                                         ", " + activity(*o));
            }
            if (!any) runner.print("find", c.text + " none");
            return std::nullopt;
        });
    runner.addCommand(
        "sky", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const RenderSettings& r = engine.renderSettings();
            const Material* sky = r.skybox.get();
            // Without a sky material the line still goes on to fog and ambient light, which don't
            // depend on it.
            std::string line =
                sky ? "material \"" + sky->name() + "\", rotation " + fixed(sky->getFloat("_Rotation"), 2)
                    : std::string("no material");
            line += std::string(", fog ") + (r.fog ? "on" : "off") + ", fog colour " + colour(r.fogColor) +
                    ", fog density " + number(r.fogDensity) + ", ambient colour " + colour(r.ambientLight) +
                    ", ambient intensity " + number(r.ambientIntensity);
            runner.print("sky", line);
            return std::nullopt;
        });
    runner.addCommand(
        "render", ScriptArg::None, [&runner, &engine](const ScriptCommand&) -> std::optional<std::string> {
            const PrefsStore& prefs = engine.prefs();
            const char* key = GraphicSettingsController::ShadowSettingKey;
            std::string step = "unset";
            // Asked first because getInt's fallback of 0 would pass for a stored "smooth". A
            // stored 2 prints "2 (ultra)", no key prints "unset".
            if (prefs.hasKey(key)) {
                const int value = prefs.getInt(key, 0);
                step = std::to_string(value) + " (" + stepName(value) + ")";
            }
            // Shadows are the engine's live setting while the step is the stored one, so the two
            // are read separately and can differ.
            runner.print("render", std::string("shadows ") + shadowsName(engine.quality().shadows) +
                                       ", quality step " + step);
            return std::nullopt;
        });
    runner.addCommand(
        "analytics", ScriptArg::None, [&runner](const ScriptCommand&) -> std::optional<std::string> {
            // Looked up on each run instead of captured, since this function is handed no
            // analytics service; null means there is none at present.
            const SimulatedAnalytics* a = SimulatedAnalytics::current();
            if (!a) {
                runner.print("analytics", "no analytics service");
                return std::nullopt;
            }
            runner.print("analytics", std::string("collection ") + (a->collectionEnabled() ? "on" : "off") +
                                          ", session timeout " + std::to_string(a->sessionTimeout().count()) +
                                          " s, " + std::to_string(a->events().size()) + " events accepted, " +
                                          std::to_string(a->rejectedEvents()) + " dropped");
            if (a->userProperties().empty()) runner.print("analytics", "no user property");
            for (const auto& [name, value] : a->userProperties())
                runner.print("analytics", "user property " + name + " = " + value);
            return std::nullopt;
        });
}

}  // namespace hunt::app
