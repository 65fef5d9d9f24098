#pragma once
// Raises onCashChanged whenever the cash total in the store changes while its object is active, so that a
// screen can refresh what it shows whichever reward paid: the win panel's doubling and its in-level cash
// reward arrive later, from an ad, through callbacks that know nothing of the screen's texts.

#include "level/progress.h"
#include "platform/engine.h"

namespace hunt::content {

class CashWatch : public Component {
  public:
    SceneEvent<> onCashChanged;

  protected:
    void onEnable() override { seen_ = cash(); }
    void update() override {
        const int now = cash();
        if (now == seen_) return;
        seen_ = now;
        onCashChanged.invoke();
    }

  private:
    int cash() const { return progress::totalCash(engine().prefs()); }
    int seen_ = 0;
};

}  // namespace hunt::content
