#pragma once

// Fixture of every test that runs against the recording host: each test starts with fresh recorders, an empty
// queue and a log capture, and fails if checked JNI reported misuse (a call with an exception pending, a
// local reference leak, a wrong reference kind) while it ran.

#include <gtest/gtest.h>

#include <string>

#include "support/JvmHarness.h"
#include "tests/jvm/harness/LogCapture.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        jvmtest::host::installRecording();
        jvmtest::host::drainQueue();
        jvmtest::clearVmOutput();
    }

    void TearDown() override {
        const std::string output = jvmtest::vmOutput();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << "the VM reported:\n" << output;
        EXPECT_EQ(output.find("FATAL"), std::string::npos) << "the VM reported:\n" << output;
    }

    std::vector<std::string> hostCalls() const { return jvmtest::host::calls(); }

    jvmtest::LogCapture _log;
};
