#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefVector.h"
#include "framework/ZelkCommand.h"

namespace glanport {
class Node;
}

// The commands of one command text, in text order, such as "@tag(btnStart);onClick(start)". Holds one
// reference on each command.
class ZelkCommandSet : public glanport::Ref {
public:
    // Receives, one at a time and in text order, each part that is not a command (no "(" with a ")" after
    // it), so a scene can pass them straight to its log.
    using UnparsedPartHandler = std::function<void(const std::string& part)>;

    static ZelkCommandSet* create();
    // Parses a whole command text with every command bound to `node`. Null when the trimmed text does not
    // start with "@" (it is not a command text, and nothing is collected) or when no part is a command.
    // Parts that are not commands are appended to `unparsed` when it is not null.
    static ZelkCommandSet* createFromZelkCommandText(const std::string& text,
                                                     std::vector<std::string>* unparsed,
                                                     glanport::Node* node);
    // The same, handing each part that is not a command to `onUnparsed` (which may be empty).
    static ZelkCommandSet* createFromZelkCommandText(const std::string& text,
                                                     const UnparsedPartHandler& onUnparsed,
                                                     glanport::Node* node);

    bool init() { return true; }
    // A null command is logged and ignored.
    void add(ZelkCommand* command);

    const glanport::RefVector<ZelkCommand*>& getCommands() const { return _commands; }
    size_t count() const { return _commands.size(); }

private:
    ZelkCommandSet() = default;

    glanport::RefVector<ZelkCommand*> _commands;
};
