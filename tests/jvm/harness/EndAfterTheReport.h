#pragma once

// A process can create one Java VM and the tests never destroy it, so its threads still run while the process
// exits. Exit-time destruction of the library's statics raced with them, and under load it now and then
// aborted a run that had passed (a double free in the VM's signal check). Once gtest has reported, the test
// program ends at once, without that destruction.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace jvmtest {

class EndAfterTheReport : public ::testing::EmptyTestEventListener {
public:
    // Call once, from the environment that starts the VM.
    static void install() { ::testing::UnitTest::GetInstance()->listeners().Append(new EndAfterTheReport); }

    void OnTestProgramEnd(const ::testing::UnitTest& unit) override {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(unit.Passed() ? 0 : 1);
    }
};

}  // namespace jvmtest
