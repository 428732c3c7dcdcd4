/*
 * Connects the engine's SAX parser to the dictionary maker. parseFile puts a delegator between
 * them for the length of one parse, and the delegator reshapes each event before passing it on.
 */
#include "Classes/app/ZelkLocalizedStringSAXReader.h"

#include <vector>

#include "Classes/app/ZelkLocalizedStringDictMaker.h"
#include "engine/platform/SAXDelegator.h"
#include "engine/platform/SAXParser.h"

namespace {

// The maker takes its events in expat's shape (null-terminated attribute lists, text with a length).
class MakerDelegator : public glanport::SAXDelegator {
public:
    explicit MakerDelegator(ZelkLocalizedStringDictMaker& maker) : _maker(maker) {}

    void startElement(const std::string& name, const glanport::SAXAttributes& attributes) override {
        // Two pointers per attribute and a closing null; an element without attributes gives just
        // the null. The pointers borrow the attribute strings, so they serve only during this
        // call.
        std::vector<const char*> pairs;
        for (const auto& attribute : attributes) {
            pairs.push_back(attribute.first.c_str());
            pairs.push_back(attribute.second.c_str());
        }
        pairs.push_back(nullptr);
        _maker.startElement(name.c_str(), pairs.data());
    }

    void endElement(const std::string& name) override { _maker.endElement(name.c_str()); }

    void textHandler(const std::string& text) override {
        _maker.textHandler(text.data(), static_cast<int>(text.size()));
    }

private:
    ZelkLocalizedStringDictMaker& _maker;
};

}  // namespace

bool ZelkLocalizedStringSAXReader::parseFile(const std::string& path, ZelkLocalizedStringDictMaker& maker) {
    // Declared before the parser, so it is destroyed after it and the parser's pointer to it stays
    // valid throughout.
    MakerDelegator delegator(maker);
    glanport::SAXParser parser;
    parser.setDelegator(&delegator);
    return parser.parseFile(path);
}
