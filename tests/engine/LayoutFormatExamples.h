#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace glanport::layouttest {

// The JSON block that follows "<!-- example: NAME -->" in docs/layout-format.md, so that the examples
// readers copy are the ones the tests load; empty when the document or the example is missing.
inline std::string layoutFormatExample(const std::string& name) {
    std::ifstream file(std::string(PHONICS_DOCS_DIR) + "/layout-format.md", std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string doc = contents.str();
    const std::string opening = "```json\n";
    const size_t marker = doc.find("<!-- example: " + name + " -->");
    if (marker == std::string::npos) {
        return {};
    }
    const size_t open = doc.find(opening, marker);
    if (open == std::string::npos) {
        return {};
    }
    const size_t start = open + opening.size();
    const size_t close = doc.find("```", start);
    return close == std::string::npos ? std::string() : doc.substr(start, close - start);
}

}  // namespace glanport::layouttest
