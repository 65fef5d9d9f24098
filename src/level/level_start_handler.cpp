/*
 * Runs when the component starts: it records which in-play panels are active, hides them, shows
 * the briefing panel with the current level's text, and leaves the OK button to a coroutine.
 * ReactivateOtherPanels later replays the recorded states, so InitializeLevelStart has to run
 * before it.
 */
#include "level/level_start_handler.h"

#include "level/ui_button_handler.h"

namespace hunt {

void LevelStartHandler::start() {
    InitializeLevelStart();
}

void LevelStartHandler::InitializeLevelStart() {
    // A null panel keeps its place with "inactive" recorded, so positions line up at restore, where null
    // entries are skipped anyway.
    initialPanelStates.assign(otherPanels.size(), false);
    for (std::size_t i = 0; i < otherPanels.size(); ++i) {
        if (GameObject* p = otherPanels[i].get()) {
            initialPanelStates[i] = p->activeSelf();
            p->setActive(false);
        }
    }
    if (GameObject* panel = infoPanel.get())
        panel->setActive(true);
    else
        Log::warning("Info panel is not assigned.");
    if (Button* ok = okButton.get()) {
        ok->gameObject().setActive(false);
        startCoroutine(ShowOkButtonWithDelay());
    } else {
        Log::warning("OK button is not assigned.");
    }
    // An index outside infotext, such as 3 with three texts, is skipped, and the panel comes up
    // without a text being turned on here.
    const int index = UIButtonHandler::levelIndex;
    if (index >= 0 && static_cast<std::size_t>(index) < infotext.size()) {
        if (GameObject* text = infotext[static_cast<std::size_t>(index)].get()) text->setActive(true);
    }
}

Coroutine LevelStartHandler::ShowOkButtonWithDelay() {
    co_await WaitForSeconds{okButtonDelay};
    // Looked up again after the wait, as the button may have gone in the meantime.
    if (Button* ok = okButton.get()) ok->gameObject().setActive(true);
}

void LevelStartHandler::ReactivateOtherPanels() {
    // Before anything is recorded initialPanelStates is empty, so the loop ends at once and no
    // panel changes.
    for (std::size_t i = 0; i < otherPanels.size() && i < initialPanelStates.size(); ++i) {
        if (GameObject* p = otherPanels[i].get()) p->setActive(initialPanelStates[i]);
    }
}

void LevelStartHandler::onDestroy() {
    engine().time().timeScale = 1.f;
}

}  // namespace hunt
