#pragma once
// Tiny logging: one line per call, level and text, to stderr or a sink that tests install.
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

    template <class... A>
    static void Debug(const A&... a) {
        Write(LogLevel::Debug, Join(a...));
    }
    template <class... A>
    static void Info(const A&... a) {
        Write(LogLevel::Info, Join(a...));
    }
    template <class... A>
    static void Warn(const A&... a) {
        Write(LogLevel::Warn, Join(a...));
    }
    template <class... A>
    static void Error(const A&... a) {
        Write(LogLevel::Error, Join(a...));
    }

    template <class... A>
    static std::string Join(const A&... a) {
        std::ostringstream os;
        (os << ... << a);
        return os.str();
    }
};

}  // namespace eng
