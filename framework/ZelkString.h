#pragma once

#include <string>

#include "engine/base/Ref.h"

// A text that can live where the engine only keeps reference-counted objects, such as a node's named user
// objects: a menu item carries the command text it runs under "#Selector2ZelkCmd" this way.
class ZelkString : public glanport::Ref {
public:
    static ZelkString* create(const std::string& text);
    bool init(const std::string& text);

    const std::string& getString() const { return _text; }

private:
    std::string _text;
};
