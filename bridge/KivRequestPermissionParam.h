#pragma once

// One runtime-permission request as the caller made it; the whole record comes back with the answer.

#include <cstdint>
#include <string>

class KivGamePermissionHandler;

enum class KivRequestPermissionType : int32_t { Camera = 1 };

struct KivRequestPermissionParam {
    KivRequestPermissionParam() = default;
    KivRequestPermissionParam(int id, KivRequestPermissionType permissionType,
                              KivGamePermissionHandler* listener)
        : requestId(id), type(permissionType), handler(listener) {}

    // Chosen by the caller; one request per id can be pending.
    int32_t requestId = 0;
    KivRequestPermissionType type = KivRequestPermissionType::Camera;
    std::string text;
    bool flag = false;
    KivGamePermissionHandler* handler = nullptr;
};
