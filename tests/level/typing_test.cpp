/*
 * Checks the typewriter effect by sampling its text once per frame. The make helper prepares the
 * component on an inactive object, and activating that object starts the typing. After an initial
 * delay, one character appears per interval with a sound, an optional cursor trails the typed
 * part, and the cursor goes away at the end. The stored level number picks which text entry is
 * typed.
 */
#include "level/typing.h"

#include "support/world.h"

namespace hunt::test {
namespace {

// A typewriter on a text object that starts inactive, as a briefing text does; the test shows it and
// samples the text frame by frame.
class TypingTest : public ::testing::Test {
  protected:
    World w;
    GameObject& object = w.object("Briefing");
    Text& text = object.addComponent<Text>();
    AudioSource& sound = object.addComponent<AudioSource>();
    Typing* typing = nullptr;

    void make(const std::string& content, float delay, float betweenChars, const std::string& cursor,
              bool cursorBeforeDelay) {
        // Deactivating first keeps the component from starting before its fields below are set.
        object.setActive(false);
        text.text = content;
        typing = &object.addComponent<Typing>();
        typing->_text.emplace_back(text);
        typing->TypingSound = Ref<AudioSource>(sound);
        typing->delayBeforeStart = delay;
        typing->timeBtwChars = betweenChars;
        typing->leadingChar = cursor;
        typing->leadingCharBeforeDelay = cursorBeforeDelay;
    }
    // Every distinct text shown, in order, from the start until `seconds` later.
    std::vector<std::string> run(double seconds) {
        object.setActive(true);
        std::vector<std::string> shown;
        const double end = w.time().time + seconds;
        while (w.time().time < end) {
            w.frames(1);
            // Only a change from the last sample is kept, so the result lists the steps and not
            // how many frames each lasted.
            if (shown.empty() || shown.back() != text.text) shown.push_back(text.text);
        }
        return shown;
    }
};

TEST_F(TypingTest, TenCharactersEndOneSecondAfterTheDelay) {
    make("abcdefghij", 0.5f, 0.1f, "", false);
    object.setActive(true);
    w.frames(1);  // starts: empty during the delay
    EXPECT_EQ(text.text, "");
    EXPECT_EQ(typing->writer, "abcdefghij");
    // The frame just run counts as part of the delay, so the start is taken one frame of 1/60 s
    // earlier.
    const double started = w.time().time - 1.0 / 60.0;
    double lastCharAt = -1.0;
    double soundStoppedAt = -1.0;
    while (w.time().time - started < 2.0) {
        w.frames(1);
        if (lastCharAt < 0 && text.text == "abcdefghij") lastCharAt = w.time().time - started;
        // Ten plays with nothing playing means that the last character's sound has been stopped as
        // well.
        if (soundStoppedAt < 0 && sound.playCount() == 10 && !sound.isPlaying())
            soundStoppedAt = w.time().time - started;
    }
    // The first character comes right after the delay and the tenth nine gaps later: 0.5 + 9 * 0.1
    // = 1.4 s. The sound stops one gap after that, at 1.5 s. Both may be off by two frames.
    EXPECT_NEAR(lastCharAt, 0.5 + 0.9, 2.0 / 60.0);
    EXPECT_NEAR(soundStoppedAt, 0.5 + 1.0, 2.0 / 60.0);
    EXPECT_EQ(sound.playCount(), 10);  // once per character, the last one stopped at once
}

TEST_F(TypingTest, ACursorShowsDuringTheDelayAndFollowsTheTypedPart) {
    make("abc", 0.3f, 0.1f, "_", true);
    // Typing takes 0.3 + 3 * 0.1 = 0.6 s, so 1 s covers the final step, where the cursor is
    // dropped.
    EXPECT_EQ(run(1.0), (std::vector<std::string>{"_", "a_", "ab_", "abc_", "abc"}));
}

TEST_F(TypingTest, CursorCasesEndWithTheWholeTextAndNoCursor) {
    struct Case {
        const char* name;
        const char* content;
        const char* cursor;
        bool beforeDelay;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"no cursor", "ab", "", true, {"", "a", "ab"}},
        {"cursor after the delay only", "ab", "|", false, {"", "a|", "ab|", "ab"}},
        {"two-character cursor", "ab", "<>", true, {"<>", "a<>", "ab<>", "ab"}},
        {"empty text with a cursor ends empty", "", "_", true, {"_", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        make(c.content, 0.2f, 0.1f, c.cursor, c.beforeDelay);
        EXPECT_EQ(run(1.0), c.shown);
        // The old component goes before the next case adds its own, or two of them would write to
        // the same text.
        w.engine().destroy(*typing);
        w.frames(1);
    }
}

TEST_F(TypingTest, TypesTheEntryChosenByTheStoredLevelNoAndSkipsAMissingOne) {
    // The number has to be stored before typing starts, and 1 selects the second entry, which is
    // added below.
    w.engine().prefs().setInt("levelNo", 1);
    make("first", 0.f, 0.1f, "", false);
    GameObject& other = w.object("Second");
    Text& second = other.addComponent<Text>();
    second.text = "xy";
    typing->_text.emplace_back(second);
    run(0.5);
    EXPECT_EQ(typing->currentlevel, 1);
    EXPECT_EQ(second.text, "xy");
    EXPECT_EQ(text.text, "first");  // untouched

    w.engine().prefs().setInt("levelNo", 5);  // no such entry: nothing typed
    make("kept", 0.f, 0.1f, "", false);
    run(0.2);
    EXPECT_EQ(text.text, "kept");
    // Both plays come from the two characters of "xy"; the missing entry adds none.
    EXPECT_EQ(sound.playCount(), 2);
}

}  // namespace
}  // namespace hunt::test
