#include "platform/engine/log.h"

#include <algorithm>
#include <cstddef>
#include <mutex>
#include <string>

namespace hunt {
namespace {

// Sinks are called while the lock is held, and a sink may log or change the list from inside its write, so
// the lock is recursive and the list is changed in a way that a walk in progress survives: a removal
// leaves a null slot while any walk is running, compacted when the outermost walk ends, and an addition
// appends behind the end that the running walks captured.
struct SinkRegistry {
    std::recursive_mutex mutex;
    std::vector<LogSink*> sinks;
    int walkDepth = 0;
    // What the live holds keep (see LogHold).
    int holdDepth = 0;
    std::vector<LogEntry> held;
    std::size_t heldBytes = 0;
    std::size_t dropped = 0;

    void compact() { std::erase(sinks, nullptr); }
};

SinkRegistry& registry() {
    // Never destroyed: objects torn down during static destruction may still log.
    static SinkRegistry* const instance = new SinkRegistry;
    return *instance;
}

}  // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "unknown";
}

namespace {

// A rich-text tag at the start of `s`: its length, or 0 when `s` does not start with one.
std::size_t richTagLength(std::string_view s) {
    static constexpr std::string_view kNames[] = {"color", "b", "i", "size", "material"};
    if (s.size() < 3 || s[0] != '<') return 0;
    std::size_t at = s[1] == '/' ? 2 : 1;
    for (std::string_view name : kNames) {
        if (s.substr(at, name.size()) != name) continue;
        const std::size_t after = at + name.size();
        if (after >= s.size()) return 0;
        if (s[after] == '>') return after + 1;
        // Only an opening tag takes a value: <color=yellow>, <size=24>.
        if (s[after] != '=' || at == 2) return 0;
        const std::size_t close = s.find_first_of("<>", after);
        return close != std::string_view::npos && s[close] == '>' ? close + 1 : 0;
    }
    return 0;
}

}  // namespace

std::string plainText(std::string_view message) {
    std::string out;
    out.reserve(message.size());
    for (std::size_t i = 0; i < message.size();) {
        if (const std::size_t tag = message[i] == '<' ? richTagLength(message.substr(i)) : 0) {
            i += tag;
        } else {
            out.push_back(message[i++]);
        }
    }
    return out;
}

void Log::info(std::string_view message) {
    write(LogLevel::Info, message);
}
void Log::warning(std::string_view message) {
    write(LogLevel::Warning, message);
}
void Log::error(std::string_view message) {
    write(LogLevel::Error, message);
}

void Log::write(LogLevel level, std::string_view message) {
    try {
        SinkRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        if (reg.holdDepth > 0) {
            if (reg.held.size() < LogHold::kMaxLines &&
                message.size() <= LogHold::kMaxBytes - reg.heldBytes) {
                reg.held.push_back(LogEntry{level, std::string(message)});
                reg.heldBytes += message.size();
            } else {
                ++reg.dropped;
            }
            return;
        }
        ++reg.walkDepth;
        const std::size_t end = reg.sinks.size();
        for (std::size_t i = 0; i < end; ++i) {
            // Re-read the slot each time: an earlier sink may have removed this one.
            LogSink* sink = reg.sinks[i];
            if (sink == nullptr) {
                continue;
            }
            try {
                sink->write(level, message);
            } catch (...) {
                // One failing sink must not silence the others or unwind into the code that logged.
            }
        }
        if (--reg.walkDepth == 0) {
            reg.compact();
        }
    } catch (...) {
        // Only the lock can throw here, and a log call must never fail its caller.
    }
}

void Log::addSink(LogSink& sink) {
    try {
        SinkRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        if (std::find(reg.sinks.begin(), reg.sinks.end(), &sink) == reg.sinks.end()) {
            reg.sinks.push_back(&sink);
        }
    } catch (...) {
        // Out of memory or a broken lock: the sink stays unregistered, which is all that can be done.
    }
}

void Log::removeSink(LogSink& sink) {
    try {
        SinkRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        auto it = std::find(reg.sinks.begin(), reg.sinks.end(), &sink);
        if (it == reg.sinks.end()) {
            return;
        }
        if (reg.walkDepth > 0) {
            *it = nullptr;
        } else {
            reg.sinks.erase(it);
        }
    } catch (...) {
    }
}

LogHold::LogHold() {
    try {
        SinkRegistry& reg = registry();
        std::lock_guard lock(reg.mutex);
        ++reg.holdDepth;
    } catch (...) {
        held_ = false;  // a broken lock: lines keep flowing straight to the sinks
    }
}

LogHold::~LogHold() {
    release();
}

void LogHold::release() {
    if (!held_) return;
    held_ = false;
    try {
        SinkRegistry& reg = registry();
        // Held across the hand-over, so that no other thread's line gets in ahead of the held ones.
        std::lock_guard lock(reg.mutex);
        if (--reg.holdDepth > 0) return;
        std::vector<LogEntry> lines = std::move(reg.held);
        const std::size_t dropped = reg.dropped;
        reg.held.clear();
        reg.heldBytes = 0;
        reg.dropped = 0;
        for (const LogEntry& line : lines)
            Log::write(line.level, line.message);
        if (dropped > 0) {
            Log::warning("log: " + std::to_string(dropped) +
                         " more lines were logged before the output was ready and are dropped");
        }
    } catch (...) {
        // Out of memory while handing over: what was not delivered is lost, and the log goes on.
    }
}

ScopedLogSink::ScopedLogSink(LogSink& sink) : sink_(sink) {
    Log::addSink(sink_);
}
ScopedLogSink::~ScopedLogSink() {
    Log::removeSink(sink_);
}

ConsoleLogSink::ConsoleLogSink(std::ostream& out, LogLevel minimum) : out_(out), minimum_(minimum) {}

void ConsoleLogSink::write(LogLevel level, std::string_view message) {
    if (level < minimum_) return;
    // Built first and written in one call, so a line is never split by another writer to the stream.
    const std::string_view name = logLevelName(level);
    std::string line;
    line.reserve(name.size() + message.size() + 2);
    line.append(name).append(1, ' ').append(plainText(message)).append(1, '\n');
    out_.write(line.data(), static_cast<std::streamsize>(line.size()));
    out_.flush();
}

void CaptureLogSink::write(LogLevel level, std::string_view message) {
    entries_.push_back(LogEntry{level, std::string(message)});
}

int CaptureLogSink::count(std::string_view exactMessage) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const LogEntry& e) { return e.message == exactMessage; }));
}

int CaptureLogSink::count(LogLevel level, std::string_view exactMessage) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.level == level && e.message == exactMessage;
    }));
}

bool CaptureLogSink::contains(std::string_view substring) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.message.find(substring) != std::string::npos; });
}

}  // namespace hunt
