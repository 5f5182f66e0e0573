#pragma once
// ENG_CHECK in the tests. Every test program fails the running test when a check fails
// (check_failures.cpp installs the handler); a test that makes a check fail on purpose holds
// an ExpectedChecks while it does and looks at what it caught.
#include <string>
#include <vector>

#include "engine/check.h"

namespace testing_support {

class ExpectedChecks {
  public:
    ExpectedChecks()
        : previous_(eng::SetCheckHandler([this](const char*, int, const char* condition) {
              caught_.emplace_back(condition);
          })) {}
    ~ExpectedChecks() { eng::SetCheckHandler(std::move(previous_)); }
    ExpectedChecks(const ExpectedChecks&) = delete;
    ExpectedChecks& operator=(const ExpectedChecks&) = delete;

    // The conditions that failed, in order.
    const std::vector<std::string>& Caught() const { return caught_; }

  private:
    eng::CheckHandler previous_;
    std::vector<std::string> caught_;
};

}  // namespace testing_support
