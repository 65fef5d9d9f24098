#pragma once
// The main menu: the cash texts, the settings panel and the exit confirmation (one panel at a time), the
// links to the outside pages and a rewarded video worth 1000 cash. The level-select buttons of the same scene
// belong to UIButtonHandler.

#include <vector>

#include "menus/outside_pages.h"
#include "platform/engine.h"

namespace hunt {

class MainNenu : public Component {
  public:
    std::vector<Ref<Text>> TotalCash;  // every text that shows the cash total
    Ref<GameObject> ExitPanel;
    Ref<GameObject> SettingPanel;
    Ref<GameObject> MainMenuPanel;
    OutsidePages pages;  // the links' addresses: settings, given by the content

    static constexpr int kVideoRewardCash = 1000;

    void ExitButton();
    void ExitYes();
    void ExitNo();
    void SettingButton();
    void SettingOk();
    void PP();
    void RS();
    void MoreGame();
    void VideoReword();
    void OnAdCompleted();

  protected:
    void awake() override;
    void start() override;

  private:
    void showCash(int total);
};

}  // namespace hunt
