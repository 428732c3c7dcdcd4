/*
 * Turns script text into a flat list of steps and stops at the first bad line, with its number in
 * the message. parse splits a line into words, parseLine picks a helper by the first word, and the
 * helper checks the rest and appends steps through add, or fills `why` and returns false.
 * _fingersDown and _inBackground follow what the steps so far would do, so a line that does not
 * fit the ones before it is refused during parsing. Points are turned into pixels of the _width by
 * _height frame here, while node names are kept as words.
 */
#include "desktop/ScriptParser.h"

#include "desktop/TextFile.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

namespace {

constexpr int kDefaultDragFrames = 10;
// The upper limit in parseCount, so it bounds finger ids, button numbers and scroll tries as well
// as frames.
constexpr int kMaxFrames = 1000000;
constexpr double kMaxSeconds = 24 * 3600;
constexpr size_t kMaxNameLength = 100;

// Words split at blanks; a word in double quotes may hold blanks and keeps its quotes and escapes, since
// host-call checks compare it with the log's own quoted form. '#' outside quotes starts a comment.
bool splitWords(const std::string& line, std::vector<std::string>& words, std::string& why) {
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        // A carriage return counts as a blank, so lines ending in CR LF do not leave one on their
        // last word.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            size_t end = i + 1;
            // A backslash skips the character after it, so the inner quote of "a\"b" does not end
            // the word. If the backslash is the last character, `end` passes the end of the line,
            // which the >= below reports as unterminated.
            while (end < line.size() && line[end] != '"') {
                end += line[end] == '\\' ? 2 : 1;
            }
            if (end >= line.size()) {
                why = "unterminated quoted text";
                return false;
            }
            words.push_back(line.substr(i, end + 1 - i));
            i = end + 1;
        } else {
            // A bare word also ends at a quote or '#': a#b gives the word a and a comment, and
            // a"b" gives two words, a and "b".
            size_t end = line.find_first_of(" \t\r#\"", i);
            end = end == std::string::npos ? line.size() : end;
            words.push_back(line.substr(i, end - i));
            i = end;
        }
    }
    return true;
}

// The length check keeps a single quote character from counting as both the opening and the
// closing one.
bool isQuoted(const std::string& word) {
    return word.size() >= 2 && word.front() == '"' && word.back() == '"';
}

// Drops the outer quotes and the backslash of each escape, keeping the escaped character as it is:
// \" becomes a quote, and \n becomes the letter n, not a line break. Call it only on a word that
// passed isQuoted, since the first and last characters are dropped unseen.
std::string unquote(const std::string& word) {
    std::string text;
    for (size_t i = 1; i + 1 < word.size(); ++i) {
        if (word[i] == '\\' && i + 2 < word.size()) {
            ++i;
        }
        text += word[i];
    }
    return text;
}

// Takes digits only, so signs and blanks fail. At most nine digits are let through, which keeps
// atoi within an int before the range is checked. `value` may already be overwritten when this
// returns false because of the range.
bool parseCount(const std::string& word, int min, int& value) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos || word.size() > 9) {
        return false;
    }
    value = std::atoi(word.c_str());
    return value >= min && value <= kMaxFrames;
}

// The character check keeps out signs, exponents, hex, "inf" and "nan", which strtod would accept.
// What it lets through by mistake, such as "1.2.3" or a lone ".", fails because strtod stops
// before the end of the word.
bool parseDecimal(const std::string& word, double& value) {
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) {
        return false;
    }
    // strtod sets errno on a range error but does not clear it on success, so an old value would
    // make a good number fail.
    errno = 0;
    char* end = nullptr;
    value = std::strtod(word.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// Names become file names with an extension added. Without slashes they cannot point into another
// directory, and the ban on a leading '.' also rules out "..".
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               c == '-' || c == '.';
    });
}

// A node's string tag or member name, or a class name: one word of printable characters.
bool isNodeName(const std::string& name) {
    // Bytes outside ASCII fail whether char is signed (they are negative) or unsigned (they are
    // above 127).
    return !name.empty() && name.size() <= kMaxNameLength &&
           std::all_of(name.begin(), name.end(), [](char c) { return c > ' ' && c < 127 && c != '"'; });
}

// Needs a dot with something on both sides, so "Class.method" passes while ".method" and "Class."
// fail. Only the first dot is checked this way; more dots may follow.
bool isHostMethod(const std::string& name) {
    const size_t dot = name.find('.');
    return dot != std::string::npos && dot > 0 && dot + 1 < name.size() &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '_' || c == '.' || c == '$';
           });
}

}  // namespace

// Only Screenshot steps count; a script with nothing but describe-scene lines gives false.
bool ScriptParser::takesScreenshots(const std::vector<ScriptStep>& steps) {
    return std::any_of(steps.begin(), steps.end(),
                       [](const ScriptStep& step) { return step.kind == ScriptStep::Kind::Screenshot; });
}

bool ScriptParser::parseFile(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
    std::string text;
    if (!TextFile::read(path, "script", text, error)) {
        return false;
    }
    return parse(text, steps, error);
}

// Numbers lines from 1 and counts blank and comment lines too, so the number in a message matches
// what an editor shows.
bool ScriptParser::parse(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    std::vector<ScriptStep> parsed;
    // The helpers append to this local list, and `steps` receives it only after the last line has
    // passed. A failed parse therefore leaves the caller's list as it was.
    _steps = &parsed;
    // Fingers and background state belong to one script; left over from an earlier parse, they
    // would make a first "press" or "background" fail.
    _fingersDown.clear();
    _inBackground = false;
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no part of the first line.
    const std::string byteOrderMark = "\xEF\xBB\xBF";
    const bool marked = text.compare(0, byteOrderMark.size(), byteOrderMark) == 0;
    std::istringstream lines(marked ? text.substr(byteOrderMark.size()) : text);
    std::string line;
    std::map<std::string, int> screenshotLines;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::vector<std::string> words;
        std::string why;
        if (line.find('\0') != std::string::npos) {
            error = "line " + std::to_string(number) + ": holds a NUL byte (is this a text file?)";
            return false;
        }
        if (!splitWords(line, words, why) || (!words.empty() && !parseLine(words, number, why))) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        }
        // These two verbs add exactly one step, so parsed.back() is the step of this line. The
        // extension is part of the key: "screenshot a" and "describe-scene a" can stand together
        // as a.png and a.txt, but a second "screenshot a" is refused with the line of the first.
        if (!words.empty() && (words[0] == "screenshot" || words[0] == "describe-scene")) {
            const std::string name = parsed.back().name + (words[0] == "screenshot" ? ".png" : ".txt");
            if (auto earlier = screenshotLines.find(name); earlier != screenshotLines.end()) {
                error = "line " + std::to_string(number) + ": " + words[0] + " \"" + parsed.back().name +
                        "\" is already taken on line " + std::to_string(earlier->second);
                return false;
            }
            screenshotLines[name] = number;
        }
    }
    steps = std::move(parsed);
    return true;
}

// Expects at least one word, which parse makes sure of by skipping blank lines. A helper that
// returns false has already set `why`; parse puts the line number in front of it.
bool ScriptParser::parseLine(const std::vector<std::string>& words, int line, std::string& why) {
    const std::string& verb = words[0];
    const auto noArguments = [&](ScriptStep::Kind kind) {
        if (words.size() != 1) {
            why = verb + " takes no arguments";
            return false;
        }
        // The values in the braces go by position: kind, line, count, seconds, touchId, x, y,
        // name, args. A verb fills only those it uses and leaves the others zero or empty.
        add(ScriptStep{kind, line, 0, 0, 0, 0, 0, "", {}});
        return true;
    };
    if (verb == "wait") {
        return parseWait(words, line, why);
    }
    if (verb == "tap") {
        return parseTap(words, line, why);
    }
    if (verb == "press") {
        return parseTouch(ScriptStep::Kind::Press, words, line, why);
    }
    if (verb == "move") {
        return parseTouch(ScriptStep::Kind::Move, words, line, why);
    }
    if (verb == "release") {
        return parseTouch(ScriptStep::Kind::Release, words, line, why);
    }
    if (verb == "drag") {
        return parseDrag(words, line, why);
    }
    if (verb == "back") {
        return noArguments(ScriptStep::Kind::Back);
    }
    if (verb == "background" || verb == "foreground") {
        // Checked here because parseLifecycle is not given the words.
        if (words.size() != 1) {
            why = verb + " takes no arguments";
            return false;
        }
        return parseLifecycle(
            verb == "background" ? ScriptStep::Kind::Background : ScriptStep::Kind::Foreground, line, why);
    }
    if (verb == "screenshot") {
        if (words.size() != 2 || !isPlainName(words[1])) {
            why =
                "screenshot takes one plain file name (letters, digits, '_', '-', '.'; not starting with "
                "'.')";
            return false;
        }
        ScriptStep step{ScriptStep::Kind::Screenshot, line, 0, 0, 0, 0, 0, words[1], {}};
        add(step);
        return true;
    }
    if (verb == "answer") {
        return parseAnswer(words, line, why);
    }
    if (verb == "expect-call") {
        return parseExpect(ScriptStep::Kind::ExpectCall, words, line, why);
    }
    if (verb == "expect-no-call") {
        return parseExpect(ScriptStep::Kind::ExpectNoCall, words, line, why);
    }
    if (verb == "forget-calls") {
        return noArguments(ScriptStep::Kind::ForgetCalls);
    }
    if (verb == "tap-node") {
        return parseTapNode(words, line, why);
    }
    if (verb == "drag-node") {
        return parseDragNode(words, line, why);
    }
    if (verb == "wait-scene") {
        return parseWaitFor(ScriptStep::Kind::WaitScene, words, line, why);
    }
    if (verb == "wait-node") {
        return parseWaitFor(ScriptStep::Kind::WaitNode, words, line, why);
    }
    if (verb == "wait-gone") {
        return parseWaitFor(ScriptStep::Kind::WaitGone, words, line, why);
    }
    if (verb == "scroll-to") {
        return parseScrollTo(words, line, why);
    }
    if (verb == "expect-sound") {
        return parseExpectSound(words, line, why);
    }
    if (verb == "expect-no-missing-files") {
        return noArguments(ScriptStep::Kind::ExpectNoMissingFiles);
    }
    if (verb == "describe-scene") {
        if (words.size() != 2 || !isPlainName(words[1])) {
            why =
                "describe-scene takes one plain file name (letters, digits, '_', '-', '.'; not starting with "
                "'.')";
            return false;
        }
        add(ScriptStep{ScriptStep::Kind::DescribeScene, line, 0, 0, 0, 0, 0, words[1], {}});
        return true;
    }
    why = "unknown step \"" + verb + "\"";
    return false;
}

// A whole number means frames and a number ending in 's' means seconds: "wait 30" gives NextFrames
// with count 30, "wait 0.5s" gives WaitSeconds with 0.5. "wait 0.5" is neither and fails. Zero is
// allowed in both forms.
bool ScriptParser::parseWait(const std::vector<std::string>& words, int line, std::string& why) {
    if (words.size() == 2) {
        const std::string& amount = words[1];
        int frames = 0;
        if (parseCount(amount, 0, frames)) {
            add(ScriptStep{ScriptStep::Kind::NextFrames, line, frames, 0, 0, 0, 0, "", {}});
            return true;
        }
        double seconds = 0;
        if (amount.size() > 1 && amount.back() == 's' &&
            parseDecimal(amount.substr(0, amount.size() - 1), seconds) && seconds <= kMaxSeconds) {
            add(ScriptStep{ScriptStep::Kind::WaitSeconds, line, 0, seconds, 0, 0, 0, "", {}});
            return true;
        }
    }
    why = "wait takes a number of frames (wait 30) or seconds (wait 0.5s)";
    return false;
}

// Each coordinate is read on its own, so the two forms can be mixed. On a frame 800 wide, "0.5"
// gives 400 and "120" gives 120, while "800", "1.0" and "120.5" are refused, the last because its
// decimal point makes it a fraction above 1. `x` may already be set when `y` fails.
bool ScriptParser::parsePoint(const std::string& word, float& x, float& y, std::string& why) const {
    const size_t comma = word.find(',');
    const auto coordinate = [&](const std::string& part, int side, float& value) {
        double number = 0;
        if (!parseDecimal(part, number)) {
            return false;
        }
        // A decimal point makes a fraction of the frame; a whole number is a pixel. The far edge (the pixel
        // numbered `side`, the fraction 1.0) is just outside the frame, like any point beyond it.
        if (part.find('.') != std::string::npos) {
            if (number >= 1.0) {
                return false;
            }
            number *= side;
        } else if (number >= side) {
            return false;
        }
        value = static_cast<float>(number);
        return true;
    };
    if (comma == std::string::npos || !coordinate(word.substr(0, comma), _width, x) ||
        !coordinate(word.substr(comma + 1), _height, y)) {
        why = "\"" + word + "\" is not a point of the " + std::to_string(_width) + "x" +
              std::to_string(_height) + " frame (pixels like 120,300 or fractions like 0.5,0.5)";
        return false;
    }
    return true;
}

// Shared by press, move and release, and by parseTap for its checks. Without a third word the
// finger is 0.
bool ScriptParser::parseTouch(ScriptStep::Kind kind, const std::vector<std::string>& words, int line,
                              std::string& why) {
    ScriptStep step{kind, line, 0, 0, 0, 0, 0, "", {}};
    if (words.size() < 2 || words.size() > 3) {
        why = words[0] + " takes a point and an optional finger id";
        return false;
    }
    if (!parsePoint(words[1], step.x, step.y, why)) {
        return false;
    }
    if (words.size() == 3 && !parseCount(words[2], 0, step.touchId)) {
        why = "\"" + words[2] + "\" is not a finger id";
        return false;
    }
    // A press needs the finger up; a move or a release needs it down from an earlier press.
    const auto down = std::find(_fingersDown.begin(), _fingersDown.end(), step.touchId);
    if (kind == ScriptStep::Kind::Press && down != _fingersDown.end()) {
        why = "finger " + std::to_string(step.touchId) + " is already down";
        return false;
    }
    if (kind != ScriptStep::Kind::Press && down == _fingersDown.end()) {
        why = "finger " + std::to_string(step.touchId) + " is not down";
        return false;
    }
    if (kind == ScriptStep::Kind::Press) {
        _fingersDown.push_back(step.touchId);
    } else if (kind == ScriptStep::Kind::Release) {
        // `down` is still valid here: the list has not changed since the search, and the check
        // above has ruled out end().
        _fingersDown.erase(down);
    }
    add(step);
    return true;
}

// Lets parseTouch check the words and the finger as for a press, then replaces the step it added
// with the full press, one frame, release of tapSteps.
bool ScriptParser::parseTap(const std::vector<std::string>& words, int line, std::string& why) {
    if (!parseTouch(ScriptStep::Kind::Press, words, line, why)) {
        return false;
    }
    const ScriptStep press = _steps->back();
    _steps->pop_back();
    for (ScriptStep& step : tapSteps(press.x, press.y, press.touchId, line)) {
        add(std::move(step));
    }
    // parseTouch recorded the finger as down, so the search finds it. Left in the list, it would
    // make the next tap with the same finger fail as "already down".
    _fingersDown.erase(std::find(_fingersDown.begin(), _fingersDown.end(), press.touchId));
    return true;
}

// The frame between press and release lets the app run once with the finger down. This only builds
// the steps; it neither checks the point nor changes _fingersDown.
std::vector<ScriptStep> ScriptParser::tapSteps(float x, float y, int touchId, int line) {
    return {ScriptStep{ScriptStep::Kind::Press, line, 0, 0, touchId, x, y, "", {}},
            ScriptStep{ScriptStep::Kind::NextFrames, line, 1, 0, 0, 0, 0, "", {}},
            ScriptStep{ScriptStep::Kind::Release, line, 0, 0, touchId, x, y, "", {}}};
}

// Reads points until the word "frames" or the end of the line. The whole gesture is added at once
// and ends with its own release, so _fingersDown is only read, not changed.
bool ScriptParser::parseDrag(const std::vector<std::string>& words, int line, std::string& why) {
    std::vector<std::pair<float, float>> path;
    int frames = kDefaultDragFrames;
    for (size_t i = 1; i < words.size(); ++i) {
        if (words[i] == "frames") {
            // "frames" must be the last word but one. In "drag 10,10 50,50 frames 20" it is word 3
            // of 5, and 3 + 2 = 5 passes; anything after the number fails.
            if (i + 2 != words.size() || !parseCount(words[i + 1], 1, frames)) {
                why = "drag ends with an optional \"frames N\" (N at least 1)";
                return false;
            }
            break;
        }
        float x = 0;
        float y = 0;
        if (!parsePoint(words[i], x, y, why)) {
            return false;
        }
        path.emplace_back(x, y);
    }
    if (path.size() < 2) {
        why = "drag takes at least two points";
        return false;
    }
    // The steps from dragSteps use finger 0, so a script that is holding it would get a second
    // press without a release.
    if (std::find(_fingersDown.begin(), _fingersDown.end(), 0) != _fingersDown.end()) {
        why = "drag uses finger 0, which is already down";
        return false;
    }
    for (ScriptStep& step : dragSteps(path, frames, line)) {
        add(std::move(step));
    }
    return true;
}

// Gives a press, a one-frame wait and a move for each frame, then a release: 22 steps for 10
// frames. An empty path or fewer than one frame gives no steps, and a single point gives only
// press and release.
std::vector<ScriptStep> ScriptParser::dragSteps(const std::vector<std::pair<float, float>>& path, int frames,
                                                int line) {
    std::vector<ScriptStep> steps;
    if (path.empty() || frames < 1) {
        return steps;
    }
    // lengths[i] is the distance along the path from its start to point i. For 0,0 then 30,40 then
    // 30,90 it holds 0, 50, 100.
    std::vector<double> lengths{0};
    for (size_t i = 1; i < path.size(); ++i) {
        lengths.push_back(lengths.back() +
                          std::hypot(path[i].first - path[i - 1].first, path[i].second - path[i - 1].second));
    }
    steps.push_back(
        ScriptStep{ScriptStep::Kind::Press, line, 0, 0, 0, path[0].first, path[0].second, "", {}});
    // The finger moves at an even speed along the whole path, one move per frame.
    size_t segment = 1;
    for (int frame = 1; frame <= frames && path.size() > 1; ++frame) {
        const double distance = lengths.back() * frame / frames;
        // Moves on to the segment that holds this distance. With those lengths and 10 frames,
        // frame 5 is at 50 and stays in segment 1, ending at 30,40; frame 6 is at 60, goes to
        // segment 2 and has t = 10 / 50 = 0.2, which gives 30,50. `segment` only grows, as the
        // distance does, and stops at the last one.
        while (segment + 1 < path.size() && lengths[segment] < distance) {
            ++segment;
        }
        const double span = lengths[segment] - lengths[segment - 1];
        // Two equal points make a segment of length zero; taking its end avoids dividing by zero.
        const double t = span > 0 ? (distance - lengths[segment - 1]) / span : 1.0;
        const float x =
            static_cast<float>(path[segment - 1].first + (path[segment].first - path[segment - 1].first) * t);
        const float y = static_cast<float>(path[segment - 1].second +
                                           (path[segment].second - path[segment - 1].second) * t);
        steps.push_back(ScriptStep{ScriptStep::Kind::NextFrames, line, 1, 0, 0, 0, 0, "", {}});
        steps.push_back(ScriptStep{ScriptStep::Kind::Move, line, 0, 0, 0, x, y, "", {}});
    }
    // Uses the last point itself rather than the computed one, so rounding along the way does not
    // shift where the finger is lifted.
    steps.push_back(
        ScriptStep{ScriptStep::Kind::Release, line, 0, 0, 0, path.back().first, path.back().second, "", {}});
    return steps;
}

// Keeps only the name; whether such a node exists is not checked while parsing. The finger must be
// up, and it is not added to _fingersDown, so later lines still see it as up.
bool ScriptParser::parseTapNode(const std::vector<std::string>& words, int line, std::string& why) {
    ScriptStep step{ScriptStep::Kind::TapNode, line, 0, 0, 0, 0, 0, words.size() > 1 ? words[1] : "", {}};
    if (words.size() < 2 || words.size() > 3 || !isNodeName(step.name)) {
        why = "tap-node takes a node name (a string tag or member name) and an optional finger id";
        return false;
    }
    if (words.size() == 3 && !parseCount(words[2], 0, step.touchId)) {
        why = "\"" + words[2] + "\" is not a finger id";
        return false;
    }
    if (std::find(_fingersDown.begin(), _fingersDown.end(), step.touchId) != _fingersDown.end()) {
        why = "finger " + std::to_string(step.touchId) + " is already down";
        return false;
    }
    add(step);
    return true;
}

// The step tells its two forms apart by `args`: empty when the target is a point, held in x and y,
// else the nodes to pass in order. "drag-node a b c frames 20" gives name a, args b and c, and
// count 20.
bool ScriptParser::parseDragNode(const std::vector<std::string>& words, int line, std::string& why) {
    ScriptStep step{ScriptStep::Kind::DragNode, line, kDefaultDragFrames, 0, 0, 0, 0, "", {}};
    size_t stopsEnd = words.size();
    // Starts at 2, so a dragged node may itself be called "frames"; from the second name on, that
    // word always begins the ending. `stopsEnd` is the index just after the last stop.
    for (size_t i = 2; i < words.size(); ++i) {
        if (words[i] == "frames") {
            if (i + 2 != words.size() || !parseCount(words[i + 1], 1, step.count)) {
                why = "drag-node ends with an optional \"frames N\" (N at least 1)";
                return false;
            }
            stopsEnd = i;
            break;
        }
    }
    // The range is valid even for a bare "drag-node": `stopsEnd` is then 1 and the range is empty.
    // The count check below, which wants the verb, the node and at least one stop, refuses that
    // line.
    const bool namesValid =
        std::all_of(words.begin() + 1, words.begin() + static_cast<std::ptrdiff_t>(stopsEnd),
                    [](const std::string& word) { return isNodeName(word); });
    if (stopsEnd < 3 || !namesValid) {
        why =
            "drag-node takes a node name, where to (a point, or one or more nodes' names to pass through) "
            "and an optional \"frames N\"";
        return false;
    }
    if (std::find(_fingersDown.begin(), _fingersDown.end(), 0) != _fingersDown.end()) {
        why = "drag-node uses finger 0, which is already down";
        return false;
    }
    step.name = words[1];
    // A word with a comma is a point (and must be one of the frame); anything else names a node to pass.
    const auto isPoint = [](const std::string& word) { return word.find(',') != std::string::npos; };
    // A point is accepted only as the single stop. Next to other stops it reaches the loop below
    // and is refused.
    if (stopsEnd == 3 && isPoint(words[2])) {
        if (!parsePoint(words[2], step.x, step.y, why)) {
            return false;
        }
        add(step);
        return true;
    }
    for (size_t i = 2; i < stopsEnd; ++i) {
        if (isPoint(words[i])) {
            why = "drag-node passes through several nodes by name, not points (\"" + words[i] + "\")";
            return false;
        }
        step.args.push_back(words[i]);
    }
    add(step);
    return true;
}

// Serves wait-scene, wait-node and wait-gone, which differ only in their kind and in the wording
// of the error.
bool ScriptParser::parseWaitFor(ScriptStep::Kind kind, const std::vector<std::string>& words, int line,
                                std::string& why) {
    ScriptStep step{kind, line, 0, kDefaultWaitTimeout, 0, 0, 0, words.size() > 1 ? words[1] : "", {}};
    double seconds = 0;
    // The 's' is required, so "wait-node x 20" fails, and unlike "wait" a timeout of zero is
    // refused. `seconds` is used only after this check has passed.
    const bool timeoutValid = words.size() == 3 && words[2].size() > 1 && words[2].back() == 's' &&
                              parseDecimal(words[2].substr(0, words[2].size() - 1), seconds) && seconds > 0 &&
                              seconds <= kMaxSeconds;
    if (words.size() < 2 || words.size() > 3 || !isNodeName(step.name) ||
        (words.size() == 3 && !timeoutValid)) {
        why = words[0] +
              (kind == ScriptStep::Kind::WaitScene ? " takes a class name" : " takes a node name") +
              " and an optional timeout in seconds (20s; 10s when not given)";
        return false;
    }
    if (words.size() == 3) {
        step.seconds = seconds;
    }
    add(step);
    return true;
}

// The first point goes to x and y, the second to toX and toY, and `count` holds the number of
// tries.
bool ScriptParser::parseScrollTo(const std::vector<std::string>& words, int line, std::string& why) {
    ScriptStep step{ScriptStep::Kind::ScrollTo,       line, kDefaultScrolls, 0, 0, 0, 0,
                    words.size() > 1 ? words[1] : "", {}};
    // Only two lengths are possible: four words, or six with "max" as the fifth. "scroll-to a
    // 10,90 10,10 max 5" is six words and sets the count to 5.
    const bool triesGiven = words.size() == 6 && words[4] == "max";
    if ((words.size() != 4 && !triesGiven) || !isNodeName(step.name)) {
        why = "scroll-to takes a node name, the two points of one drag and an optional \"max N\"";
        return false;
    }
    if (!parsePoint(words[2], step.x, step.y, why) || !parsePoint(words[3], step.toX, step.toY, why)) {
        return false;
    }
    if (triesGiven && !parseCount(words[5], 1, step.count)) {
        why = "scroll-to ends with an optional \"max N\" (N at least 1)";
        return false;
    }
    if (std::find(_fingersDown.begin(), _fingersDown.end(), 0) != _fingersDown.end()) {
        why = "scroll-to uses finger 0, which is already down";
        return false;
    }
    add(step);
    return true;
}

// The path may be bare or quoted; quotes are needed when it holds a blank or a '#'. It is stored
// without them. An empty pair of quotes gives an empty path and fails.
bool ScriptParser::parseExpectSound(const std::vector<std::string>& words, int line, std::string& why) {
    const std::string path = words.size() == 2 && isQuoted(words[1]) ? unquote(words[1])
                             : words.size() == 2                     ? words[1]
                                                                     : "";
    if (path.empty() || path.size() > 4 * kMaxNameLength) {
        why = "expect-sound takes the sound's path as the app names it (sound/btn.mp3)";
        return false;
    }
    add(ScriptStep{ScriptStep::Kind::ExpectSound, line, 0, 0, 0, 0, 0, path, {}});
    return true;
}

// The two verbs have to alternate, starting with "background". A repeated one would leave the
// state unchanged and is refused.
bool ScriptParser::parseLifecycle(ScriptStep::Kind kind, int line, std::string& why) {
    const bool toBackground = kind == ScriptStep::Kind::Background;
    if (toBackground == _inBackground) {
        why = toBackground ? "the app is already in the background" : "the app is not in the background";
        return false;
    }
    _inBackground = toBackground;
    if (toBackground) {
        // The launcher cancels the fingers of an app that leaves the screen, as a phone does.
        _fingersDown.clear();
    }
    add(ScriptStep{kind, line, 0, 0, 0, 0, 0, "", {}});
    return true;
}

// The kind of question goes to `name` and the reply to `args`: "answer msgbox 1" gives args 1, and
// a quoted text after the button becomes the second entry, unquoted. A missing or unknown kind
// matches no branch, so `valid` stays false.
bool ScriptParser::parseAnswer(const std::vector<std::string>& words, int line, std::string& why) {
    ScriptStep step{ScriptStep::Kind::Answer, line, 0, 0, 0, 0, 0, words.size() > 1 ? words[1] : "", {}};
    int button = 0;
    bool valid = false;
    if (step.name == "msgbox") {
        valid = (words.size() == 3 || (words.size() == 4 && isQuoted(words[3]))) &&
                parseCount(words[2], 0, button);
        if (valid) {
            step.args.push_back(words[2]);
            if (words.size() == 4) {
                step.args.push_back(unquote(words[3]));
            }
        }
    } else if (step.name == "permission") {
        valid = words.size() == 3 && (words[2] == "granted" || words[2] == "denied");
    } else if (step.name == "kidslock") {
        valid = words.size() == 3 && (words[2] == "pass" || words[2] == "fail");
    }
    if (!valid) {
        why = "answer takes: msgbox BUTTON [\"text\"] | permission granted|denied | kidslock pass|fail";
        return false;
    }
    // Permission and kidslock reach this with no args yet and take their one word here. For msgbox
    // the button is already stored, so it is not added twice.
    if (step.args.empty()) {
        step.args.push_back(words[2]);
    }
    add(step);
    return true;
}

// Arguments are kept as written, with the quotes that splitWords leaves on, because they are
// compared with the log's quoted form. With no words after the method, `args` is empty.
bool ScriptParser::parseExpect(ScriptStep::Kind kind, const std::vector<std::string>& words, int line,
                               std::string& why) {
    if (words.size() < 2 || !isHostMethod(words[1])) {
        why = words[0] + " takes a host method (Class.method) and optionally its arguments";
        return false;
    }
    add(ScriptStep{kind, line, 0, 0, 0, 0, 0, words[1],
                   std::vector<std::string>(words.begin() + 2, words.end())});
    return true;
}

// `firstLine` is set to the line of the first such step and left alone when there is none.
// ForgetCalls by itself does not count as using the log.
bool ScriptParser::usesHostCallLog(const std::vector<ScriptStep>& steps, int& firstLine) {
    for (const ScriptStep& step : steps) {
        if (step.kind == ScriptStep::Kind::ExpectCall || step.kind == ScriptStep::Kind::ExpectNoCall) {
            firstLine = step.line;
            return true;
        }
    }
    return false;
}
