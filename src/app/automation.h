#pragma once
// The automation console: another program drives the app the way a finger
// would. One command per line on stdin, one answer line per command on
// stdout, starting with "ok" or "err" (see docs/automation.md).
//
// In real time the console is polled every frame and a "wait" answers once
// that much game time has passed. With virtual time no frame runs between
// commands; "wait" runs the frames.
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/hooks.h"

namespace eng {
class Engine;
class Node;
}  // namespace eng

class AutomationConsole {
  public:
    // Gets the command's arguments (the rest of the line) and returns the full answer line.
    using Handler = std::function<std::string(const std::string& args)>;

    explicit AutomationConsole(eng::Engine& engine, int inputFd = 0, std::FILE* output = stdout);
    ~AutomationConsole();
    AutomationConsole(const AutomationConsole&) = delete;
    AutomationConsole& operator=(const AutomationConsole&) = delete;

    // The console of this process, or null when the app runs without one.
    static AutomationConsole* Instance();

    // Adds a command or replaces a built-in one.
    void RegisterCommand(const std::string& name, Handler handler);

    // Runs one command line. Returns the answer, or nothing while a real-time wait runs.
    std::optional<std::string> Execute(const std::string& line);

    // Real time: polls stdin every frame from the engine's network phase.
    void Attach();
    void Poll();
    // Virtual time: reads and answers until "quit" or the end of input; returns the exit code.
    int RunBlocking();

    // --- helpers for app commands
    // "<Screen>/<path>": the screen node found by name under the root, then the path below it.
    eng::Node* Resolve(const std::string& spec, std::string* why) const;
    // Names of the open screens: the children of the layer containers LAYER1..LAYER5.
    std::string ScreensJson() const;

  private:
    void Answer(const std::string& line);
    bool ReadInput(bool block);
    void HandleBufferedLines();
    void RegisterBuiltins();

    eng::Engine& engine_;
    int fd_;
    std::FILE* out_;
    std::map<std::string, Handler> commands_;
    std::string buffer_;
    bool eof_ = false;
    bool done_ = false;
    bool waiting_ = false;
    double waitUntil_ = 0;
    eng::Subscription poller_, wake_;
};
