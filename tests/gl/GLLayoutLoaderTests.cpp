/*
 * Reads layouts from text held in memory, puts the resulting nodes on a running scene and checks
 * what came of their properties. The fixture writes tiny pictures and a font, registers two sprite
 * frames and gives the reader a loader that looks names up in a map. A test then loads a layout,
 * fetches nodes by name through the owner, and steps frames or sends touches to make timelines,
 * particles and menu items act. Warnings are caught by a log sink throughout: the good example
 * must leave none, while a row of the bad-input table must produce its own.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cctype>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/label/Label.h"
#include "engine/layer/LayerColor.h"
#include "engine/layout/AnimationManager.h"
#include "engine/layout/LayoutReader.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemImage.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/renderer/Texture2D.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/engine/LayoutFormatExamples.h"
#include "tests/engine/LayoutTestSupport.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;
using glanport::layouttest::layoutFormatExample;
using glanport::layouttest::memberNode;
using glanport::layouttest::RecordingOwner;

namespace {

// A readable test name from a case's description.
template <class Case>
std::string caseName(const ::testing::TestParamInfo<Case>& info) {
    // GoogleTest accepts only letters, digits and underscores here, so "shown, hidden, shown"
    // becomes "shown__hidden__shown". Names must be unique within a suite, so two descriptions may
    // not differ in punctuation alone.
    std::string name;
    for (const char* c = info.param.what; *c; ++c) {
        // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    }
    return name;
}

const Color4B kRed(255, 0, 0, 255);
const Color4B kGreen(0, 255, 0, 255);
const Color4B kBlue(0, 0, 255, 255);

// The pictures of the guide's drawing example as resource files, layouts read from memory onto the
// running scene, and the log lines of each case.
class GLLayoutLoader : public SceneGLTest {
protected:
    // The sink goes in before any picture or layout is loaded, so a warning from the set-up itself
    // also ends up in _logLines and fails the test that expects none.
    void SetUp() override {
        SceneGLTest::SetUp();
        // Keeps warnings and errors as "tag: message" and drops lower priorities. The lambda
        // captures this fixture, so TearDown has to remove it before the fixture is destroyed.
        setLogSink([this](LogPriority priority, const std::string& tag, const std::string& message) {
            if (priority >= LogPriority::Warn) {
                _logLines.push_back(tag + ": " + message);
            }
        });
        writeSolidPng("star.png", 8, 8, kRed);
        writeSolidPng("star_lit.png", 8, 8, kGreen);
        // The left half is red and the right half blue, which matches the two 16x16 sprite frames
        // cut from it below.
        writePng("coins.png", 32, 16, [](int x, int) { return x < 16 ? kRed : kBlue; });
        writeSolidPng("button.png", 16, 16, kBlue);
        writeSolidPng("button_on.png", 16, 16, kGreen);
        writeSolidPng("button_off.png", 16, 16, Color4B(90, 90, 90, 255));
        writeSolidPng("spark.png", 4, 4, Color4B(255, 255, 255, 255));
        // copy_file does not create directories, so "fonts" has to exist first. The fallback font
        // is copied under the name the example layout asks for, so that its label finds a usable
        // file.
        std::filesystem::create_directories(resourceDirectory() + "/fonts");
        std::filesystem::copy_file(Label::kFallbackFont, resourceDirectory() + "/fonts/round.ttf");
        // Both frames share this one texture. Tests therefore tell them apart by texture
        // rectangle: x starts at 0 for "coin" and at 16 for "coin_turned".
        Texture2D* coins = renderer().getTextureCache().addResourceImage("coins.png", true);
        ASSERT_NE(coins, nullptr);
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(coins, Rect(0, 0, 16, 16)),
                                                        "coin");
        SpriteFrameCache::getInstance()->addSpriteFrame(SpriteFrame::create(coins, Rect(16, 0, 16, 16)),
                                                        "coin_turned");
        _files["drawing.ccbi"] = layoutFormatExample("drawing.ccbi");
        ASSERT_FALSE(_files["drawing.ccbi"].empty());

        // The reference that comes with new belongs to the fixture and is given back in TearDown.
        _owner = new RecordingOwner();
        _reader = LayoutReader::create();
        // The retain keeps the reader beyond the current autorelease pool, across all the frames a
        // test steps; TearDown has the matching release.
        _reader->retain();
        // Replaces file access with the _files map. The lambda looks the name up at the time of
        // the call, so text added to the map after SetUp, as loadText does, is found too.
        _reader->setFileLoader([this](const std::string& name, std::string* resolvedPath) {
            auto found = _files.find(name);
            if (found == _files.end()) {
                // An unknown name is answered with an empty text and an empty path, never with the
                // path of an earlier lookup.
                resolvedPath->clear();
                return std::string();
            }
            *resolvedPath = "memory:" + name;
            return found->second;
        });
        // load() adds its nodes to the running scene, so a scene has to be running before any test
        // body starts. The frame lets it enter.
        runNewScene();
        stepFrame();
    }

    // The reader and the owner are released only after the base has torn down, so they outlive
    // whatever it still does with the scene. The sink goes last and so still catches warnings
    // logged on the way.
    void TearDown() override {
        SceneGLTest::TearDown();
        _reader->release();
        _owner->release();
        setLogSink(nullptr);
    }

    // Read onto the running scene, so that its timelines, particles and touches run with the frames.
    Node* load(const std::string& file) {
        // The last argument is the size the root is laid out in, here the whole square design
        // area. A failed read gives null, which is passed on without touching the scene, so that
        // the test can assert on it.
        Node* root = _reader->readNodeGraphFromFile(file, _owner, Size(kSize, kSize));
        if (root) {
            director()->getRunningScene()->addChild(root);
        }
        return root;
    }
    Node* loadText(const std::string& text) {
        // Each call overwrites the same entry, so the text has to be in the map before load() asks
        // the loader for it.
        _files["inline.ccbi"] = text;
        return load("inline.ccbi");
    }

    // The cast gives null for a node of another class, so the null check after a lookup tests the
    // class as well as the name.
    template <class T>
    T* member(const std::string& name) {
        return dynamic_cast<T*>(memberNode(*_owner, name));
    }

    // Relies on the cache handing out one texture object per file. That is what lets the tests
    // compare a node's texture with this one by pointer instead of comparing pixels.
    Texture2D* texture(const std::string& file) {
        return renderer().getTextureCache().addResourceImage(file, true);
    }

    // A frame lasts 1/60 s, so steps(15) moves timelines and particles on by 0.25 s.
    void steps(int frames) {
        for (int i = 0; i < frames; ++i) {
            stepFrame();
        }
    }

    // Positions in design points; the window is as many pixels, with y growing downwards.
    static void touch(void (TouchDispatcher::*phase)(int, float, float), float x, float y) {
        (director()->getTouchDispatcher()->*phase)(1, x, static_cast<float>(kSize) - y);
    }
    // Press and release at one point with the same touch id, and no frame between them: a click
    // has to be delivered by the events themselves, not by the next update.
    static void tap(float x, float y) {
        touch(&TouchDispatcher::touchesBegan, x, y);
        touch(&TouchDispatcher::touchesEnded, x, y);
    }

    // Looks for a part of a line, so a test can name the telling words without the tag or the rest
    // of the message.
    bool logged(const std::string& fragment) const {
        for (const std::string& line : _logLines) {
            if (line.find(fragment) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // Supplies the named members and the selectors, and records which selectors were asked for,
    // with which target, and how often the click handler ran.
    RecordingOwner* _owner = nullptr;
    LayoutReader* _reader = nullptr;
    // Layout texts by file name, read through the reader's file loader.
    std::map<std::string, std::string> _files;
    // The warnings and errors since SetUp, oldest first.
    std::vector<std::string> _logLines;
};

// Walks the example node by node and compares each getter with the value written in the layout. A
// property that is silently dropped shows up as a default value here, and one that is refused
// shows up in the log check first.
TEST_F(GLLayoutLoader, TheGuidesExampleReadsEveryClassAndPropertyIntoItsNode) {
    Node* root = load("drawing.ccbi");
    ASSERT_NE(root, nullptr);
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list.
    EXPECT_TRUE(_logLines.empty()) << _logLines.front();

    auto* backdrop = member<LayerColor>("@tag(backdrop)");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getContentSize(), Size(64, 32));
    EXPECT_EQ(backdrop->getColor(), Color3B(0, 0, 128));
    EXPECT_EQ(backdrop->getOpacity(), 128);
    EXPECT_EQ(backdrop->getBlendFunc(), BlendFunc::straight());

    auto* star = member<Sprite>("@tag(star)");
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->getTexture(), texture("star.png"));
    EXPECT_EQ(star->getContentSize(), Size(8, 8));
    EXPECT_EQ(star->getPosition(), Vec2(16, 16));
    EXPECT_TRUE(star->isFlipX());
    EXPECT_FALSE(star->isFlipY());
    EXPECT_EQ(star->getBlendFunc(), BlendFunc::additive());

    auto* coin = member<Sprite>("@tag(coin)");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getTexture(), texture("coins.png"));
    EXPECT_EQ(coin->getTextureRect(), Rect(0, 0, 16, 16));
    EXPECT_TRUE(coin->isFlipY());
    // The outer parentheses keep the comma between the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(coin->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));

    auto* title = member<Label>("@tag(title)");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Aa");
    EXPECT_EQ(title->getFontName(), "fonts/round.ttf");
    EXPECT_EQ(title->getFontSize(), 12.0f);
    EXPECT_EQ(title->getDimensions(), Size(60, 20));
    EXPECT_EQ(title->getHorizontalAlignment(), TextHAlignment::Center);
    EXPECT_EQ(title->getVerticalAlignment(), TextVAlignment::Bottom);
    EXPECT_EQ(title->getColor(), Color3B(255, 200, 0));
    EXPECT_NE(title->getTexture(), nullptr);
    // With dimensions set, the label takes that box as its size, not the smaller extent of the two
    // drawn letters.
    EXPECT_EQ(title->getContentSize(), Size(60, 20));

    auto* menu = member<Menu>("@tag(menu)");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_TRUE(menu->isTouchEnabled());

    auto* start = member<MenuItemImage>("@tag(start)");
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getParent(), menu);
    EXPECT_EQ(start->getContentSize(), Size(16, 16));
    EXPECT_EQ(dynamic_cast<Sprite*>(start->getNormalImage())->getTexture(), texture("button.png"));
    EXPECT_EQ(dynamic_cast<Sprite*>(start->getSelectedImage())->getTexture(), texture("button_on.png"));
    EXPECT_EQ(dynamic_cast<Sprite*>(start->getDisabledImage())->getTexture(), texture("button_off.png"));
    EXPECT_TRUE(start->isEnabled());
    // Comparing the whole list also proves that the selector was resolved exactly once while
    // reading.
    EXPECT_EQ(_owner->resolvedSelectors, std::vector<std::string>{"onClickStart"});

    auto* sparks = member<ParticleSystem>("@tag(sparks)");
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getTotalParticles(), 50);
    EXPECT_EQ(sparks->getDuration(), ParticleSystem::kDurationInfinity);
    EXPECT_EQ(sparks->getEmissionRate(), 20.0f);
    EXPECT_EQ(sparks->getLife(), 1.5f);
    EXPECT_EQ(sparks->getLifeVariance(), 0.5f);
    EXPECT_EQ(sparks->getSpeed(), 40.0f);
    EXPECT_EQ(sparks->getSpeedVariance(), 10.0f);
    EXPECT_EQ(sparks->getAngle(), 90.0f);
    EXPECT_EQ(sparks->getAngleVariance(), 30.0f);
    EXPECT_EQ(sparks->getGravity(), Vec2(0, -20));
    // The four channels are compared as a list, so a failure prints all of them together.
    const Color4F startColor = sparks->getStartColor();
    EXPECT_EQ((std::vector<float>{startColor.r, startColor.g, startColor.b, startColor.a}),
              (std::vector<float>{1, 1, 0, 1}));
    const Color4F endColor = sparks->getEndColor();
    EXPECT_EQ((std::vector<float>{endColor.r, endColor.g, endColor.b, endColor.a}),
              (std::vector<float>{1, 0, 0, 0}));
    EXPECT_EQ(sparks->getStartSize(), 6.0f);
    EXPECT_EQ(sparks->getStartSizeVariance(), 2.0f);
    EXPECT_EQ(sparks->getEndSize(), 1.0f);
    EXPECT_EQ(sparks->getSeed(), 7u);
    EXPECT_EQ(sparks->getTexture(), texture("spark.png"));
    EXPECT_EQ(sparks->getBlendFunc(), BlendFunc::additive());
    EXPECT_FALSE(sparks->isVisible());
    // The listener is what startFromVisible leaves on the node; the bad-input row with an unusable
    // value expects none. The system begins hidden, so its first showing counts as a change.
    EXPECT_NE(sparks->getVisibleListener(), nullptr);
}

// Each switch is checked on the frame before it and on the frame itself, so a keyframe applied one
// frame early or late fails.
TEST_F(GLLayoutLoader, PictureAndFrameKeyframesSwitchOnTheFrameOfTheirTime) {
    Node* root = load("drawing.ccbi");
    ASSERT_NE(root, nullptr);
    auto* star = member<Sprite>("@tag(star)");
    auto* coin = member<Sprite>("@tag(coin)");
    ASSERT_NE(star, nullptr);
    ASSERT_NE(coin, nullptr);
    // Frames of 1/60 s: the coin turns at 0.25 s (frame 15), the star lights at 0.5 s (frame 30).
    steps(14);
    EXPECT_EQ(coin->getTextureRect(), Rect(0, 0, 16, 16));
    steps(1);
    EXPECT_EQ(coin->getTextureRect(), Rect(16, 0, 16, 16));
    EXPECT_EQ(coin->getTexture(), texture("coins.png"));
    // 14 + 1 + 14 makes 29 frames, the last one before the star's keyframe at frame 30.
    steps(14);
    EXPECT_EQ(star->getTexture(), texture("star.png"));
    steps(1);
    EXPECT_EQ(star->getTexture(), texture("star_lit.png"));

    // Played again, the first frame shows the first keyframe's pictures at once.
    auto* manager = dynamic_cast<AnimationManager*>(root->getUserObject());
    // The reader leaves the animation manager as the root's user object, which is how a caller
    // gets hold of it to play a timeline again.
    ASSERT_NE(manager, nullptr);
    manager->runAnimationsForSequenceNamed("shine");
    EXPECT_EQ(star->getTexture(), texture("star.png"));
    EXPECT_EQ(coin->getTextureRect(), Rect(0, 0, 16, 16));
}

// The first tap lands outside the item and must not count, the second lands inside and counts
// once, and the third finds the item disabled, so the total stays at one.
TEST_F(GLLayoutLoader, AMenuItemsSelectorReachesTheOwnerOnATap) {
    ASSERT_NE(load("drawing.ccbi"), nullptr);
    auto* start = member<MenuItemImage>("@tag(start)");
    ASSERT_NE(start, nullptr);
    // Without a "root" target the owner itself is named as the target, and the selector is asked
    // for once.
    ASSERT_EQ(_owner->selectorTargets, std::vector<Ref*>{_owner});
    // The item covers 24..40 in both axes.
    tap(10, 10);
    EXPECT_EQ(_owner->clicks, 0);
    tap(30, 30);
    EXPECT_EQ(_owner->clicks, 1);
    start->setEnabled(false);
    tap(30, 30);
    EXPECT_EQ(_owner->clicks, 1);
}

// Who is named as target and who answers are two things here: selectorTargets holds the target
// that was passed along, and clicks shows whose handler ran in the end.
TEST_F(GLLayoutLoader, ARootTargetAsksTheRootFirstAndThenTheOwner) {
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Menu", "children": [
        {"class": "MenuItemImage", "member": "item", "properties": {"normal": "button.png",
         "selector": "onClickStart", "target": "root", "position": [32, 32]}}]}})J");
    ASSERT_NE(root, nullptr);
    // The root is a plain menu that resolves nothing: the owner answers, told that the root is the target.
    ASSERT_EQ(_owner->selectorTargets.size(), 1u);
    // Checked apart from the next line, so a reader that ignores "target" and passes the owner is
    // reported as such.
    EXPECT_NE(_owner->selectorTargets[0], _owner);
    EXPECT_EQ(_owner->selectorTargets[0], root);
    tap(30, 30);
    EXPECT_EQ(_owner->clicks, 1);
}

// One sequence of setVisible calls on a system that the layout creates hidden, and the number of
// restarts it should cause.
struct VisibilityCase {
    const char* what;
    bool startFromVisible;
    std::vector<bool> visibilities;  // set one after another, a few frames apart
    // Counts the changes from hidden to shown, not the calls with true.
    int expectedRestarts;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// struct. Failures then show the description instead of raw bytes.
void PrintTo(const VisibilityCase& value, std::ostream* out) {
    *out << value.what;
}

// The system starts hidden, so {true, false, true} has two changes to shown and gives 2. In {true,
// true} the second call changes nothing, which leaves 1. In {false, false, true} only the last
// call shows it. The last row repeats the first sequence without the option and expects 0.
const VisibilityCase kVisibilityCases[] = {
    {"shown, hidden, shown", true, {true, false, true}, 2},
    {"shown twice in a row", true, {true, true}, 1},
    {"hidden twice, then shown", true, {false, false, true}, 1},
    {"without startFromVisible", false, {true, false, true}, 0},
};

class GLParticleStartFromVisible : public GLLayoutLoader,
                                   public ::testing::WithParamInterface<VisibilityCase> {};

// Emission is 60 per second with a life of 10 s, so ten frames add about ten particles. Three
// rounds last half a second and reach about thirty, well before any dies of age. A count of zero
// can therefore only come from a restart.
TEST_P(GLParticleStartFromVisible, RestartsOnlyWhenShownAfterBeingHidden) {
    const VisibilityCase& c = GetParam();
    ASSERT_NE(loadText(std::string(R"J({"version": 1, "root": {"class": "Node", "children": [
        {"class": "ParticleSystem", "member": "sparks", "properties": {"emissionRate": 60, "life": 10,
         "visible": false, "startFromVisible": )J") +
                       (c.startFromVisible ? "true" : "false") + "}}]}}"),
              nullptr);
    auto* sparks = member<ParticleSystem>("sparks");
    ASSERT_NE(sparks, nullptr);
    int restarts = 0;
    for (bool visible : c.visibilities) {
        steps(10);
        const size_t before = sparks->getParticleCount();
        // Particles have to be there before the change, or an empty system would be taken for a
        // restart. This also needs a hidden system to go on emitting, since every case begins
        // hidden.
        ASSERT_GT(before, 0u);
        sparks->setVisible(visible);
        // A restart drops every live particle at once.
        if (sparks->getParticleCount() == 0) {
            ++restarts;
        } else {
            // Without a restart, the call must leave the live particles exactly as they were.
            EXPECT_EQ(sparks->getParticleCount(), before);
        }
    }
    EXPECT_EQ(restarts, c.expectedRestarts) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, GLParticleStartFromVisible, ::testing::ValuesIn(kVisibilityCases),
                         caseName<VisibilityCase>);

// One faulty child node, the warning it has to cause, and a check of the state it is left in.
struct BadInput {
    const char* what;
    // May carry animations for the timeline "t", the only one the surrounding layout declares.
    std::string child;  // the one child of a plain root
    // Part of the expected line is enough; see logged().
    const char* logFragment;
    std::function<void(Node* child)> check;  // the safe default the node was left with
};

// Prints the description in place of the bytes of a struct that holds a string and a function.
void PrintTo(const BadInput& value, std::ostream* out) {
    *out << value.what;
}

// Reports a node of the wrong class as a failure of its own. It uses EXPECT because ASSERT returns
// without a value and so compiles only in void functions.
template <class T>
T* as(Node* node) {
    auto* typed = dynamic_cast<T*>(node);
    EXPECT_NE(typed, nullptr);
    return typed;
}

// A refused property leaves the class's default in place: font size 24, 100 particles, a life of 1
// s. Where a frame and a picture are both given, the frame wins: the rectangle is the coin's 16x16
// and not the star's 8x8. For the unresolved selector the check is that activate() returns with no
// handler to call. A skipped keyframe leaves the star picture, hence the size of 8x8.
const BadInput kBadInputs[] = {
    {"missing picture file", R"J({"class": "Sprite", "properties": {"picture": "nowhere.png"}})J",
     "property \"picture\" ignored: picture \"nowhere.png\" cannot be loaded",
     [](Node* n) {
         // Only the property is lost: the node is still created as a sprite, just without texture
         // or size.
         EXPECT_EQ(as<Sprite>(n)->getTexture(), nullptr);
         EXPECT_EQ(n->getContentSize(), Size::zero());
     }},
    {"picture that climbs out", R"J({"class": "Sprite", "properties": {"picture": "../star.png"}})J",
     "property \"picture\" ignored", [](Node* n) { EXPECT_EQ(as<Sprite>(n)->getTexture(), nullptr); }},
    {"picture of the wrong type", R"J({"class": "Sprite", "properties": {"picture": 5}})J",
     "property \"picture\" ignored: expected a string",
     [](Node* n) { EXPECT_EQ(as<Sprite>(n)->getTexture(), nullptr); }},
    {"unknown sprite frame", R"J({"class": "Sprite", "properties": {"spriteFrame": "gem"}})J",
     "no sprite frame named \"gem\"", [](Node* n) { EXPECT_EQ(as<Sprite>(n)->getTexture(), nullptr); }},
    {"picture and frame both",
     R"J({"class": "Sprite", "properties": {"spriteFrame": "coin", "picture": "star.png"}})J",
     "\"spriteFrame\" is given too",
     [](Node* n) { EXPECT_EQ(as<Sprite>(n)->getTextureRect(), Rect(0, 0, 16, 16)); }},
    {"flip as text", R"J({"class": "Sprite", "properties": {"flipX": "yes"}})J", "property \"flipX\" ignored",
     [](Node* n) { EXPECT_FALSE(as<Sprite>(n)->isFlipX()); }},
    {"unknown blend preset",
     R"J({"class": "Sprite", "properties": {"picture": "star.png", "blendFunc": "glow"}})J",
     "property \"blendFunc\" ignored",
     [](Node* n) { EXPECT_EQ(as<Sprite>(n)->getBlendFunc(), BlendFunc::premultiplied()); }},
    {"blend factor of the wrong type", R"J({"class": "LayerColor", "properties": {"blendFunc": [1, 771]}})J",
     "property \"blendFunc\" ignored",
     [](Node* n) { EXPECT_EQ(as<LayerColor>(n)->getBlendFunc(), BlendFunc()); }},
    {"colour layer colour of two channels", R"J({"class": "LayerColor", "properties": {"color": [1, 2]}})J",
     "property \"color\" ignored", [](Node* n) { EXPECT_EQ(n->getColor(), Color3B::white()); }},
    {"unknown font", R"J({"class": "Label", "properties": {"text": "Aa", "font": "fonts/none.ttf"}})J",
     "font 'fonts/none.ttf' not usable; using the fallback",
     [](Node* n) {
         // An unknown font does not cost the text: it is drawn with the fallback, so there is a
         // texture and a width above zero.
         EXPECT_NE(as<Label>(n)->getTexture(), nullptr);
         EXPECT_GT(n->getContentSize().width, 0.0f);
     }},
    {"font size as text", R"J({"class": "Label", "properties": {"fontSize": "big"}})J",
     "property \"fontSize\" ignored", [](Node* n) { EXPECT_EQ(as<Label>(n)->getFontSize(), 24.0f); }},
    {"font size of zero", R"J({"class": "Label", "properties": {"fontSize": 0}})J",
     "property \"fontSize\" ignored", [](Node* n) { EXPECT_EQ(as<Label>(n)->getFontSize(), 24.0f); }},
    {"huge dimensions", R"J({"class": "Label", "properties": {"text": "A", "dimensions": [1e6, 1e6]}})J",
     "property \"dimensions\" ignored",
     [](Node* n) { EXPECT_EQ(as<Label>(n)->getDimensions(), Size::zero()); }},
    {"unknown alignment", R"J({"class": "Label", "properties": {"horizontalAlignment": "middle"}})J",
     "property \"horizontalAlignment\" ignored",
     [](Node* n) { EXPECT_EQ(as<Label>(n)->getHorizontalAlignment(), TextHAlignment::Left); }},
    {"text of the wrong type", R"J({"class": "Label", "properties": {"text": ["A"]}})J",
     "property \"text\" ignored", [](Node* n) { EXPECT_EQ(as<Label>(n)->getString(), ""); }},
    {"menu enabled as a number", R"J({"class": "Menu", "properties": {"enabled": 0}})J",
     "property \"enabled\" ignored", [](Node* n) { EXPECT_TRUE(as<Menu>(n)->isEnabled()); }},
    {"menu item without a normal picture",
     R"J({"class": "MenuItemImage", "properties": {"selector": "onClickStart"}})J",
     "menu item without a \"normal\" picture", [](Node* n) { EXPECT_EQ(n->getContentSize(), Size::zero()); }},
    {"menu item with a missing picture",
     R"J({"class": "MenuItemImage", "properties": {"normal": "button.png", "selected": "gone.png"}})J",
     "property \"selected\" ignored",
     [](Node* n) { EXPECT_EQ(as<MenuItemImage>(n)->getSelectedImage(), nullptr); }},
    {"unresolved selector",
     R"J({"class": "MenuItemImage", "properties": {"normal": "button.png", "selector": "onNothing"}})J",
     "menu selector \"onNothing\" not resolved", [](Node* n) { as<MenuItemImage>(n)->activate(); }},
    {"unknown selector target",
     R"J({"class": "MenuItemImage", "properties": {"normal": "button.png", "selector": "onClickStart", "target": "parent"}})J",
     "property \"target\" ignored", [](Node* n) { EXPECT_NE(as<MenuItemImage>(n), nullptr); }},
    {"too many particles", R"J({"class": "ParticleSystem", "properties": {"totalParticles": 1000000000}})J",
     "property \"totalParticles\" ignored",
     [](Node* n) { EXPECT_EQ(as<ParticleSystem>(n)->getTotalParticles(), 100); }},
    {"particle colour without alpha",
     R"J({"class": "ParticleSystem", "properties": {"startColor": [1, 2, 3]}})J",
     "property \"startColor\" ignored",
     [](Node* n) { EXPECT_EQ(as<ParticleSystem>(n)->getStartColor().a, 1.0f); }},
    {"negative particle life", R"J({"class": "ParticleSystem", "properties": {"life": -1}})J",
     "property \"life\" ignored", [](Node* n) { EXPECT_EQ(as<ParticleSystem>(n)->getLife(), 1.0f); }},
    {"missing particle picture", R"J({"class": "ParticleSystem", "properties": {"picture": "gone.png"}})J",
     "property \"picture\" ignored",
     [](Node* n) { EXPECT_EQ(as<ParticleSystem>(n)->getTexture(), nullptr); }},
    {"startFromVisible as text", R"J({"class": "ParticleSystem", "properties": {"startFromVisible": "on"}})J",
     "property \"startFromVisible\" ignored", [](Node* n) { EXPECT_EQ(n->getVisibleListener(), nullptr); }},
    {"picture keyframe of a missing file", R"J({"class": "Sprite", "properties": {"picture": "star.png"},
       "animations": {"t": {"picture": [{"time": 0, "value": "gone.png"}]}}})J",
     "keyframe of \"picture\" skipped", [](Node* n) { EXPECT_EQ(n->getContentSize(), Size(8, 8)); }},
    {"picture keyframe on a plain node", R"J({"class": "Node",
       "animations": {"t": {"picture": [{"time": 0, "value": "star.png"}]}}})J",
     "only a sprite has a picture", [](Node* n) { EXPECT_EQ(dynamic_cast<Sprite*>(n), nullptr); }},
};

// Runs the whole set-up anew for each row, so the log lines of one bad input cannot satisfy
// another.
class GLLayoutLoaderBadInput : public GLLayoutLoader, public ::testing::WithParamInterface<BadInput> {};

// Order matters here: the warning and the default are checked right after reading, before any
// frame has run that could change the node.
TEST_P(GLLayoutLoaderBadInput, IsLoggedAndLeavesASafeDefault) {
    const BadInput& input = GetParam();
    // Wraps the child in a plain root with a one-second timeline "t" that plays at once, so rows
    // with keyframes have them running in the steps at the end.
    Node* root = loadText(R"J({"version": 1, "root": {"class": "Node", "children": [)J" + input.child +
                          R"J(]}, "timelines": [{"name": "t", "length": 1}], "autoPlay": "t"})J");
    ASSERT_NE(root, nullptr) << input.what;
    // The faulty child has to be kept, not dropped, and at(0) below needs it to exist.
    ASSERT_EQ(root->getChildrenCount(), 1u) << input.what;
    // When the fragment is missing, the first line that was logged is shown instead, or nothing if
    // there was none.
    EXPECT_TRUE(logged(input.logFragment))
        << input.what << ": " << (_logLines.empty() ? "" : _logLines.front());
    Node* child = root->getChildren().at(0);
    input.check(child);
    // Still usable: it draws and plays without a fault.
    steps(3);
}

INSTANTIATE_TEST_SUITE_P(Cases, GLLayoutLoaderBadInput, ::testing::ValuesIn(kBadInputs), caseName<BadInput>);

}  // namespace
