#pragma once
// A programmer error made loud, in the manner of Godot's ERR_FAIL macros:
//
//   ENG_CHECK(newParent != this);            // in a function returning void
//   ENG_CHECK(index < items.size(), nullptr); // returns the value given
//
// When the condition is false it logs the file, the line and the condition as an error,
// tells the check handler (a test program fails the test that is running there) and returns.
// It is for wiring faults only (a builder that finds no node it needs, a node moved into
// itself); absence that is normal (a screen that is not open, an odd value from a server)
// stays a plain `if`.
#include <functional>

namespace eng {

using CheckHandler = std::function<void(const char* file, int line, const char* condition)>;

// Replaces the handler; returns the previous one. The default only logs.
CheckHandler SetCheckHandler(CheckHandler handler);
void CheckFailed(const char* file, int line, const char* condition);

}  // namespace eng

#define ENG_CHECK(condition, ...)                               \
    do {                                                        \
        if (!(condition)) [[unlikely]] {                        \
            ::eng::CheckFailed(__FILE__, __LINE__, #condition); \
            return __VA_ARGS__;                                 \
        }                                                       \
    } while (0)
