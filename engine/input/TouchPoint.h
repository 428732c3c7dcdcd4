#pragma once

namespace glanport {

// One finger as the host reports it: its id and its position in frame pixels, y growing downwards.
struct TouchPoint {
    int id = 0;
    float x = 0.0f;
    float y = 0.0f;
};

}  // namespace glanport
