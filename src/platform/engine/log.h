#pragma once
// The process-wide log: information, warnings and errors, each line handed whole and in order to every
// registered sink (the console, a capture for tests, the script runner's output).
//
// Messages are the system's own strings and are kept byte for byte, colour tags such as "<color=yellow>"
// included, because tests and scripted runs compare them exactly. With no sink registered a line goes
// nowhere: the app decides where output belongs and registers its console sink itself. Lines logged before
// the app has chosen (the store's complaints while the engine starts) are kept by a LogHold until it has.

#include <cstddef>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace hunt {

enum class LogLevel { Info, Warning, Error };

// "info", "warning" or "error": the word the console and the script runner print before a message.
std::string_view logLevelName(LogLevel level);

// The message as a person reads it: the engine's rich-text tags (<color=...>, </color>, <b>, <i>, <size=...>
// and their ends) taken out, everything else kept, a stray '<' included. Printed lines go through it; what
// the log stores and hands to its sinks stays byte for byte.
std::string plainText(std::string_view message);

class LogSink {
  public:
    virtual ~LogSink() = default;
    virtual void write(LogLevel level, std::string_view message) = 0;
};

// Lines are delivered under one process-wide lock, so lines from different threads never interleave and
// every sink sees them in the same order. A sink may log, add or remove sinks from inside its write: a
// sink removed there gets no further line (the current one included, if it had not reached it yet), and a
// sink added there starts with the next line logged. Once removeSink returns the sink is never called
// again, so its owner may destroy it.
// A sink that throws is skipped for that line; the exception never reaches the caller of the log.
class Log {
  public:
    static void info(std::string_view message);
    static void warning(std::string_view message);
    static void error(std::string_view message);
    static void write(LogLevel level, std::string_view message);
    // Sinks are not owned. Adding a sink that is already registered changes nothing, so it never sees a
    // line twice; removing one that is not registered changes nothing either.
    static void addSink(LogSink& sink);
    static void removeSink(LogSink& sink);
};

// While a hold is alive, lines are kept in order instead of reaching the sinks; releasing it (or its end)
// hands them to the sinks registered by then, in order, and lines flow straight to the sinks again. A hold
// keeps at most kMaxLines lines and kMaxBytes of text, the first ones, so a run that never attaches a
// sink cannot grow without end: past either bound lines are counted and dropped, and the release ends with
// one warning saying how many. Holds nest; the outermost release hands the lines over.
class LogHold {
  public:
    static constexpr std::size_t kMaxLines = 1000;
    static constexpr std::size_t kMaxBytes = 1u << 20;

    LogHold();
    ~LogHold();
    LogHold(const LogHold&) = delete;
    LogHold& operator=(const LogHold&) = delete;
    // Ends the hold now; later calls do nothing.
    void release();

  private:
    bool held_ = true;
};

// Registers the sink for the lifetime of this object.
class ScopedLogSink {
  public:
    explicit ScopedLogSink(LogSink& sink);
    ~ScopedLogSink();
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

  private:
    LogSink& sink_;
};

// Prints "<level> <message>\n" with the message as plain text, one write per line, flushed at once so that
// nothing logged before a crash is lost in a buffer; lines below `minimum` are left out.
class ConsoleLogSink : public LogSink {
  public:
    explicit ConsoleLogSink(std::ostream& out = std::cerr, LogLevel minimum = LogLevel::Info);
    void write(LogLevel level, std::string_view message) override;

  private:
    std::ostream& out_;
    LogLevel minimum_;
};

struct LogEntry {
    LogLevel level;
    std::string message;
};

// Keeps every line in order, for tests to inspect.
class CaptureLogSink : public LogSink {
  public:
    void write(LogLevel level, std::string_view message) override;

    const std::vector<LogEntry>& entries() const { return entries_; }
    int count(std::string_view exactMessage) const;
    int count(LogLevel level, std::string_view exactMessage) const;
    bool contains(std::string_view substring) const;
    void clear() { entries_.clear(); }

  private:
    std::vector<LogEntry> entries_;
};

}  // namespace hunt
