#pragma once
// The level briefing: when a level scene loads it hides the in-play panels, shows the briefing panel with the
// current level's text, and shows its OK button only after okButtonDelay, so that the player reads first.
// What OK does (close the panel, give the in-play panels back) is bound by the scene content.

#include <vector>

#include "platform/engine.h"

namespace hunt {

class LevelStartHandler : public Component {
  public:
    Ref<GameObject> infoPanel;
    std::vector<Ref<GameObject>> infotext;  // per level: the briefing text object
    Ref<Button> okButton;
    std::vector<Ref<GameObject>> otherPanels;  // in-play panels hidden while the briefing is up
    std::vector<bool> initialPanelStates;      // the active state of each of otherPanels, by position
    float okButtonDelay = 2.f;                 // seconds of scaled time before OK shows

    void InitializeLevelStart();
    void ReactivateOtherPanels();

  protected:
    void start() override;
    void onDestroy() override;

  private:
    Coroutine ShowOkButtonWithDelay();
};

}  // namespace hunt
