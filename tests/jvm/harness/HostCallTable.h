#pragma once

// One row per static call the library makes into the host: how to make it through the library's own API, what
// the host must see, and what the library answers when the host answers, answers nothing (Java's zero or
// null), or cannot be reached. The same rows drive the tests with the recording host, without host classes
// and without a VM. Further rows go into their own functions and their own INSTANTIATE_TEST_SUITE_P lines.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "support/JvmHarness.h"

struct HostCallCase {
    std::string name;
    // The log tag of the proxy making the call, and the host method called.
    std::string tag;
    std::string classPath;
    std::string method;
    std::string signature;
    // Makes the call; returns the result as text (see resultText), "" for a call without result.
    std::function<std::string()> call;
    std::string expectedRecord;
    jvmtest::Texts answer;
    std::string answeredResult;
    std::string unansweredResult;
    std::string unreachableResult;
};

inline void PrintTo(const HostCallCase& row, std::ostream* out) {
    *out << row.name;
}

std::string resultText(bool value);
std::string resultText(int value);
std::string resultText(long long value);
std::string resultText(unsigned long long value);
std::string resultText(double value);
std::string resultText(const std::string& value);
std::string resultText(const std::vector<std::string>& values);
std::string resultText(const std::vector<int>& values);

// Row calls: one whose result the row compares as text, and one without result.
template <typename Call>
std::function<std::string()> returning(Call call) {
    return [call] { return resultText(call()); };
}

template <typename Call>
std::function<std::string()> nothing(Call call) {
    return [call] {
        call();
        return std::string();
    };
}

std::vector<HostCallCase> coreHostCallCases();
// The same calls made through the free wrapper functions the proxies forward to.
std::vector<HostCallCase> wrapperHostCallCases();

// For INSTANTIATE_TEST_SUITE_P: test names from the rows.
struct HostCallCaseName {
    template <typename Info>
    std::string operator()(const Info& info) const {
        return info.param.name;
    }
};
