#include "ads/ads_facade.h"

#include "ads/ads_controller.h"

namespace hunt {

namespace {
AdsFacade* g_standIn = nullptr;
}

AdsFacade* adsFacade() {
    if (g_standIn) return g_standIn;
    return AdsController::Instance.get();
}

void setAdsFacade(AdsFacade* facade) {
    g_standIn = facade;
}

}  // namespace hunt
