#pragma once

// Strings across the VM boundary. The VM's "UTF" functions speak modified UTF-8 (NUL as C0 80, characters
// beyond the BMP as two encoded surrogates) and misbehave on anything else, while the library speaks standard
// UTF-8. Every string that crosses goes through here, so bad bytes become U+FFFD instead of reaching the VM.

#include <jni.h>

#include <string>
#include <string_view>

namespace glanport {

class JavaStrings {
public:
    // A new local reference, or null for a null pointer (the host then sees null, not "").
    static jstring newString(JNIEnv* env, const char* utf8);
    static jstring newString(JNIEnv* env, std::string_view utf8);
    // The characters of a VM string as standard UTF-8; "" for null.
    static std::string toUtf8(JNIEnv* env, jstring string);

    static std::string modifiedFromUtf8(std::string_view utf8);
    static std::string utf8FromModified(std::string_view modified);
};

}  // namespace glanport
