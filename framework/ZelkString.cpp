/*
 * Wraps a copy of a text in a reference-counted object; init always succeeds.
 */
#include "framework/ZelkString.h"

#include "engine/scene/NodeCreate.h"

ZelkString* ZelkString::create(const std::string& text) {
    return glanport::createInitialized<ZelkString>(text);
}

bool ZelkString::init(const std::string& text) {
    _text = text;
    return true;
}
