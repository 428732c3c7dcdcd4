/*
 * Turns one part of a command text into a named, autoreleased command with its parameter list. The
 * factories funnel into the longer init, which fills name, parameters and target together. A
 * caller that wants to keep a command past the current autorelease cycle must retain it.
 */
#include "framework/ZelkCommand.h"

#include "base/strutil.h"
#include "framework/ZelkCommandText.h"

ZelkCommand* ZelkCommand::create(const std::string& name, glanport::Node* node) {
    return create(name, nullptr, node);
}

ZelkCommand* ZelkCommand::create(const std::string& name, const std::vector<std::string>* params,
                                 glanport::Node* node) {
    auto* command = new ZelkCommand();
    if (!command->init(name, params, node)) {
        command->release();
        return nullptr;
    }
    command->autorelease();
    return command;
}

ZelkCommand* ZelkCommand::createFromCommandText(const std::string& part, glanport::Node* node) {
    std::string inner;
    std::string before;
    // Text after the first ")" is ignored here. For " @play(char, idle)" the name part is " @play"
    // and the parameters become "char" and "idle".
    if (!extractWrap(inner, part, '(', ')', &before, nullptr)) {
        return nullptr;
    }
    std::vector<std::string> params = strutil::split(inner, ",");
    for (std::string& param : params) {
        param = strutil::trim(param);
    }
    // The name is trimmed first because init looks for "@" only at position 0.
    return create(strutil::trim(before), &params, node);
}

bool ZelkCommand::init(const std::string& name, glanport::Node* node) {
    return init(name, nullptr, node);
}

bool ZelkCommand::init(const std::string& name, const std::vector<std::string>* params,
                       glanport::Node* node) {
    _name = (!name.empty() && name[0] == '@') ? name.substr(1) : name;
    _params = params != nullptr ? *params : std::vector<std::string>();
    _node = node;
    return true;
}

std::string ZelkCommand::getParam(unsigned index, const std::string& fallback) const {
    // An empty parameter that is present is returned as it is; the fallback serves only an index
    // past the end.
    return index < _params.size() ? _params[index] : fallback;
}
