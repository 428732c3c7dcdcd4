#pragma once

#include <string>
#include <utility>
#include <vector>

#include "desktop/ScriptStep.h"

// Reads the launcher's script format (docs/launcher-script.md) for a frame of the given size, so points
// given as fractions become frame pixels and points outside the frame are refused. Everything is checked
// before the app starts: a bad line stops the run with its line number.
class ScriptParser {
public:
    ScriptParser(int frameWidth, int frameHeight) : _width(frameWidth), _height(frameHeight) {}

    // On failure, error reads "line N: why".
    bool parse(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);
    bool parseFile(const std::string& path, std::vector<ScriptStep>& steps, std::string& error);

    static bool usesHostCallLog(const std::vector<ScriptStep>& steps, int& firstLine);
    static bool takesScreenshots(const std::vector<ScriptStep>& steps);

    // Finger 0 down at the first point, then along the path at an even speed, one move per frame for
    // `frames` frames, and up at the last point; also what drag-node becomes once its ends are known.
    static std::vector<ScriptStep> dragSteps(const std::vector<std::pair<float, float>>& path, int frames,
                                             int line);
    // A finger down at the point, one frame, up at the same point.
    static std::vector<ScriptStep> tapSteps(float x, float y, int touchId, int line);

    static constexpr double kDefaultWaitTimeout = 10.0;
    static constexpr int kDefaultScrolls = 10;
    // Frames each scroll's drag takes, and the frames after it for the view to come to rest.
    static constexpr int kScrollDragFrames = 20;
    static constexpr int kScrollRestFrames = 30;

private:
    bool parseLine(const std::vector<std::string>& words, int line, std::string& why);
    bool parseTouch(ScriptStep::Kind kind, const std::vector<std::string>& words, int line, std::string& why);
    bool parseTap(const std::vector<std::string>& words, int line, std::string& why);
    bool parseDrag(const std::vector<std::string>& words, int line, std::string& why);
    bool parseWait(const std::vector<std::string>& words, int line, std::string& why);
    bool parseAnswer(const std::vector<std::string>& words, int line, std::string& why);
    bool parseExpect(ScriptStep::Kind kind, const std::vector<std::string>& words, int line,
                     std::string& why);
    bool parsePoint(const std::string& word, float& x, float& y, std::string& why) const;
    bool parseLifecycle(ScriptStep::Kind kind, int line, std::string& why);
    bool parseTapNode(const std::vector<std::string>& words, int line, std::string& why);
    bool parseDragNode(const std::vector<std::string>& words, int line, std::string& why);
    bool parseWaitFor(ScriptStep::Kind kind, const std::vector<std::string>& words, int line,
                      std::string& why);
    bool parseScrollTo(const std::vector<std::string>& words, int line, std::string& why);
    bool parseExpectSound(const std::vector<std::string>& words, int line, std::string& why);

    void add(ScriptStep step) { _steps->push_back(std::move(step)); }

    int _width;
    int _height;
    std::vector<ScriptStep>* _steps = nullptr;
    // Fingers down at this point of the script, so moves and releases of a finger that is not down, and a
    // second press of one that is, are caught before the app runs.
    std::vector<int> _fingersDown;
    bool _inBackground = false;
};
