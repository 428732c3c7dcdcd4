// phonics_layout_check PACK LAYOUT...: reads every named layout of a resource pack the way the app does and
// fails when one does not parse, names a class the app does not register, or names a file (picture,
// sub-layout, font) that the pack lacks in some language. The pack generator runs it over every ".ccbi".
#include <json/json.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Node.h"
#include "framework/ZelkNodeLoaders.h"

namespace {

// The languages the app ships; a picture may differ per language (res-<lang>/) but must exist for each.
const char* const kLanguages[] = {"en", "ko", "ja", "zh", "es"};
// Layout members whose string values, or whose keyframes' values, name files.
const std::set<std::string> kFileKeys = {"picture", "normal", "selected", "disabled", "file", "font"};

bool isFile(const std::string& path) {
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class LayoutCheck {
public:
    explicit LayoutCheck(std::string pack) : _pack(std::move(pack)) {
        _library = glanport::NodeLoaderLibrary::createWithDefaults();
        _library->retain();
        ZelkNodeLoaders::registerAll(*_library);
    }
    ~LayoutCheck() { _library->release(); }

    // The problems of one layout; empty when it is fine.
    std::vector<std::string> check(const std::string& layout) {
        _problems.clear();
        const std::string text = readFile(_pack + "/" + layout);
        Json::Value document;
        Json::CharReaderBuilder builder;
        std::string errors;
        std::istringstream in(text);
        if (!isFile(_pack + "/" + layout)) {
            _problems.push_back("not in the pack");
            return _problems;
        }
        if (!Json::parseFromStream(builder, in, &document, &errors)) {
            _problems.push_back("does not parse: " + errors);
            return _problems;
        }
        walk(document, "");
        readWithTheAppsReader(layout);
        return _problems;
    }

private:
    void walk(const Json::Value& value, const std::string& key) {
        if (value.isObject()) {
            if (value.isMember("class") && value["class"].isString()) {
                const std::string className = value["class"].asString();
                if (_library->getNodeLoader(className) == nullptr) {
                    _problems.push_back("class \"" + className + "\" is not registered by the app");
                }
            }
            for (const std::string& member : value.getMemberNames()) {
                const Json::Value& child = value[member];
                if (kFileKeys.count(member) != 0) {
                    checkFileValue(child);
                }
                walk(child, member);
            }
        } else if (value.isArray()) {
            for (const Json::Value& element : value) {
                walk(element, key);
            }
        }
    }

    // A file name, or keyframes whose values are file names.
    void checkFileValue(const Json::Value& value) {
        if (value.isString()) {
            checkFile(value.asString());
        } else if (value.isArray()) {
            for (const Json::Value& keyframe : value) {
                if (keyframe.isObject() && keyframe["value"].isString()) {
                    checkFile(keyframe["value"].asString());
                }
            }
        }
    }

    void checkFile(const std::string& name) {
        if (name.empty()) {
            return;
        }
        std::vector<std::string> missingIn;
        for (const char* language : kLanguages) {
            // A screen of normal density finds a file in its language's directory or else in the pack's base.
            if (!isFile(_pack + "/res-" + language + "/" + name) && !isFile(_pack + "/" + name)) {
                missingIn.push_back(language);
            }
        }
        if (missingIn.size() == std::size(kLanguages)) {
            _problems.push_back("names \"" + name + "\", which is not in the pack");
        } else if (!missingIn.empty()) {
            std::string languages;
            for (const std::string& l : missingIn) {
                languages += (languages.empty() ? "" : ", ") + l;
            }
            _problems.push_back("names \"" + name + "\", which the pack lacks in " + languages);
        }
    }

    // The reader itself: a document it cannot use, a class it does not know, a sub-layout it cannot read.
    void readWithTheAppsReader(const std::string& layout) {
        std::vector<std::string> warnings;
        glanport::setLogSink(
            [&warnings](glanport::LogPriority priority, const std::string&, const std::string& message) {
                if (priority >= glanport::LogPriority::Warn) {
                    warnings.push_back(message);
                }
            });
        glanport::LayoutReader* reader = glanport::LayoutReader::create(_library);
        const std::string pack = _pack;
        reader->setFileLoader([pack](const std::string& name, std::string* resolved) {
            const std::string path = pack + "/" + name;
            if (!isFile(path)) {
                resolved->clear();
                return std::string();
            }
            *resolved = path;
            return readFile(path);
        });
        glanport::Node* root = reader->readNodeGraphFromFile(layout, nullptr, glanport::Size(1366, 768));
        glanport::setLogSink(nullptr);
        const bool usable = root != nullptr;
        // The nodes read are not kept; the next layout starts from an empty pool.
        glanport::AutoreleasePool::getInstance()->clear();
        if (!usable) {
            _problems.push_back("the layout reader cannot use it");
        }
        for (const std::string& warning : warnings) {
            if (warning.find("not found") != std::string::npos ||
                warning.find("not a layout") != std::string::npos ||
                warning.find("embed itself") != std::string::npos ||
                warning.find("nest deeper") != std::string::npos) {
                _problems.push_back("reader: " + warning);
            }
        }
    }

    std::string _pack;
    glanport::NodeLoaderLibrary* _library = nullptr;
    std::vector<std::string> _problems;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: phonics_layout_check PACK LAYOUT...\n");
        return 2;
    }
    LayoutCheck check(argv[1]);
    int failed = 0;
    for (int i = 2; i < argc; ++i) {
        const std::vector<std::string> problems = check.check(argv[i]);
        for (const std::string& problem : problems) {
            std::fprintf(stderr, "%s: %s\n", argv[i], problem.c_str());
        }
        failed += problems.empty() ? 0 : 1;
    }
    std::fprintf(failed == 0 ? stdout : stderr, "%d layout(s) checked, %d with problems\n", argc - 2, failed);
    return failed == 0 ? 0 : 1;
}
