// jvm_nohost_tests run against a VM whose class path holds no host class, as when the host lacks them all.

#include <gtest/gtest.h>

#include "support/JvmHarness.h"
#include "tests/jvm/harness/EndAfterTheReport.h"

namespace {

class NoHostJvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        jvmtest::startVm(jvmtest::VmOptions{false, true});
        jvmtest::EndAfterTheReport::install();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new NoHostJvmEnvironment);

}  // namespace
