/*
 * Checks how log lines travel from the static Log calls to the registered sinks: in what order,
 * with what text, and what happens when the sink list changes along the way. Most tests attach a
 * CaptureLogSink, log a few lines, then compare the stored entries, while console tests print into
 * a string stream to see the final text. The sink list is shared by the whole process, so a test
 * has to detach what it attached before its local sinks go out of scope. LogHold sits in front of
 * the sinks: it keeps lines back until released, within a line bound and a byte bound.
 */
#include "platform/engine/log.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace hunt {
namespace {

// A sink that runs a callback per line, for sinks that misbehave on purpose or record across sinks.
class CallbackSink : public LogSink {
  public:
    explicit CallbackSink(std::function<void(LogLevel, std::string_view)> onWrite)
        : onWrite_(std::move(onWrite)) {}
    void write(LogLevel level, std::string_view message) override { onWrite_(level, message); }

  private:
    // The message arrives as a view that owns nothing, so a callback that keeps a line copies it
    // into a std::string.
    std::function<void(LogLevel, std::string_view)> onWrite_;
};

// Drops the levels and copies the texts, so a single vector comparison checks content, order and
// number of lines together.
std::vector<std::string> messagesOf(const CaptureLogSink& sink) {
    std::vector<std::string> out;
    for (const LogEntry& e : sink.entries()) {
        out.push_back(e.message);
    }
    return out;
}

TEST(LogTest, EveryLineReachesEverySinkInRegistrationOrderWithItsLevel) {
    std::vector<std::string> trace;
    CaptureLogSink first;
    CaptureLogSink second;
    // A capture sink knows only the order of its own lines. These two callbacks write to one
    // shared trace, which is what shows the order between sinks.
    CallbackSink traceFirst(
        [&](LogLevel, std::string_view m) { trace.push_back("first " + std::string(m)); });
    CallbackSink traceSecond(
        [&](LogLevel, std::string_view m) { trace.push_back("second " + std::string(m)); });
    ScopedLogSink a(first);
    ScopedLogSink b(traceFirst);
    ScopedLogSink c(second);
    ScopedLogSink d(traceSecond);

    Log::info("one");
    Log::warning("two");
    Log::error("three");
    Log::write(LogLevel::Warning, "four");

    const std::vector<std::pair<LogLevel, std::string>> expected = {{LogLevel::Info, "one"},
                                                                    {LogLevel::Warning, "two"},
                                                                    {LogLevel::Error, "three"},
                                                                    {LogLevel::Warning, "four"}};
    for (const CaptureLogSink* sink : {&first, &second}) {
        SCOPED_TRACE(sink == &first ? "first sink" : "second sink");
        ASSERT_EQ(sink->entries().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(sink->entries()[i].level, expected[i].first) << "line " << i;
            EXPECT_EQ(sink->entries()[i].message, expected[i].second) << "line " << i;
        }
    }
    // The trace runs line by line, not sink by sink: both sinks have "one" before either gets
    // "two".
    EXPECT_EQ(trace, (std::vector<std::string>{"first one", "second one", "first two", "second two",
                                               "first three", "second three", "first four", "second four"}));
}

TEST(LogTest, MessagesArriveByteForByte) {
    // The NUL case passes its length of 3, because a std::string built from the bare literal would
    // stop at the NUL and hold just "a".
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"colour tags", "<color=yellow>Deer spotted</color>"},
        {"surrounding spaces", "  padded  "},
        {"empty", ""},
        {"inner newline", "two\nlines"},
        {"UTF-8", "caf\xc3\xa9 \xe2\x86\x92 camp"},
        {"embedded NUL", std::string("a\0b", 3)},
    };
    for (const auto& [name, message] : cases) {
        SCOPED_TRACE(name);
        CaptureLogSink capture;
        std::ostringstream console;
        ConsoleLogSink consoleSink(console);
        ScopedLogSink a(capture);
        ScopedLogSink b(consoleSink);

        Log::warning(message);

        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].message, message);
        EXPECT_EQ(capture.count(LogLevel::Warning, message), 1);
        // The capture must match the raw message, while the console is expected to print it
        // through plainText. Of these cases only the colour tags differ between the two.
        EXPECT_EQ(console.str(), "warning " + plainText(message) + "\n");
    }
}

// What the log stores keeps the engine's rich-text tags; what it prints for a person does not.
TEST(LogTest, PrintedLinesLeaveTheRichTextTagsOutAndKeepEverythingElse) {
    // Tags are judged one at a time, not as pairs: in "<bold> is not <b>" the lone "<b>" goes
    // though nothing closes it, while "<bold>" stays because its whole name has to match, not just
    // its first letter. A tag with no closing bracket is kept as text.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<color=yellow>#ADs# </color> Loading app open ad.<color=yellow> #ADs#</color>",
         "#ADs#  Loading app open ad. #ADs#"},
        {"<color=red>NPC can't find Navmesh:</color> Please bake", "NPC can't find Navmesh: Please bake"},
        {"<b>bold</b> and <i>slanted</i>, <size=24>big</size>", "bold and slanted, big"},
        {"<color=#ffcc00ff>gold</color>", "gold"},
        {"3 < 5 and 5 > 3", "3 < 5 and 5 > 3"},
        {"<colour=red>not a tag</colour>", "<colour=red>not a tag</colour>"},
        {"<color=yellow unterminated", "<color=yellow unterminated"},
        {"</b=1> an end takes no value", "</b=1> an end takes no value"},
        {"<bold> is not <b>", "<bold> is not "},
        {"", ""},
    };
    for (const auto& [message, printed] : cases) {
        SCOPED_TRACE(message);
        EXPECT_EQ(plainText(message), printed);
        CaptureLogSink capture;
        std::ostringstream console;
        ConsoleLogSink consoleSink(console);
        ScopedLogSink a(capture);
        ScopedLogSink b(consoleSink);
        Log::info(message);
        ASSERT_EQ(capture.entries().size(), 1u);
        EXPECT_EQ(capture.entries()[0].message, message);
        EXPECT_EQ(console.str(), "info " + printed + "\n");
    }
}

TEST(LogTest, ConsoleLinesStartWithTheLevelName) {
    const std::vector<std::pair<LogLevel, std::string>> cases = {
        {LogLevel::Info, "info"}, {LogLevel::Warning, "warning"}, {LogLevel::Error, "error"}};
    for (const auto& [level, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(logLevelName(level), name);
        std::ostringstream console;
        ConsoleLogSink sink(console);
        ScopedLogSink scoped(sink);
        Log::write(level, "Level 2 loaded");
        // The second line shows that the level prefix and the newline belong to each line, not to
        // the stream as a whole.
        Log::write(level, "Prey left: 3");
        EXPECT_EQ(console.str(), name + " Level 2 loaded\n" + name + " Prey left: 3\n");
    }
}

TEST(LogTest, RemovedSinksGetNoFurtherLines) {
    CaptureLogSink kept;
    CaptureLogSink removed;
    CaptureLogSink scoped;
    // Registered by hand, so each of these needs its own removeSink before the test ends; a
    // ScopedLogSink does that when its scope closes.
    Log::addSink(kept);
    Log::addSink(removed);
    Log::addSink(removed);  // a second registration must not double its lines
    {
        ScopedLogSink inScope(scoped);
        Log::info("all three");
    }
    // One removal is enough after two registrations, since the second one added nothing.
    Log::removeSink(removed);
    Log::info("only kept");
    Log::removeSink(kept);
    Log::info("nobody");

    EXPECT_EQ(messagesOf(kept), (std::vector<std::string>{"all three", "only kept"}));
    EXPECT_EQ(messagesOf(removed), (std::vector<std::string>{"all three"}));
    EXPECT_EQ(messagesOf(scoped), (std::vector<std::string>{"all three"}));
}

TEST(LogTest, SinksMayChangeTheSinkListFromInsideWrite) {
    CaptureLogSink late;
    auto doomed = std::make_unique<CaptureLogSink>();
    std::vector<std::string> remover;
    CallbackSink removerSink([&](LogLevel, std::string_view m) {
        remover.push_back(std::string(m));
        // The swap happens once: on later lines doomed is already null, so late is not added
        // again.
        if (doomed) {
            // Removed and destroyed before its turn on this very line: calling it would be a use after free.
            Log::removeSink(*doomed);
            doomed.reset();
            Log::addSink(late);
        }
    });
    std::vector<std::string> selfRemover;
    // Declared before it is assigned so that the lambda can refer to the very sink that holds it.
    std::unique_ptr<CallbackSink> selfRemoverSink;
    selfRemoverSink = std::make_unique<CallbackSink>([&](LogLevel, std::string_view m) {
        selfRemover.push_back(std::string(m));
        // Only unregisters itself. Resetting the pointer here would destroy the callback while it
        // is still running.
        Log::removeSink(*selfRemoverSink);
    });
    CallbackSink echo([](LogLevel level, std::string_view m) {
        // The echo is itself delivered to this sink, so the test on the text is what ends the
        // recursion after one level.
        if (m == "first") {
            Log::write(level, "echo of first");
        }
    });
    CaptureLogSink tail;
    Log::addSink(removerSink);
    Log::addSink(*selfRemoverSink);
    Log::addSink(*doomed);
    Log::addSink(echo);
    Log::addSink(tail);

    Log::info("first");
    Log::info("second");

    // The self-removing sink and doomed took themselves off the list during "first", so only the
    // other four are removed here.
    Log::removeSink(removerSink);
    Log::removeSink(echo);
    Log::removeSink(tail);
    Log::removeSink(late);
    // A line logged from inside a write is delivered whole, before the outer line reaches later sinks.
    EXPECT_EQ(remover, (std::vector<std::string>{"first", "echo of first", "second"}));
    EXPECT_EQ(selfRemover, (std::vector<std::string>{"first"}));
    EXPECT_EQ(messagesOf(tail), (std::vector<std::string>{"echo of first", "first", "second"}));
    // late joined while "first" was being delivered and is not given that line, but the nested
    // echo starts a new delivery that already includes it.
    EXPECT_EQ(messagesOf(late), (std::vector<std::string>{"echo of first", "second"}));
}

TEST(LogTest, AHoldKeepsLinesUntilTheSinksAreAttachedAndHandsThemOverInOrder) {
    CaptureLogSink early;
    ScopedLogSink scopedEarly(early);
    LogHold hold;
    Log::warning("store kept aside");
    Log::info("scene loaded");
    EXPECT_TRUE(early.entries().empty());  // held from every sink, so all see one order
    // Attached after both lines were logged, yet it receives them, because delivery happens at
    // release and not when the line is written.
    CaptureLogSink late;
    ScopedLogSink scopedLate(late);
    hold.release();
    Log::error("after");
    hold.release();  // a second release changes nothing
    for (const CaptureLogSink* sink : {&early, &late}) {
        EXPECT_EQ(messagesOf(*sink), (std::vector<std::string>{"store kept aside", "scene loaded", "after"}));
    }
    // The level is held together with the text, so the warning does not come out as plain info.
    EXPECT_EQ(late.entries()[0].level, LogLevel::Warning);
}

TEST(LogTest, AHoldIsBoundedAndSaysHowManyLinesItDropped) {
    CaptureLogSink capture;
    {
        LogHold outer;
        {
            LogHold inner;  // nested: only the outermost hands over
            for (std::size_t i = 0; i < LogHold::kMaxLines + 5; ++i)
                Log::info("line " + std::to_string(i));
        }
        // The inner hold has ended but the outer one still holds. The buffer is already full, so
        // this line is dropped too: 5 from the loop plus this one make the 6 reported below.
        Log::info("still held");
        ScopedLogSink scoped(capture);
        outer.release();
    }
    // The earliest kMaxLines lines are kept and later ones dropped; the extra entry is the closing
    // warning with the count.
    ASSERT_EQ(capture.entries().size(), LogHold::kMaxLines + 1);
    EXPECT_EQ(capture.entries().front().message, "line 0");
    EXPECT_EQ(capture.entries()[LogHold::kMaxLines - 1].message,
              "line " + std::to_string(LogHold::kMaxLines - 1));
    EXPECT_EQ(capture.entries().back().level, LogLevel::Warning);
    EXPECT_EQ(capture.entries().back().message,
              "log: 6 more lines were logged before the output was ready and are dropped");

    // The byte bound holds as well: one huge line does not fit, the small one after it does.
    CaptureLogSink second;
    {
        LogHold hold;
        // One byte over the bound on its own. The drop uses up no room, so "small" still fits.
        Log::info(std::string(LogHold::kMaxBytes + 1, 'x'));
        Log::info("small");
        ScopedLogSink scoped(second);
        hold.release();
    }
    EXPECT_EQ(messagesOf(second),
              (std::vector<std::string>{"small",
                                        "log: 1 more lines were logged before the output was ready and "
                                        "are dropped"}));
}

TEST(LogTest, AConsoleCanLeaveOutLinesBelowALevel) {
    std::ostringstream out;
    // The level given is the lowest one printed: warnings pass, info does not.
    ConsoleLogSink console(out, LogLevel::Warning);
    ScopedLogSink scoped(console);
    Log::info("quiet");
    Log::warning("careful");
    Log::error("broken");
    EXPECT_EQ(out.str(), "warning careful\nerror broken\n");
}

TEST(LogTest, CaptureCountsExactMessagesAndFindsSubstrings) {
    CaptureLogSink capture;
    ScopedLogSink scoped(capture);
    Log::info("Deer killed");
    Log::warning("Deer killed");
    Log::info("Deer killed by wolf");

    // Without a level the count spans all levels, so the info and the warning line make 2. The
    // longer "Deer killed by wolf" is not an exact match and is left out.
    EXPECT_EQ(capture.count("Deer killed"), 2);
    EXPECT_EQ(capture.count(LogLevel::Info, "Deer killed"), 1);
    EXPECT_EQ(capture.count(LogLevel::Error, "Deer killed"), 0);
    EXPECT_EQ(capture.count("Deer"), 0);
    EXPECT_TRUE(capture.contains("by wolf"));
    EXPECT_FALSE(capture.contains("bear"));

    // Clearing empties the entries but leaves the sink registered, so the next line is still
    // captured.
    capture.clear();
    EXPECT_TRUE(capture.entries().empty());
    Log::error("after clear");
    EXPECT_EQ(messagesOf(capture), (std::vector<std::string>{"after clear"}));
}

}  // namespace
}  // namespace hunt
