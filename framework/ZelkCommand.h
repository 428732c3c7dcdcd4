#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace glanport {
class Node;
}

// One verb of a command text, such as tag(btnStart) or play(char, idle), bound to the node whose layout
// field carried it. The node is not retained: the node tree owns it and the command only names its target.
class ZelkCommand : public glanport::Ref {
public:
    static ZelkCommand* create(const std::string& name, glanport::Node* node);
    static ZelkCommand* create(const std::string& name, const std::vector<std::string>* params,
                               glanport::Node* node);
    // Parses one part such as "play(char, idle)"; null when the part has no "(" with a ")" after it.
    static ZelkCommand* createFromCommandText(const std::string& part, glanport::Node* node);

    // One leading "@" is dropped from the name so "@tag" and "tag" are the same verb.
    bool init(const std::string& name, glanport::Node* node);
    bool init(const std::string& name, const std::vector<std::string>* params, glanport::Node* node);

    const std::string& getName() const { return _name; }
    const std::vector<std::string>& getParams() const { return _params; }
    // Returned by value: handing back a reference to the fallback would dangle when it is a temporary.
    std::string getParam(unsigned index, const std::string& fallback = std::string()) const;

    glanport::Node* getNode() const { return _node; }
    void setNode(glanport::Node* node) { _node = node; }

private:
    ZelkCommand() = default;

    std::string _name;
    std::vector<std::string> _params;
    glanport::Node* _node = nullptr;
};
