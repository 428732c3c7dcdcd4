#pragma once

// The parameterised fixture over the host call rows (see HostCallTable.h); instantiate it with further rows.

#include "tests/jvm/harness/HostCallTable.h"
#include "tests/jvm/harness/HostTest.h"

#include <vector>

class HostCallTest : public HostTest, public ::testing::WithParamInterface<HostCallCase> {};

// The rows whose host method has a result to answer with; instantiate it with answeringRows(...) of a table.
class AnsweringHostCallTest : public HostCallTest {};

inline std::vector<HostCallCase> answeringRows(const std::vector<HostCallCase>& rows) {
    std::vector<HostCallCase> answering;
    for (const HostCallCase& row : rows) {
        if (!row.answer.empty()) {
            answering.push_back(row);
        }
    }
    return answering;
}
