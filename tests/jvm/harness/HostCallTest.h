#pragma once

// The parameterised fixture over the host call rows (see HostCallTable.h); instantiate it with further rows.

#include "tests/jvm/harness/HostCallTable.h"
#include "tests/jvm/harness/HostTest.h"

class HostCallTest : public HostTest, public ::testing::WithParamInterface<HostCallCase> {};
