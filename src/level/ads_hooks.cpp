/*
 * Keeps one global, non-owning facade pointer, null until it is set.
 */
#include "level/ads_hooks.h"

namespace hunt {

namespace {
AdsFacade* g_facade = nullptr;
}

AdsFacade* adsFacade() {
    return g_facade;
}

void setAdsFacade(AdsFacade* facade) {
    g_facade = facade;
}

}  // namespace hunt
