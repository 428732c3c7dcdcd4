// The static calls of the service proxies, through the same checks as every other host call.

#include <gtest/gtest.h>

#include "tests/jvm/harness/HostCallTest.h"
#include "tests/jvm/harness/ServiceHostCalls.h"

INSTANTIATE_TEST_SUITE_P(Services, HostCallTest, ::testing::ValuesIn(serviceHostCallCases()),
                         HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Permission, HostCallTest, ::testing::ValuesIn(permissionHostCallCases()),
                         HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Services, AnsweringHostCallTest,
                         ::testing::ValuesIn(answeringRows(serviceHostCallCases())), HostCallCaseName());
INSTANTIATE_TEST_SUITE_P(Permission, AnsweringHostCallTest,
                         ::testing::ValuesIn(answeringRows(permissionHostCallCases())), HostCallCaseName());
