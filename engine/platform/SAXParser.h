#pragma once

#include <string>

#include "engine/platform/SAXDelegator.h"

namespace glanport {

// Event-driven XML reading over expat. The parser never reads anything but the text it is given:
// external entities and DTDs are refused, and entity expansion is bounded.
class SAXParser {
public:
    // The encoding of the texts to come ("UTF-8" unless set); it overrides what a document declares, as
    // expat does. Delegators always receive UTF-8. False (and no change) for an encoding expat lacks.
    bool init(const std::string& encoding);
    void setDelegator(SAXDelegator* delegator) { _delegator = delegator; }

    // False for malformed input (logged with line and column); the events before the error were
    // delivered, except text not yet closed by a tag.
    bool parse(const std::string& xmlText);
    // Reads a resource through FileUtils and parses it.
    bool parseFile(const std::string& name);

    // Looks an attribute up by name; nullptr when it is absent.
    static const std::string* findAttribute(const SAXAttributes& attributes, const std::string& name);

private:
    std::string _encoding = "UTF-8";
    SAXDelegator* _delegator = nullptr;
};

}  // namespace glanport
