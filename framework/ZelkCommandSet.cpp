/*
 * Splits a layout field's command text at ";" and builds one command from each part, keeping text
 * order. Both parsing overloads end in the handler version, which checks the leading "@", asks
 * ZelkCommand to parse each part and passes rejected parts to the handler. A set that comes back
 * from parsing holds at least one command.
 */
#include "framework/ZelkCommandSet.h"

#include "base/Log.h"
#include "base/strutil.h"
#include "framework/ZelkCommandText.h"

ZelkCommandSet* ZelkCommandSet::create() {
    auto* set = new ZelkCommandSet();
    if (!set->init()) {
        set->release();
        return nullptr;
    }
    set->autorelease();
    return set;
}

ZelkCommandSet* ZelkCommandSet::createFromZelkCommandText(const std::string& text,
                                                          std::vector<std::string>* unparsed,
                                                          glanport::Node* node) {
    UnparsedPartHandler collect;
    if (unparsed != nullptr) {
        // The lambda keeps the caller's raw pointer, which is fine because the handler is used
        // only during the call below.
        collect = [unparsed](const std::string& part) { unparsed->push_back(part); };
    }
    return createFromZelkCommandText(text, collect, node);
}

ZelkCommandSet* ZelkCommandSet::createFromZelkCommandText(const std::string& text,
                                                          const UnparsedPartHandler& onUnparsed,
                                                          glanport::Node* node) {
    std::string trimmed = strutil::trim(text);
    // Layout fields also hold plain member names; only a leading "@" marks a command text.
    if (trimmed.empty() || trimmed[0] != '@') {
        return nullptr;
    }
    auto* set = new ZelkCommandSet();
    // Only the first "@" is cut here. In "@tag(a);@play(b)" the second part still carries its own,
    // which ZelkCommand::init drops.
    for (const std::string& part : strutil::split(trimmed.substr(1), ";")) {
        ZelkCommand* command = ZelkCommand::createFromCommandText(part, node);
        if (command != nullptr) {
            set->add(command);
        } else if (onUnparsed) {
            onUnparsed(part);
        }
    }
    // By now the rejected parts have been reported, so a caller can get null and still have
    // received parts.
    if (set->_commands.empty()) {
        set->release();
        return nullptr;
    }
    set->autorelease();
    return set;
}

void ZelkCommandSet::add(ZelkCommand* command) {
    if (command == nullptr) {
        glanport::log(glanport::LogPriority::Warn, "ZelkCommandSet", "add ignored a null command");
        return;
    }
    _commands.pushBack(command);
}
