#pragma once

#include <string>
#include <utility>
#include <vector>

namespace glanport {

// Attributes in document order, values with entities already decoded.
using SAXAttributes = std::vector<std::pair<std::string, std::string>>;

// Receives a document from SAXParser. All strings are UTF-8.
class SAXDelegator {
public:
    virtual ~SAXDelegator() = default;

    virtual void startElement(const std::string& name, const SAXAttributes& attributes) = 0;
    virtual void endElement(const std::string& name) = 0;
    // All character data between two tags in one piece (CDATA sections included), whitespace too.
    virtual void textHandler(const std::string& text) = 0;
};

}  // namespace glanport
