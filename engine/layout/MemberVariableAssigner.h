#pragma once

#include <string>

namespace glanport {

class Node;
class Ref;

// Receives the member names a layout gives its nodes. `target` is the object the document assigns the
// member to: the owner the layout was read for, or the document's root node.
class MemberVariableAssigner {
public:
    virtual ~MemberVariableAssigner() = default;
    // True when the name was taken; a name nobody takes is logged.
    virtual bool onAssignMember(Ref* target, const std::string& memberName, Node* node) = 0;
};

}  // namespace glanport
