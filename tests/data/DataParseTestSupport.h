#pragma once

// Fixture of the parsing tests: a fresh catalogue in English with the interface in English, and a log
// capture.

#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.h"
#include "framework/ZelkUtil.h"
#include "tests/jvm/harness/LogCapture.h"

class DataParseTest : public ::testing::Test {
protected:
    void SetUp() override {
        data()->reset();
        data()->setSelectedLocaleSource([] { return std::string("en"); });
        data()->setTextSource([](const char* key) { return std::string(key); });
        ZelkUtil::setCurrentLanguageCode("en");
    }

    void TearDown() override {
        data()->reset();
        data()->setSelectedLocaleSource(nullptr);
        data()->setTextSource(nullptr);
        ZelkUtil::setCurrentLanguageCode("");
    }

    static DataManager* data() { return DataManager::shareInstance(); }

    // Lines of one tag: what the data library said, apart from anything else logged meanwhile.
    int linesOf(const std::string& tag) const {
        int count = 0;
        for (const std::string& line : _log.lines()) {
            count += line.rfind(tag + ": ", 0) == 0 ? 1 : 0;
        }
        return count;
    }

    jvmtest::LogCapture _log;
};
