/*
 * Keeps axis values in one process-wide map from name to number, shared by reading, writing and
 * clearing.
 */
#include <map>
#include <string>

#include "platform/touch.h"

namespace hunt {

namespace {

// Built on first call, so it is ready even during static initialisation; std::less<> lets find
// take a string_view without building a string.
std::map<std::string, float, std::less<>>& axes() {
    static std::map<std::string, float, std::less<>> values;
    return values;
}

}  // namespace

float TouchAxes::GetAxis(std::string_view name) {
    const auto& values = axes();
    const auto it = values.find(name);
    return it == values.end() ? 0.f : it->second;
}

void TouchAxes::SetAxis(std::string_view name, float value) {
    auto& values = axes();
    if (const auto it = values.find(name); it != values.end()) {
        it->second = value;
        return;
    }
    values.emplace(std::string(name), value);
}

void TouchAxes::ResetAll() {
    axes().clear();
}

}  // namespace hunt
