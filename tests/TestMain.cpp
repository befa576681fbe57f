// The main of every test binary: GoogleTest's, plus a check after each test that it left none of
// the process-wide state behind that the next test in the same process would inherit. ctest runs
// one test per process, so such a leak only shows when a binary runs whole or shuffled, and then
// in whichever test happens to come next; this names the test that caused it.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace {

// What a test may not leave for the next: everything else a test changes is either reset by the
// Engine it makes or owned by a fixture of its own.
struct SharedState {
    bool engine = false;
    std::vector<std::string> templates;
    double clockOffset = 0;

    static SharedState Now() {
        return {hf::Engine::exists(), hf::Templates::Ids(), hf::Clock::Offset()};
    }
    bool clean() const { return !engine && templates.empty() && clockOffset == 0; }
};

class LeftoverStateCheck : public ::testing::EmptyTestEventListener {
  public:
    void OnTestEnd(const ::testing::TestInfo& test) override {
        const SharedState after = SharedState::Now();
        if (after.clean()) return;
        ++leaks_;
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        if (after.engine) std::printf("[  LEAKED  ] %s: an Engine still exists\n", name.c_str());
        if (!after.templates.empty()) {
            std::printf("[  LEAKED  ] %s: %zu object templates are still registered (first: %s)\n",
                        name.c_str(), after.templates.size(), after.templates.front().c_str());
        }
        if (after.clockOffset != 0) {
            std::printf("[  LEAKED  ] %s: the clock is still offset by %g s\n", name.c_str(),
                        after.clockOffset);
        }
        // The run fails already; starting the next test clean names every leaking test, not
        // only the first.
        hf::Templates::Clear();
        hf::Clock::SetOffset(0);
    }
    void OnTestProgramEnd(const ::testing::UnitTest&) override {
        if (leaks_ > 0) {
            std::printf("[  LEAKED  ] %d tests left state for the tests after them\n", leaks_);
        }
    }
    int leaks() const { return leaks_; }

  private:
    int leaks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Owned by GoogleTest once appended; it outlives RUN_ALL_TESTS.
    auto* check = new LeftoverStateCheck;
    ::testing::UnitTest::GetInstance()->listeners().Append(check);
    const int failed = RUN_ALL_TESTS();
    return failed != 0 || check->leaks() != 0 ? 1 : 0;
}
