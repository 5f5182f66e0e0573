// Part of every test program: a failed ENG_CHECK fails the test that made it.
#include <gtest/gtest.h>

#include "engine/check.h"

namespace {
const bool kFailedChecksFailTests = [] {
    eng::SetCheckHandler([](const char* file, int line, const char* condition) {
        ADD_FAILURE_AT(file, line) << "check failed: " << condition;
    });
    return true;
}();
}  // namespace
