/*
 * Filters lines by level and hands them to the installed sink, or to stderr when there is none.
 * The sink and the threshold are function-local statics, created at first use, so logging works
 * even during static initialization.
 */
#include "engine/log.h"

#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinLevel() {
    // The environment is read once, at first use; SetMinLevel overrides it afterwards.
    static LogLevel level = std::getenv("LUDO_DEBUG") ? LogLevel::Debug : LogLevel::Info;
    return level;
}
const char* Name(LogLevel l) {
    switch (l) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warn:
            return "warn";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

Log::Sink Log::SetSink(Sink sink) {
    Sink old = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return old;
}

void Log::SetMinLevel(LogLevel level) {
    MinLevel() = level;
}

bool Log::Enabled(LogLevel level) {
    // Relies on the enumerators being declared from least to most severe.
    return level >= MinLevel();
}

void Log::Write(LogLevel level, const std::string& line) {
    if (!Enabled(level)) return;
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", Name(level), line.c_str());
}

}  // namespace eng
