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
        // Acting on what is on screen by name; resolved when the step is reached.
        TapNode,      // `name` is the node, `touchId` the finger
        DragNode,     // `name` from; via the nodes `args` in turn, or without args to x,y; `count` frames
        WaitScene,    // until a scene or popup of class `name` shows, for up to `seconds`
        WaitNode,     // until a node carrying `name` shows, for up to `seconds`
        WaitGone,     // until no node carrying `name` shows, for up to `seconds`
        ExpectSound,  // `name` is the sound's path as the app names it
        ExpectNoMissingFiles,
        DescribeScene,  // writes the running scene's tree to `name`.txt
        ScrollTo,  // drags from x,y to toX,toY until node `name` is wholly in the frame, `count` drags at
                   // most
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
    float toX = 0;
    float toY = 0;
};
