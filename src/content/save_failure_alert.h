#pragma once
// Tells the player when the game's progress could not be saved: once, with an OK notice, as soon as the
// store reports the failure; once saving works again it is ready to tell of the next one. It sits on the
// alert canvas, which survives every scene load, so it watches the whole run.

#include "content/notices.h"
#include "platform/engine.h"

namespace hunt::content {

class SaveFailureAlert : public Component {
  public:
    static constexpr const char* kTitle = "Progress not saved";

  protected:
    void update() override {
        const PrefsStore& prefs = engine().prefs();
        const bool failed = prefs.saveFailed();
        if (failed && !told_)
            showOkNotice(kTitle,
                         "Your progress may be lost when the game closes: " + prefs.saveError() + ".");
        told_ = failed;
    }

  private:
    bool told_ = false;
};

}  // namespace hunt::content
