#pragma once

#include <string>
#include <vector>

// One primitive action of a launcher script. The parser expands the compound lines (tap, drag) into these,
// each keeping the line it came from.
struct ScriptStep {
    enum class Kind {
        NextFrames,   // let `count` frames be drawn
        WaitSeconds,  // let frames be drawn until `seconds` of frame time have passed
        Press,
        Move,
        Release,
        Back,
        Background,
        Foreground,
        Screenshot,  // save the next frame drawn as `name`.png; that frame passes
        Answer,      // `name` is the kind, `args` its values
        ExpectCall,  // `name` is the host method, `args` the arguments as the log writes them
        ExpectNoCall,
        ForgetCalls,
    };

    Kind kind = Kind::NextFrames;
    int line = 0;
    int count = 0;
    double seconds = 0;
    int touchId = 0;
    float x = 0;
    float y = 0;
    std::string name;
    std::vector<std::string> args;
};
