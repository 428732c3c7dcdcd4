/*
 * Works through a list of script steps with a cursor, _next, before each frame. beforeFrame()
 * first honours whatever still holds the script back (frames to pass, a time, something that must
 * show), then delivers steps until one returns false. Steps that name a node are resolved only
 * when reached, by inserting primitive steps at the cursor. A screenshot is only noted there;
 * afterFrame() has to run once the frame is drawn to save it. The first failure fills _error, and
 * from then on both calls return false and nothing more is delivered.
 */
#include "desktop/ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "desktop/ScriptParser.h"

namespace {

// Frame times are sums of floats; a wait that ends within this of its deadline has reached it.
constexpr double kTimeTolerance = 1e-6;

// This text is both shown in error messages and compared with the log by matches(), so its form,
// such as "show(a, b)", has to stay exactly as the log writes a call.
std::string describeCall(const ScriptStep& step) {
    std::string call = step.name + "(";
    for (size_t i = 0; i < step.args.size(); ++i) {
        call += (i ? ", " : "") + step.args[i];
    }
    return call + (step.args.empty() ? "...)" : ")");
}

// Without arguments a check matches any call of the method; with them, exactly that call as logged.
bool matches(const ScriptStep& step, const std::string& call) {
    if (step.args.empty()) {
        // The opening bracket is part of the compared prefix, so a check for "show" does not match
        // a call "showAd(1)".
        return call.compare(0, step.name.size() + 1, step.name + "(") == 0;
    }
    return call == describeCall(step);
}

// Strips at most one extension, comparing case-sensitively. A path that is nothing but ".ogg" is
// returned whole, so a stem is empty only for an empty path.
std::string withoutSoundExtension(const std::string& path) {
    for (const char* extension : {".mp3", ".ogg", ".wav"}) {
        const size_t length = std::char_traits<char>::length(extension);
        if (path.size() > length && path.compare(path.size() - length, length, extension) == 0) {
            return path.substr(0, path.size() - length);
        }
    }
    return path;
}

// The app names a sound by its path in the pack ("sound/btn.mp3"); what starts is the file found for it (the
// pack's ".ogg" of the same name, under the resource root).
bool soundMatches(const std::string& file, const std::string& named) {
    const std::string fileStem = withoutSoundExtension(file);
    const std::string namedStem = withoutSoundExtension(named);
    if (fileStem == namedStem) {
        return true;
    }
    // The named stem may also be the tail of the file's stem, but only from a path separator on:
    // "res/sound/btn.ogg" matches "sound/btn.mp3", while "res/mysound/btn.ogg" does not.
    return fileStem.size() > namedStem.size() &&
           fileStem.compare(fileStem.size() - namedStem.size(), namedStem.size(), namedStem) == 0 &&
           fileStem[fileStem.size() - namedStem.size() - 1] == '/';
}

// %g drops trailing zeros, so 10.0 reads "10 s" and 0.5 reads "0.5 s".
std::string secondsText(double seconds) {
    char text[32];
    std::snprintf(text, sizeof(text), "%g s", seconds);
    return text;
}

std::string joined(const std::vector<std::string>& words, const std::string& separator) {
    std::string text;
    for (const std::string& word : words) {
        text += (text.empty() ? "" : separator) + word;
    }
    return text;
}

}  // namespace

bool ScriptRunner::beforeFrame(double frameTime) {
    if (failed()) {
        return false;
    }
    // Every frame, so the engine's short list of started sounds never overflows between two checks.
    collectStartedSounds();
    // The frame that delivered the NextFrames step was already counted there, so this counts down
    // only the rest.
    if (_framesToPass > 0) {
        --_framesToPass;
        return true;
    }
    // Once the time is reached, control falls through, and the steps after the wait are delivered
    // before this same frame.
    if (_waitingForTime) {
        if (frameTime + kTimeTolerance < _waitUntil) {
            return true;
        }
        _waitingForTime = false;
    }
    if (_waitingForShow) {
        // Looked at before the deadline is, so something that shows up just as the time runs out
        // still counts as shown.
        if (!isShown(_showStep)) {
            if (frameTime + kTimeTolerance < _showDeadline) {
                return true;
            }
            return fail(_showStep.line, whyNotShown(_showStep));
        }
        _waitingForShow = false;
    }
    while (_next < _steps.size() && !failed() && _app.isRunning()) {
        // A copy: a step by name inserts the steps it resolved to, which moves the others.
        const ScriptStep step = _steps[_next++];
        // False means either that this frame should be drawn or that the step failed; the return
        // after the loop tells the two apart through failed().
        if (!deliver(step, frameTime)) {
            break;
        }
    }
    return !failed();
}

bool ScriptRunner::deliver(const ScriptStep& step, double frameTime) {
    using Kind = ScriptStep::Kind;
    switch (step.kind) {
        case Kind::NextFrames:
            // Without this case the count would become -1, and finished(), which wants exactly 0,
            // would not come true. With a count of 3, this frame passes, _framesToPass is 2, and
            // the following step is delivered before the fourth frame.
            if (step.count == 0) {
                return true;
            }
            // This frame is the first of them.
            _framesToPass = step.count - 1;
            return false;
        case Kind::WaitSeconds:
            // A wait of zero seconds returns true, so the next step is delivered before the same
            // frame.
            _waitingForTime = step.seconds > 0;
            _waitUntil = frameTime + step.seconds;
            return !_waitingForTime;
        case Kind::Press:
            _app.touchBegan(step.touchId, step.x, step.y);
            return true;
        case Kind::Move:
            _app.touchMoved(step.touchId, step.x, step.y);
            return true;
        case Kind::Release:
            _app.touchEnded(step.touchId, step.x, step.y);
            return true;
        case Kind::Back:
            _app.back();
            return true;
        case Kind::Background:
            _app.background();
            return true;
        case Kind::Foreground:
            _app.foreground();
            return true;
        case Kind::Screenshot:
            // Returning false keeps later steps from changing the frame that is to be saved. The
            // line is kept too, because the cursor has moved on by the time saving can fail.
            _pendingScreenshot = step.name;
            _pendingScreenshotLine = step.line;
            return false;
        case Kind::Answer:
            return _app.answerHost(step.name, step.args) ||
                   fail(step.line, "the host did not take the answer " + step.name);
        case Kind::ExpectCall:
        case Kind::ExpectNoCall:
            return checkCalls(step);
        case Kind::ForgetCalls: {
            // The log itself is left alone; only the index from which checkCalls() searches moves
            // to its present end.
            const auto calls = _app.hostCalls();
            _firstCall = calls ? calls->size() : 0;
            return true;
        }
        case Kind::TapNode:
            return tapNode(step);
        case Kind::ScrollTo:
            return scrollTo(step);
        case Kind::DragNode:
            return dragNode(step);
        case Kind::WaitScene:
        case Kind::WaitNode:
        case Kind::WaitGone:
            return startWaitingToShow(step, frameTime);
        case Kind::ExpectSound:
            return checkSound(step);
        case Kind::ExpectNoMissingFiles:
            return checkNoMissingFiles(step);
        case Kind::DescribeScene: {
            std::string why;
            return _app.saveSceneDescription(step.name, why) || fail(step.line, why);
        }
    }
    return true;
}

// The cursor already stands after the step being delivered, so the new steps come next, ahead of
// the rest of the script. The insertion can move the whole vector, so no reference into _steps may
// be held across this call.
void ScriptRunner::expandInto(std::vector<ScriptStep> steps) {
    _steps.insert(_steps.begin() + static_cast<std::ptrdiff_t>(_next), std::make_move_iterator(steps.begin()),
                  std::make_move_iterator(steps.end()));
}

// The first class is taken as the scene and the others as lying on it: Menu, Shop gives "the scene
// is Menu with Shop on it".
std::string ScriptRunner::whatIsShown() {
    const std::vector<std::string> classes = _app.shownSceneClasses();
    if (classes.empty()) {
        return "no scene is shown";
    }
    std::string text = "the scene is " + classes[0];
    if (classes.size() > 1) {
        text +=
            " with " + joined(std::vector<std::string>(classes.begin() + 1, classes.end()), ", ") + " on it";
    }
    return text;
}

// When this returns false the step has already been failed with its reason, so callers just return
// false. Only on success are x and y written.
bool ScriptRunner::touchPointOf(const ScriptStep& step, const std::string& name, float& x, float& y) {
    glanport::FrameRect rect;
    if (!_app.findNode(name, rect)) {
        return fail(step.line, "no visible node carries the name \"" + name + "\"; " + whatIsShown());
    }
    const glanport::Vec2 centre = rect.centre();
    // The finiteness test is needed because comparisons with NaN are false, so such a centre would
    // slip through the range checks. The far edges are exclusive: in a frame 720 wide, 719.5 is
    // accepted and 720 is not.
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || centre.x < 0 || centre.y < 0 ||
        centre.x >= _app.frameWidth() || centre.y >= _app.frameHeight()) {
        return fail(step.line, "the node \"" + name + "\" is off the frame (its centre is at " +
                                   std::to_string(static_cast<int>(centre.x)) + "," +
                                   std::to_string(static_cast<int>(centre.y)) + ")");
    }
    x = centre.x;
    y = centre.y;
    return true;
}

bool ScriptRunner::tapNode(const ScriptStep& step) {
    float x = 0;
    float y = 0;
    if (!touchPointOf(step, step.name, x, y)) {
        return false;
    }
    // The press and the release both use the point found now, even if the node moves during the
    // frame between them.
    expandInto(ScriptParser::tapSteps(x, y, step.touchId, step.line));
    return true;
}

// One drag at a time, each followed by a rest, and the step again after it with one try less, until the node
// is wholly in the frame.
bool ScriptRunner::scrollTo(const ScriptStep& step) {
    glanport::FrameRect rect;
    const bool found = _app.findNode(step.name, rect);
    // Here the edges are inclusive: a node whose right side equals the frame width is wholly in
    // the frame.
    if (found && rect.left >= 0 && rect.top >= 0 && rect.left + rect.width <= _app.frameWidth() &&
        rect.top + rect.height <= _app.frameHeight()) {
        return true;
    }
    // Tested after the position, so a node brought in by the last drag still passes. A count of 2
    // means look, drag, look, drag, look, and only then fail.
    if (step.count <= 0) {
        return fail(step.line,
                    "the node \"" + step.name + "\" did not come wholly into the frame; " + whatIsShown());
    }
    // A node seen before the frame's start (left of it, or above) is brought in by the drag the other way.
    const bool before = found && (rect.left < 0 || rect.top < 0);
    // A node that is not found at all leaves before false, so the search goes in the direction the
    // script gave.
    const std::pair<float, float> from =
        before ? std::make_pair(step.toX, step.toY) : std::make_pair(step.x, step.y);
    const std::pair<float, float> to =
        before ? std::make_pair(step.x, step.y) : std::make_pair(step.toX, step.toY);
    std::vector<ScriptStep> steps =
        ScriptParser::dragSteps({from, to}, ScriptParser::kScrollDragFrames, step.line);
    // The values are positional and follow the field order of ScriptStep; toX and toY are left to
    // their defaults. The rest lets the view settle, so the next look does not judge a node that
    // is still moving.
    steps.push_back(ScriptStep{
        ScriptStep::Kind::NextFrames, step.line, ScriptParser::kScrollRestFrames, 0, 0, 0, 0, "", {}});
    ScriptStep again = step;
    --again.count;
    // The repeated step goes last, so it is reached only after the drag and the rest, and looks
    // the node up afresh.
    steps.push_back(again);
    expandInto(std::move(steps));
    return true;
}

// The path starts at the named node's centre and goes through the centres of the nodes in args, or
// to the step's own x,y when there are none. The points are fixed at this moment; a node that
// moves during the drag is not followed.
bool ScriptRunner::dragNode(const ScriptStep& step) {
    std::vector<std::pair<float, float>> path(1);
    if (!touchPointOf(step, step.name, path[0].first, path[0].second)) {
        return false;
    }
    if (step.args.empty()) {
        path.emplace_back(step.x, step.y);
    }
    // Every stop is looked up before the finger goes down, so a missing one fails with nothing touched.
    for (const std::string& stop : step.args) {
        path.emplace_back();
        if (!touchPointOf(step, stop, path.back().first, path.back().second)) {
            return false;
        }
    }
    expandInto(ScriptParser::dragSteps(path, step.count, step.line));
    return true;
}

// The time and the current scene end each message, as in: no node "ok" showed within 10 s; the
// scene is Menu.
std::string ScriptRunner::whyNotShown(const ScriptStep& step) {
    const std::string within = secondsText(step.seconds) + "; " + whatIsShown();
    switch (step.kind) {
        case ScriptStep::Kind::WaitScene:
            return "no scene or popup of class \"" + step.name + "\" showed within " + within;
        case ScriptStep::Kind::WaitGone:
            return "the node \"" + step.name + "\" was still shown after " + within;
        default:
            return "no node \"" + step.name + "\" showed within " + within;
    }
}

bool ScriptRunner::isShown(const ScriptStep& step) {
    if (step.kind == ScriptStep::Kind::WaitNode || step.kind == ScriptStep::Kind::WaitGone) {
        glanport::FrameRect rect;
        // For WaitNode the right side is true, so the node has to be found; for WaitGone it is
        // false, so the node has to be absent.
        return _app.findNode(step.name, rect) == (step.kind == ScriptStep::Kind::WaitNode);
    }
    const std::vector<std::string> classes = _app.shownSceneClasses();
    return std::any_of(classes.begin(), classes.end(), [&](const std::string& shown) {
        return glanport::EngineInspector::isClassNamed(shown, step.name);
    });
}

// Something already shown costs no frame. Otherwise beforeFrame() looks again before each later
// frame, so even a timeout of zero gets a second look before it fails.
bool ScriptRunner::startWaitingToShow(const ScriptStep& step, double frameTime) {
    if (isShown(step)) {
        return true;
    }
    _waitingForShow = true;
    _showStep = step;
    _showDeadline = frameTime + step.seconds;
    return false;
}

void ScriptRunner::collectStartedSounds() {
    for (std::string& sound : _app.takeStartedSounds()) {
        _startedSounds.push_back(std::move(sound));
    }
    // Drops the oldest beyond the limit: with 2005 held, the first five go.
    if (_startedSounds.size() > kSoundsKept) {
        _startedSounds.erase(
            _startedSounds.begin(),
            _startedSounds.begin() + static_cast<std::ptrdiff_t>(_startedSounds.size() - kSoundsKept));
    }
}

// Each check uses up the sound it found and the ones before it, so successive checks also check the order.
bool ScriptRunner::checkSound(const ScriptStep& step) {
    // Steps delivered earlier in this same pass may have started sounds since beforeFrame() last
    // collected them.
    collectStartedSounds();
    const auto found = std::find_if(_startedSounds.begin(), _startedSounds.end(),
                                    [&](const std::string& file) { return soundMatches(file, step.name); });
    if (found != _startedSounds.end()) {
        // With a, b and c started, a check for b leaves only c, so a later check for a fails
        // unless it starts again. A failed check removes nothing.
        _startedSounds.erase(_startedSounds.begin(), found + 1);
        return true;
    }
    std::string why =
        "expected the sound " + step.name + " to have started since the last check; started were:";
    for (const std::string& file : _startedSounds) {
        why += "\n  " + file;
    }
    if (_startedSounds.empty()) {
        why += " none";
    }
    return fail(step.line, why);
}

bool ScriptRunner::checkNoMissingFiles(const ScriptStep& step) {
    const std::vector<std::string> missing = _app.missingFiles();
    if (missing.empty()) {
        return true;
    }
    std::string why =
        std::to_string(missing.size()) + " file" + (missing.size() == 1 ? " was" : "s were") + " not found:";
    // The message gives the full number but names only the first ones; 21 missing files give 20
    // names and an ellipsis.
    for (size_t i = 0; i < missing.size() && i < kMissingFilesNamed; ++i) {
        why += "\n  " + missing[i];
    }
    if (missing.size() > kMissingFilesNamed) {
        why += "\n  ...";
    }
    return fail(step.line, why);
}

bool ScriptRunner::checkCalls(const ScriptStep& step) {
    const auto calls = _app.hostCalls();
    if (!calls) {
        return fail(step.line, "host-call checks need the recording services (--services recording)");
    }
    // The clamp keeps the start inside the log should it be shorter than the forgotten index.
    // Unlike sounds, calls are not used up, so one call can satisfy several checks.
    const auto begin = calls->begin() + static_cast<std::ptrdiff_t>(std::min(_firstCall, calls->size()));
    const auto found =
        std::find_if(begin, calls->end(), [&](const std::string& call) { return matches(step, call); });
    const bool expected = step.kind == ScriptStep::Kind::ExpectCall;
    if ((found != calls->end()) == expected) {
        return true;
    }
    // Dereferencing found is valid in the second branch: a check for no call gets here only when
    // one was found.
    std::string why = expected
                          ? "expected a host call " + describeCall(step) + "; the calls were:"
                          : "expected no host call " + describeCall(step) + "; found " + *found + " among:";
    for (auto call = begin; call != calls->end(); ++call) {
        why += "\n  " + *call;
    }
    if (begin == calls->end()) {
        why += " none";
    }
    return fail(step.line, why);
}

bool ScriptRunner::afterFrame() {
    if (_pendingScreenshot.empty() || failed()) {
        return !failed();
    }
    std::string why;
    const std::string name = std::move(_pendingScreenshot);
    // A moved-from string has no guaranteed content, and an empty name is what marks that no
    // screenshot is pending. Clearing before the save also means a failed one is not tried again.
    _pendingScreenshot.clear();
    if (!_app.saveScreenshot(name, why)) {
        return fail(_pendingScreenshotLine, why);
    }
    return true;
}

// A pending screenshot comes first because the cursor has already passed its step. Steps inserted
// by expandInto() carry the line of the step they came from.
int ScriptRunner::pendingLine() const {
    if (!_pendingScreenshot.empty()) {
        return _pendingScreenshotLine;
    }
    return _next < _steps.size() ? _steps[_next].line : 0;
}

// Returns false so callers can fail and return in one expression. The prefix keeps _error
// non-empty even for an empty reason, which failed() relies on.
bool ScriptRunner::fail(int line, const std::string& why) {
    _error = "script line " + std::to_string(line) + ": " + why;
    return false;
}
