/*
 * Checks text measuring and the behaviour of Text, Slider and EventTrigger without drawing
 * anything. Text has a fixed advance of half the font size per character and a line height of 1.25
 * times the font size, so the expected sizes can be worked out by hand. The component tests attach
 * listeners, then record what they hear, which shows both the calls that must notify and those
 * that must not. Player input through slide and raise also reports by its return value whether it
 * was taken.
 */
#include <cmath>
#include <limits>
#include <string_view>
#include <vector>

#include "support/world.h"

namespace hunt::test {
namespace {

TEST(TextMetrics, LaysOutWithFixedAdvanceAndLineHeight) {
    struct Case {
        const char* name;
        const char* text;
        int fontSize;
        bool wrap;
        float wrapWidth;
        int lines;
        float width;
        float height;
    };
    // Font size 20: 10 units per character, 25 per line.
    const Case cases[] = {
        {"empty text is one empty line", "", 20, false, 0.f, 1, 0.f, 25.f},
        {"one line unwrapped", "hello", 20, false, 0.f, 1, 50.f, 25.f},
        {"explicit newline", "ab\nabcd", 20, false, 0.f, 2, 40.f, 50.f},
        {"fits the box", "hello world", 20, true, 200.f, 1, 110.f, 25.f},
        {"wraps at the space", "hello world", 20, true, 100.f, 2, 50.f, 50.f},
        {"long word breaks at the edge", "abcdefghijkl", 20, true, 50.f, 3, 50.f, 75.f},
        {"no wrapping ignores the box", "hello world", 20, false, 50.f, 1, 110.f, 25.f},
    };
    // "hello world" is 11 characters, 110 units, so a box of 100 breaks it at the space. The space
    // is dropped, which leaves a width of 50, not 60. The 12-letter word has no space to break at
    // and splits into 5, 5 and 2 letters: three lines, 75 high.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextLayout l = text_metrics::layout(c.text, c.fontSize, c.wrap, c.wrapWidth);
        EXPECT_EQ(l.lines, c.lines);
        EXPECT_FLOAT_EQ(l.width, c.width);
        EXPECT_FLOAT_EQ(l.height, c.height);
    }
}

TEST(TextMetrics, LinesAreTheLaidOutTextOneUnderAnother) {
    struct Case {
        const char* text;
        float wrapWidth;
        std::vector<std::string_view> lines;
    };
    // Font size 20: five characters fit a 50-unit box.
    const Case cases[] = {
        {"", 0.f, {""}},
        {"ab\nabcd", 0.f, {"ab", "abcd"}},
        {"hello world", 100.f, {"hello", "world"}},
        {"a b c", 50.f, {"a b c"}},
        {"abcdefghijkl", 50.f, {"abcde", "fghij", "kl"}},
        {"hi abcdefghijkl", 50.f, {"hi", "abcde", "fghij", "kl"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A wrap width of 0 in the table also means wrapping is off. In the last case the long
        // word starts on its own line rather than filling the room left after "hi".
        EXPECT_EQ(text_metrics::lines(c.text, 20, c.wrapWidth > 0.f, c.wrapWidth), c.lines);
    }
}

TEST(TextMetrics, TextWrapsWithinItsRectangle) {
    World w;
    GameObject& o = w.object("Message");
    Text& t = o.addComponent<Text>();
    t.fontSize = 20;
    t.text = "hello world";
    EXPECT_EQ(t.lineCount(), 1);  // no rectangle: unbounded
    // Only the width matters for wrapping: two lines need 50 units of height, yet a rectangle 10
    // high does not reduce the line count.
    o.addComponent<RectTransform>().setSize(100.f, 10.f);
    t.wordWrap = true;
    EXPECT_EQ(t.lineCount(), 2);
    // The width of the longest wrapped line, not the 110 units of the unwrapped text.
    EXPECT_FLOAT_EQ(t.preferredWidth(), 50.f);
}

class SliderTest : public ::testing::Test {
  protected:
    // Must be declared before slider, whose initializer creates its object in this world; members
    // are initialized in declaration order.
    World w;
    Slider& slider = w.object("Slider").addComponent<Slider>();
    std::vector<float> heard;
    void SetUp() override {
        slider.onValueChanged.addListener([this](float v) { heard.push_back(v); });
    }
};

TEST_F(SliderTest, ClampsToItsRangeAndNotifiesOnlyOnChange) {
    slider.setValue(0.5f);
    slider.setValue(0.5f);
    slider.setValue(7.f);
    slider.setValue(-1.f);
    // Four sets give three notifications: the repeated 0.5 changes nothing, 7 is heard as 1 and -1
    // as 0. Listeners get the clamped value, not the requested one.
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 1.f, 0.f}));
    // The value is 0 at this point, below the new minimum, so it moves up to 0.2 and listeners are
    // told.
    slider.setRange(0.2f, 0.8f);  // re-clamps, which moves the value
    EXPECT_FLOAT_EQ(slider.value(), 0.2f);
    EXPECT_EQ(heard.back(), 0.2f);
}

TEST_F(SliderTest, RefusesNonNumbersAndSilentSetsDoNotNotify) {
    slider.setValue(0.3f);
    // Neither value is clamped into the range: infinity would otherwise be heard as 1, but only
    // the 0.3 is in the list at the end.
    slider.setValue(std::numeric_limits<float>::quiet_NaN());
    slider.setValue(std::numeric_limits<float>::infinity());
    slider.setValueWithoutNotify(0.9f);
    EXPECT_FLOAT_EQ(slider.value(), 0.9f);
    EXPECT_EQ(heard, (std::vector<float>{0.3f}));
}

TEST_F(SliderTest, APlayerCannotDragAnInactiveOrLockedSlider) {
    w.frames(1);
    slider.interactable = false;
    EXPECT_FALSE(slider.slide(0.4f));
    slider.interactable = true;
    slider.gameObject().setActive(false);
    EXPECT_FALSE(slider.slide(0.4f));
    slider.gameObject().setActive(true);
    EXPECT_TRUE(slider.slide(0.4f));
    // The two refused slides left nothing behind; the accepted one notifies just as setValue does.
    EXPECT_EQ(heard, (std::vector<float>{0.4f}));
}

TEST(EventTrigger, RaisesOnlyEntriesOfTheEventAndOnlyWhileActive) {
    World w;
    GameObject& o = w.object("Panel");
    EventTrigger& trigger = o.addComponent<EventTrigger>();
    int clicks = 0;
    int downs = 0;
    // The first two entries keep their default eventID, which answers to PointerClick; only the
    // third is given another event.
    trigger.triggers.resize(3);
    trigger.triggers[0].callback.addListener([&] { ++clicks; });
    trigger.triggers[1].callback.addListener([&] { ++clicks; });
    trigger.triggers[2].eventID = EventTriggerType::PointerDown;
    trigger.triggers[2].callback.addListener([&] { ++downs; });
    w.frames(1);
    // One raise runs both click entries and leaves the PointerDown entry alone.
    EXPECT_TRUE(trigger.raise(EventTriggerType::PointerClick));
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(downs, 0);
    o.setActive(false);
    EXPECT_FALSE(trigger.raise(EventTriggerType::PointerClick));
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace hunt::test
