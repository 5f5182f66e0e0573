/*
 * Logs a failed check, then passes it to one process-wide handler that can be swapped at run time.
 */
#include "engine/check.h"

#include <utility>

#include "engine/log.h"

namespace eng {

namespace {
// Built on first use, so a check failing during static initialisation still finds it.
CheckHandler& Handler() {
    static CheckHandler handler;
    return handler;
}
}  // namespace

CheckHandler SetCheckHandler(CheckHandler handler) {
    CheckHandler old = std::move(Handler());
    Handler() = std::move(handler);
    return old;
}

void CheckFailed(const char* file, int line, const char* condition) {
    Log::Error(file, ":", line, ": check failed: ", condition);
    if (Handler()) Handler()(file, line, condition);
}

}  // namespace eng
