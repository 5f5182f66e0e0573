#pragma once
// Tiny logging: one line per call, level and text, to stderr or a sink that tests install.
// The parts of a line are formatted only when the line will be written, so a part
// that is costly to show (a masked body) streams itself lazily.
#include <functional>
#include <sstream>
#include <string>

namespace eng {

enum class LogLevel { Debug, Info, Warn, Error };

class Log {
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);
    static void SetMinLevel(LogLevel level);
    static void Write(LogLevel level, const std::string& line);
    // Whether a line of this level would be written.
    static bool Enabled(LogLevel level);

    template <class... A>
    static void Debug(const A&... a) {
        if (Enabled(LogLevel::Debug)) Write(LogLevel::Debug, Join(a...));
    }
    template <class... A>
    static void Info(const A&... a) {
        if (Enabled(LogLevel::Info)) Write(LogLevel::Info, Join(a...));
    }
    template <class... A>
    static void Warn(const A&... a) {
        if (Enabled(LogLevel::Warn)) Write(LogLevel::Warn, Join(a...));
    }
    template <class... A>
    static void Error(const A&... a) {
        if (Enabled(LogLevel::Error)) Write(LogLevel::Error, Join(a...));
    }

    template <class... A>
    static std::string Join(const A&... a) {
        std::ostringstream os;
        (os << ... << a);
        return os.str();
    }
};

}  // namespace eng
