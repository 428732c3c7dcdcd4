// Feeds arbitrary bytes to the SAX parser, once as UTF-8 and once in another built-in encoding, through
// a delegator that checks the promises the parser makes to every delegator: elements nest, text comes
// in one non-empty piece between two tags, every string is UTF-8, and a document that parsed has
// exactly one root element that was closed.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/SAXParser.h"
#include "engine/text/Utf8.h"
#include "fuzz/FuzzSupport.h"

namespace {

using namespace glanport;

bool isUtf8(const std::string& text) {
    bool hadInvalidBytes = false;
    decodeUtf8(text, hadInvalidBytes);
    return !hadInvalidBytes;
}

class CheckingDelegator : public SAXDelegator {
public:
    void startElement(const std::string& name, const SAXAttributes& attributes) override {
        FUZZ_CHECK(!name.empty() && isUtf8(name));
        for (const auto& [key, value] : attributes) {
            FUZZ_CHECK(!key.empty() && isUtf8(key) && isUtf8(value));
        }
        if (_open.empty()) {
            ++_roots;
        }
        _open.push_back(name);
        _lastWasText = false;
    }

    void endElement(const std::string& name) override {
        FUZZ_CHECK(!_open.empty() && _open.back() == name);
        _open.pop_back();
        _lastWasText = false;
    }

    void textHandler(const std::string& text) override {
        FUZZ_CHECK(!text.empty() && isUtf8(text));
        FUZZ_CHECK(!_lastWasText);
        _lastWasText = true;
    }

    void checkCompleteDocument() const { FUZZ_CHECK(_open.empty() && _roots == 1); }

private:
    std::vector<std::string> _open;
    int _roots = 0;
    bool _lastWasText = false;
};

void parseAs(const char* encoding, const std::string& text) {
    SAXParser parser;
    FUZZ_CHECK(parser.init(encoding));
    CheckingDelegator delegator;
    parser.setDelegator(&delegator);
    if (parser.parse(text)) {
        delegator.checkCompleteDocument();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::silenceLogs();
    const std::string text(reinterpret_cast<const char*>(data), size);
    parseAs("UTF-8", text);
    // The length picks the second encoding, so every seed also runs through a transcoding path.
    static const char* const kOtherEncodings[] = {"UTF-16", "ISO-8859-1", "US-ASCII"};
    parseAs(kOtherEncodings[size % 3], text);
    return 0;
}
