#pragma once

// Where the host places the camera preview: fractions of the screen's width and height, x from the left edge.

struct CameraProxyInitParam {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    // The host's own switch; passed through.
    bool flag = false;
};
