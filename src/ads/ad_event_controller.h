#pragma once
// Lets scene content take part in advertising without code of its own: the enabling and disabling of its
// object become scene events, and its banner operations can be bound to them (or to buttons), so that, for
// instance, the bottom-left medium rectangle follows a panel's visibility.

#include "platform/engine.h"

namespace hunt {

class AdEventController : public Component {
  public:
    SceneEvent<> whenEnabled;
    SceneEvent<> whenDisabled;

    void Show_MrectBanner_BottomLeft();
    void Hide_MrectBanner_BottomLeft();
    // The simple-banner operations only name themselves: the content that binds them decides nothing
    // about slots 0 and 1, and the top-right placement has no slot at all.
    void Show_SimpleBanner_Top() { Log::info("Show_SimpleBanner_Top"); }
    void Show_SimpleBanner_TopRight() { Log::info("Show_SimpleBanner_TopRight"); }
    void Show_SimpleBanner_TopLeft() { Log::info("Show_SimpleBanner_TopLeft"); }
    void Hide_SimpleBanner_Top() { Log::info("Hide_SimpleBanner_Top"); }
    void Hide_SimpleBanner_TopRight() { Log::info("Hide_SimpleBanner_TopRight"); }
    void Hide_SimpleBanner_TopLeft() { Log::info("Hide_SimpleBanner_TopLeft"); }

  protected:
    void onEnable() override { whenEnabled.invoke(); }
    void onDisable() override { whenDisabled.invoke(); }
};

}  // namespace hunt
