#include "app/kit_commands.h"

#include <string>

#include "platform/kit.h"

namespace hunt::app {

namespace {

constexpr const char* kNoPlayer = "there is no player in this scene";

std::optional<std::string> choose(const ScriptCommand& c, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (c.text == w) return std::nullopt;
    std::string list;
    for (const char* w : words)
        list += (list.empty() ? "" : "|") + std::string(w);
    return "'" + c.name + "' takes " + list + ", got '" + c.text + "'";
}

}  // namespace

void addKitCommands(ScriptRunner& runner, Engine& engine) {
    runner.addCommand(
        "teleport", ScriptArg::TwoNumbers, [&engine](const ScriptCommand& c) -> std::optional<std::string> {
            PlayerMotor* motor = engine.findObjectOfType<PlayerMotor>();
            if (!motor) return std::string(kNoPlayer);
            Transform& t = motor->transform();
            const Vec3 p = t.position();
            t.setPosition(Vec3{static_cast<float>(c.number), p.y, static_cast<float>(c.number2)});
            return std::nullopt;
        });
    runner.addCommand("stance", ScriptArg::Name,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          if (auto bad = choose(c, {"stand", "crouch", "prone"})) return bad;
                          PlayerMotor* motor = engine.findObjectOfType<PlayerMotor>();
                          if (!motor) return std::string(kNoPlayer);
                          motor->crouched = c.text == "crouch";
                          motor->prone = c.text == "prone";
                          return std::nullopt;
                      });
    runner.addCommand("sprint", ScriptArg::Name,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          if (auto bad = choose(c, {"on", "off"})) return bad;
                          PlayerMotor* motor = engine.findObjectOfType<PlayerMotor>();
                          if (!motor) return std::string(kNoPlayer);
                          motor->sprintActive = c.text == "on";
                          return std::nullopt;
                      });
    runner.addCommand("lean", ScriptArg::Name,
                      [&engine](const ScriptCommand& c) -> std::optional<std::string> {
                          if (auto bad = choose(c, {"left", "right", "off"})) return bad;
                          PlayerMotor* motor = engine.findObjectOfType<PlayerMotor>();
                          if (!motor) return std::string(kNoPlayer);
                          motor->leanAmt = c.text == "left" ? -1.f : c.text == "right" ? 1.f : 0.f;
                          return std::nullopt;
                      });
    runner.addCommand("fire", ScriptArg::None, [&engine](const ScriptCommand&) -> std::optional<std::string> {
        WeaponInventory* inventory = engine.findObjectOfType<WeaponInventory>();
        WeaponHandler* weapon = inventory ? inventory->CurrentWeaponHandler.get() : nullptr;
        Camera* camera = Camera::main(engine);
        PlayerVitals* vitals = engine.findObjectOfType<PlayerVitals>();
        if (!weapon || !camera || !vitals) return std::string("the player has no weapon in hand");
        const Transform& view = camera->transform();
        weapon->Fire(view.position(), view.forward(), DamageSource::player(vitals->gameObject()));
        return std::nullopt;
    });
}

}  // namespace hunt::app
