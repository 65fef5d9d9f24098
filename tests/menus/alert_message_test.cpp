/*
 * Checks AlertMessage on a hand-built panel: how the box is sized, which buttons each kind of
 * alert shows, what closes it and how the auto-hide timing behaves. SetUp builds the scene and
 * runs one frame, so the component has started before a test shows anything. The tests then call
 * its Show and OnClick methods directly and read the result from the panel, box and text objects.
 * The fixture holds these as raw pointers, which works as long as no test here loads another
 * scene.
 */
#include "menus/alert_message.h"

#include "support/world.h"

namespace hunt::test {
namespace {

// An alert panel on a 1920 by 1080 canvas with the default margins; message font size 20, so a character is
// 10 units wide and a line 25 high.
class AlertTest : public ::testing::Test {
  protected:
    World w;
    AlertMessage* alert = nullptr;
    GameObject* panel = nullptr;
    GameObject* titleBox = nullptr;
    Text* message = nullptr;
    RectTransform* box = nullptr;
    RectTransform* canvas = nullptr;

    void SetUp() override {
        w.loadScene(0, [this](Engine& e) { build(e); });
        w.frames(1);
    }
    void build(Engine& e) {
        GameObject& root = e.createObject("AlertCanvas");
        canvas = &root.addComponent<RectTransform>();
        canvas->setSize(1920.f, 1080.f);
        alert = &root.addComponent<AlertMessage>();
        panel = &e.createObject("AlertPanel", &root.transform());
        // Hidden from the start, so up() turns true only through a Show call.
        panel->setActive(false);
        GameObject& dialogue = e.createObject("Box", &panel->transform());
        box = &dialogue.addComponent<RectTransform>();
        titleBox = &e.createObject("TitleBox", &dialogue.transform());
        Text& title = e.createObject("Title", &titleBox->transform()).addComponent<Text>();
        GameObject& messageObject = e.createObject("Message", &dialogue.transform());
        message = &messageObject.addComponent<Text>();
        message->fontSize = 20;
        // As wide as the box may get, 1420 units or 142 characters, and one line high.
        messageObject.addComponent<RectTransform>().setSize(1420.f, 25.f);
        alert->alertPanel = Ref<GameObject>(panel);
        alert->titleText = Ref<Text>(title);
        alert->messageText = Ref<Text>(message);
        alert->dialogueBoxRect = Ref<RectTransform>(box);
        alert->canvasRect = Ref<RectTransform>(canvas);
        alert->yesButton = Ref<GameObject>(e.createObject("Yes", &dialogue.transform()));
        alert->noButton = Ref<GameObject>(e.createObject("No", &dialogue.transform()));
        alert->okayButton = Ref<GameObject>(e.createObject("OK", &dialogue.transform()));
    }
    bool up() const { return panel->activeSelf(); }
    // Reports whether a tap was actually handled. A trigger that is already marked destroyed can
    // still be found on the object, so it is counted as no trigger.
    bool tap() {
        EventTrigger* t = panel->getComponent<EventTrigger>();
        return t && !t->destroyed() && t->raise(EventTriggerType::PointerClick);
    }
    // The order is yes, no, OK; the expected lists in the button test follow it.
    std::vector<bool> buttons() const {
        return {alert->yesButton->activeSelf(), alert->noButton->activeSelf(),
                alert->okayButton->activeSelf()};
    }
};

// The default margins take 500 units off the width of 1920 and 100 off the height of 1080.
TEST_F(AlertTest, TheBoxIsBoundedByTheCanvasLessItsMargins) {
    EXPECT_FLOAT_EQ(alert->GetCanvasMaxWidth(), 1420.f);
    EXPECT_FLOAT_EQ(alert->GetCanvasMaxHeight(), 980.f);
}

TEST_F(AlertTest, TheBoxFitsTheMessage) {
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    words.pop_back();  // 299 characters: three lines of at most 142
    std::string endless;
    for (int i = 0; i < 50; ++i)
        endless += words + " ";
    struct Case {
        const char* name;
        std::string text;
        float width;
        float height;
    };
    // A word and its space take 5 characters, so 28 words make a line of 139 and a 29th would need
    // 144, over the limit of 142. The widest line is thus 1390 units, and 60 words fill lines of
    // 28, 28 and 4: 3 lines of 25 give 75. The endless text has 3000 words, or 108 lines, and its
    // 2700 units are cut to 980.
    const Case cases[] = {
        {"one short line: exactly its preferred size", "Hello there", 110.f, 25.f},
        {"several lines: the widest line, every line", words, 1390.f, 75.f},
        {"taller than the canvas: height clamped", endless, 1390.f, 980.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alert->ShowAlert("Title", c.text);
        EXPECT_FLOAT_EQ(box->width, c.width);
        EXPECT_FLOAT_EQ(box->height, c.height);
        EXPECT_TRUE(message->wordWrap);
    }
    // Removing the measuring text takes effect only once a frame has run.
    w.frames(1);
    EXPECT_FALSE(w.engine().find(AlertMessage::kTempTextName));  // the measuring text is gone
}

TEST_F(AlertTest, EachKindShowsItsButtonsAndOnlyPlainAndAutoHideCloseOnATap) {
    struct Case {
        const char* name;
        std::function<void()> show;
        std::vector<bool> buttons;
        bool tapCloses;
    };
    const Case cases[] = {
        {"plain", [this] { alert->ShowAlert("T", "m"); }, {false, false, false}, true},
        {"ok", [this] { alert->ShowOkAlert("T", "m"); }, {false, false, true}, false},
        {"yes/no", [this] { alert->ShowYesNoAlert("T", "m", nullptr, nullptr); }, {true, true, false}, false},
        {"auto-hide", [this] { alert->ShowAutoHideAlert(5.f, "T", "m"); }, {false, false, false}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        // The frames after showing and after hiding let pending changes settle, so that a tap
        // handler from one kind of alert cannot answer for the next.
        w.frames(1);
        EXPECT_TRUE(up());
        EXPECT_EQ(buttons(), c.buttons);
        tap();
        EXPECT_EQ(up(), !c.tapCloses);
        // Closes the OK and yes/no alerts, which the tap is expected to leave open.
        alert->HideAlert();
        w.frames(1);
    }
}

TEST_F(AlertTest, YesAndNoRunTheirCallbackThenHide) {
    std::vector<std::string> heard;
    alert->ShowYesNoAlert(
        "Quit?", "Really?", [&] { heard.push_back("yes"); }, [&] { heard.push_back("no"); });
    alert->OnClick_YesButton();
    EXPECT_FALSE(up());
    alert->ShowYesNoAlert("Quit?", "Really?", nullptr, [&] { heard.push_back("no"); });
    alert->OnClick_YesButton();  // a missing callback is skipped
    alert->OnClick_NoButton();
    // The first Yes adds "yes", the second has no callback and adds nothing, and No adds "no".
    // That last click comes after Yes has already hidden the panel, so hiding must not drop the
    // other callback.
    EXPECT_EQ(heard, (std::vector<std::string>{"yes", "no"}));
}

TEST_F(AlertTest, AnEmptyTitleHidesTheTitleBox) {
    alert->ShowAlert("", "message");
    EXPECT_FALSE(titleBox->activeSelf());
    // The second alert proves that the title box comes back and does not stay hidden after one
    // empty title.
    alert->ShowAlert("Title", "message");
    EXPECT_TRUE(titleBox->activeSelf());
}

TEST_F(AlertTest, AnAutoHideAlertHidesAfterItsScaledTime) {
    alert->ShowAutoHideAlert(1.f, "", "Saved");
    EXPECT_TRUE(up());
    w.seconds(0.9);
    EXPECT_TRUE(up());
    w.time().timeScale = 0.f;  // frozen time holds it up
    w.seconds(2.0);
    EXPECT_TRUE(up());
    w.time().timeScale = 1.f;
    // Only 0.9 s had counted before the freeze, so these 0.2 s bring the total to 1.1 s and past
    // the limit of 1 s.
    w.seconds(0.2);
    EXPECT_FALSE(up());
}

TEST_F(AlertTest, AnAlertThatStaysTakesOverFromAnAutoHideOne) {
    alert->ShowAutoHideAlert(1.f, "", "Saved");
    w.seconds(0.5);
    alert->ShowOkAlert("Note", "Read me");
    // By now 2.5 s have passed since the auto-hide alert came up. Had its timer not been stopped,
    // it would have closed the new alert after 1 s.
    w.seconds(2.0);
    EXPECT_TRUE(up());
    EXPECT_EQ(message->text, "Read me");
}

TEST_F(AlertTest, ASecondAutoHideAlertRunsItsOwnFullTime) {
    alert->ShowAutoHideAlert(1.f, "", "first");
    w.seconds(0.5);
    alert->ShowAutoHideAlert(1.f, "", "second");
    // The second alert came up at 0.5 s and is due to close at 1.5 s. It is looked at here at 1.3
    // s and again at 1.6 s.
    w.seconds(0.8);  // past the first one's end
    EXPECT_TRUE(up());
    w.seconds(0.3);
    EXPECT_FALSE(up());
}

TEST_F(AlertTest, ASecondAlertPanelRemovesItselfAndTheFirstKeepsWorking) {
    GameObject& other = w.object("SecondAlert");
    // Both components point at the same panel, so the one that removes itself must not take the
    // first one's tap handling with it.
    other.addComponent<AlertMessage>().alertPanel = Ref<GameObject>(panel);
    w.frames(1);
    EXPECT_FALSE(w.engine().find("SecondAlert"));
    EXPECT_EQ(AlertMessage::instance.get(), alert);
    alert->ShowAlert("T", "m");
    EXPECT_TRUE(tap());
    EXPECT_FALSE(up());
}

}  // namespace
}  // namespace hunt::test
