// jvm_tests run against a VM with the host classes and checked JNI; the VM starts before the first test.

#include <gtest/gtest.h>

#include "support/JvmHarness.h"
#include "tests/jvm/harness/EndAfterTheReport.h"

namespace {

class HostJvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        jvmtest::startVm(jvmtest::VmOptions{true, true});
        jvmtest::EndAfterTheReport::install();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new HostJvmEnvironment);

}  // namespace
