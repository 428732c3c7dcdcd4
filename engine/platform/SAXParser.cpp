/*
 * Feeds XML text to expat in pieces and passes the resulting events on to a delegator. Each parse
 * call makes its own expat parser and a session that serves as the callbacks' user data. The
 * session gathers character data and delivers it just before the next start or end tag, so
 * "<a>x<b/>y</a>" arrives as start a, text x, start b, end b, text y, end a. The first error stops
 * the parse, and it is logged while the parser still exists.
 */
#include "engine/platform/SAXParser.h"

#include <expat.h>
#include <strings.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/Log.h"
#include "engine/platform/FileUtils.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "SAXParser";
// XML_Parse takes an int length; large documents go in pieces of this size.
constexpr size_t kChunkSize = 1 << 20;

// Expat's built-in encodings; anything else would need an unknown-encoding handler we do not offer.
bool isBuiltInEncoding(const std::string& encoding) {
    for (const char* known : {"UTF-8", "UTF-16", "ISO-8859-1", "US-ASCII"}) {
        if (strcasecmp(encoding.c_str(), known) == 0)
            return true;
    }
    return false;
}

// Lets the handle free the expat parser on every way out of parse.
struct ParserDeleter {
    void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};
using ParserHandle = std::unique_ptr<XML_ParserStruct, ParserDeleter>;

// Expat may split character data anywhere (buffer ends, entities, CDATA edges); the session collects it
// so the delegator sees one piece per run of text.
class ParseSession {
public:
    explicit ParseSession(SAXDelegator* delegator) : _delegator(delegator) {}

    void attach(XML_Parser parser) {
        // Expat keeps this raw pointer and hands it to each callback, so the session must stay
        // alive and in place while text is being fed.
        XML_SetUserData(parser, this);
        XML_SetElementHandler(parser, &ParseSession::onStart, &ParseSession::onEnd);
        XML_SetCharacterDataHandler(parser, &ParseSession::onText);
        // Without this handler expat would silently skip external entities; refusing them makes a
        // document that depends on outside files fail visibly instead of parsing differently.
        XML_SetExternalEntityRefHandler(parser, &ParseSession::onExternalEntity);
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    }

    void flushText() {
        if (_pendingText.empty())
            return;
        // The buffer is emptied before the delegator runs, and also when there is no delegator, so
        // text never carries over into the next run.
        std::string text;
        text.swap(_pendingText);
        if (_delegator)
            _delegator->textHandler(text);
    }

private:
    static void XMLCALL onStart(void* userData, const XML_Char* name, const XML_Char** attributes) {
        auto* session = static_cast<ParseSession*>(userData);
        session->flushText();
        SAXAttributes list;
        // Expat passes names and values alternately in one array that ends with a null pointer.
        // They are copied into the list, which lasts only for this callback.
        for (const XML_Char** pair = attributes; pair[0] && pair[1]; pair += 2)
            list.emplace_back(pair[0], pair[1]);
        if (session->_delegator)
            session->_delegator->startElement(name, list);
    }

    static void XMLCALL onEnd(void* userData, const XML_Char* name) {
        auto* session = static_cast<ParseSession*>(userData);
        session->flushText();
        if (session->_delegator)
            session->_delegator->endElement(name);
    }

    static void XMLCALL onText(void* userData, const XML_Char* text, int length) {
        // The text is not zero-terminated, so the length must be used. A comment between two
        // pieces does not flush, so "x<!-- c -->y" is delivered as "xy".
        static_cast<ParseSession*>(userData)->_pendingText.append(text, static_cast<size_t>(length));
    }

    static int XMLCALL onExternalEntity(XML_Parser, const XML_Char*, const XML_Char*,
                                        const XML_Char* systemId, const XML_Char*) {
        log(LogPriority::Error, kLogTag, "refusing external entity '%s'", systemId ? systemId : "");
        // This value is zero, which tells expat that the entity failed; XML_Parse then stops with
        // an error and parse returns false.
        return XML_STATUS_ERROR;
    }

    SAXDelegator* _delegator;
    std::string _pendingText;
};

void logParseError(XML_Parser parser) {
    log(LogPriority::Error, kLogTag, "malformed XML at line %lu, column %lu: %s",
        static_cast<unsigned long>(XML_GetCurrentLineNumber(parser)),
        static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser)) + 1,
        XML_ErrorString(XML_GetErrorCode(parser)));
}

bool feedParser(XML_Parser parser, const std::string& xmlText) {
    size_t offset = 0;
    // The body runs at least once, so empty text still reaches expat as a final piece and is
    // reported as an error. A text of 2.5 MiB goes in as 1, 1 and 0.5 MiB, with only the last
    // marked final.
    do {
        size_t length = std::min(kChunkSize, xmlText.size() - offset);
        bool isFinal = offset + length == xmlText.size();
        if (XML_Parse(parser, xmlText.data() + offset, static_cast<int>(length), isFinal) != XML_STATUS_OK) {
            return false;
        }
        offset += length;
    } while (offset < xmlText.size());
    return true;
}

}  // namespace

bool SAXParser::init(const std::string& encoding) {
    // The comparison ignores case, so "utf-8" is accepted.
    if (!isBuiltInEncoding(encoding)) {
        log(LogPriority::Error, kLogTag, "unsupported encoding '%s'; keeping '%s'", encoding.c_str(),
            _encoding.c_str());
        return false;
    }
    _encoding = encoding;
    return true;
}

bool SAXParser::parse(const std::string& xmlText) {
    ParserHandle parser(XML_ParserCreate(_encoding.c_str()));
    if (!parser) {
        log(LogPriority::Error, kLogTag, "cannot create an XML parser");
        return false;
    }
    // The session copies the delegator pointer, so a setDelegator call made during a parse takes
    // effect with the next one. With a null delegator the text is only checked for being well
    // formed.
    ParseSession session(_delegator);
    session.attach(parser.get());
    if (!feedParser(parser.get(), xmlText)) {
        logParseError(parser.get());
        return false;
    }
    session.flushText();
    return true;
}

bool SAXParser::parseFile(const std::string& name) {
    std::string text = FileUtils::getInstance()->getStringFromFile(name);
    // A missing, unreadable or empty file all end up here, since each reads as an empty string.
    if (text.empty()) {
        log(LogPriority::Error, kLogTag, "nothing to parse in '%s'", name.c_str());
        return false;
    }
    return parse(text);
}

// The result points into the given list. For the list passed to startElement it is valid only
// until that call returns, so copy the value to keep it.
const std::string* SAXParser::findAttribute(const SAXAttributes& attributes, const std::string& name) {
    for (const auto& attribute : attributes) {
        if (attribute.first == name)
            return &attribute.second;
    }
    return nullptr;
}

}  // namespace glanport
