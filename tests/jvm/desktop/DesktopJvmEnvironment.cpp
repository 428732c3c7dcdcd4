// jvm_desktop_tests run against a VM with the host classes and checked JNI, whose services are the desktop
// host's (installed per test by the fixtures) and whose content service is the bundled local server.

#include <gtest/gtest.h>

#include "support/JvmHarness.h"
#include "tests/jvm/harness/EndAfterTheReport.h"

namespace {

class DesktopJvmEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        jvmtest::startVm(jvmtest::VmOptions{true, true});
        jvmtest::EndAfterTheReport::install();
    }
};

const ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new DesktopJvmEnvironment);

}  // namespace
