#pragma once

// Names the cases of a value-parameterised suite after what their parameter prints (its PrintTo), so a
// case reads "Cases/ImageRejects.BadData/3_png_too_large" rather than by index alone. The index leads, so
// names stay unique whatever the parameters print; a parameter without a PrintTo (gtest prints its bytes)
// is named by its index only.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

struct ReadableParamName {
    static constexpr size_t kLongest = 48;

    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        const std::string printed = ::testing::PrintToString(info.param);
        std::string name = std::to_string(info.index);
        if (printed.find("-byte object <") != std::string::npos) {
            return name;
        }
        std::string words;
        for (const char c : printed) {
            const bool plain = std::isalnum(static_cast<unsigned char>(c)) != 0;
            if (plain) {
                words += c;
            } else if (!words.empty() && words.back() != '_') {
                words += '_';
            }
            if (words.size() >= kLongest) {
                break;
            }
        }
        while (!words.empty() && words.back() == '_') {
            words.pop_back();
        }
        return words.empty() ? name : name + "_" + words;
    }
};

}  // namespace testsupport
