/*
 * Runs a word-building game for one lesson: four balls carry word pieces, and a tapped ball flies
 * into the blank beside the lesson's family letters. Control passes through timed actions and
 * callbacks: showBall sends out the balls, onTouchEvent hands the tapped one to moveBalltoCenter,
 * and playBallSound speaks the parts and then the word. Bubbles showing the finished word follow;
 * when the last is counted, checkFinish re-enters playBallSound, which resets the card or, after
 * the fourth word, completes the game. The shared state is _ballsReady, which gates taps,
 * _speechStep, which picks the next stage, and _mode, which says on which side the piece stands.
 */
#include "Classes/game/GameWord.h"

#include <cmath>

#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/KivGameProperty.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/input/Touch.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkString.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameWord";

// One row of the lesson table; initWords splits pieces at the slashes, and a piece's place in that
// list becomes its ball's tag.
struct WordLesson {
    const char* family;
    const char* pieces;
    int mode;
};
// By menu index: the family, its four pieces and where the piece goes.
constexpr WordLesson kLessons[] = {
    {"at", "c/m/h/p", GameWord::kPieceFirst},         {"ap", "t/c/l/cl", GameWord::kPieceFirst},
    {"an", "v/c/f/p", GameWord::kPieceFirst},         {"am", "p/j/h/y", GameWord::kPieceFirst},
    {"ad", "s/b/gl/d", GameWord::kPieceFirst},        {"en", "h/d/p/t", GameWord::kPieceFirst},
    {"et", "m/v/p/w", GameWord::kPieceFirst},         {"ig", "p/b/f/w", GameWord::kPieceFirst},
    {"in", "b/p/t/f", GameWord::kPieceFirst},         {"ip", "z/sh/s/t", GameWord::kPieceFirst},
    {"og", "d/fr/l/h", GameWord::kPieceFirst},        {"op", "p/h/st/t", GameWord::kPieceFirst},
    {"ox", "b/f/ff/bb", GameWord::kPieceFirst},       {"ug", "b/r/m/p", GameWord::kPieceFirst},
    {"un", "f/r/s/b", GameWord::kPieceFirst},         {"ut", "n/h/sh/c", GameWord::kPieceFirst},
    {"ee", "b/t/tr/s", GameWord::kPieceFirst},        {"oo", "z/m/c/b", GameWord::kPieceFirst},
    {"sh", "fi/di/wi/pu", GameWord::kPieceFirst},     {"ng", "so/spri/ki/ri", GameWord::kPieceFirst},
    {"ck", "clo/du/lo/ro", GameWord::kPieceFirst},    {"ch", "oo/crun/mun/omp", GameWord::kEitherSide},
    {"th", "mou/tee/umb/igh", GameWord::kEitherSide}, {"wh", "ite/ale/eel/istle", GameWord::kFamilyFirst},
};
// The size follows the table, so a new row is counted without a change here.
constexpr int kLessonCount = static_cast<int>(sizeof(kLessons) / sizeof(kLessons[0]));
// The either-side lessons, and their pieces that go before the family.
constexpr int kIndexCh = 21;
// Both indexes are positions in kLessons counted from 0, so a row inserted above "ch" or "th"
// means changing them too.
constexpr int kIndexTh = 22;

constexpr const char* kFieldFile = "game_words/ui.ccbi";
constexpr const char* kBackgroundFormat = "game_words/w_%i_bg.png";
// The number in lesson file names is the menu index plus one: index 0 gives
// "game_words/q_1_at.ccbi" here and "sound/word/word/01_at/cat.mp3" for the speech of "cat".
constexpr const char* kCardFormat = "game_words/q_%i_%s.ccbi";
constexpr const char* kFamilyPictureFormat = "game_words/%02d_%s.png";
constexpr const char* kBlankPictureFormat = "game_words/%02d_.png";
constexpr const char* kBallFile = "game_words/w_bubble_1.ccbi";
constexpr const char* kBallPictureFormat = "game_words/w_%i_bubble_%02d.png";
constexpr const char* kPiecePictureFormat = "game_words/%02d_%s_%s.png";
constexpr const char* kBubbleFile = "game_words/bubble_game.ccbi";
constexpr const char* kWordPictureFormat = "game_words/%02d_p_%s.png";
constexpr const char* kMusicFormat = "sound/word/bgm_word%i.mp3";
constexpr const char* kSpeechFormat = "sound/word/word/%02d_%s/%s.mp3";
constexpr const char* kAppearSound = "sound/word/appear.mp3";
constexpr const char* kPopSound = "sound/word/bubblepop3.mp3";
constexpr const char* kScrollSound = "sound/word/scroll_l.mp3";
constexpr const char* kMusicCountProperty = "wordbgmcnt";

constexpr const char* kTagBall = "ccbBall";
constexpr const char* kTagBubble = "touchbubble";
constexpr const char* kTagScaleChanged = "scalechanged";
// On a ball this key holds the home x. On the card's family picture the same key holds the x from
// before zoomUp moved its anchor.
constexpr const char* kUserHomeX = "ox";
constexpr const char* kUserHomeY = "oy";
// Holds the scale of a piece at rest, written by zoomUp and multiplied by _zoomFactor when
// scalePart enlarges it.
constexpr const char* kUserPieceScale = "ts";

constexpr float kMaxPieceWidth = 230;
constexpr float kMaxPieceHeight = 180;
// The resting scale of the family picture. zoomUp computes with this constant instead of reading
// the node's scale, so the card layout has to agree with it.
constexpr float kFamilyScale = 0.7f;
// A piece in the blank is drawn at the family's scale.
constexpr float kPieceScale = 0.7f;
// Indexed by ball tag, as _pieces is. Each home lies in a different quadrant, and since
// hideBalloons takes its direction from the signs of a ball's position, the balls leave towards
// different corners.
constexpr Vec2 kBallHomes[GameWord::kBallCount] = {{-252, 195}, {297, 229}, {-304, -220}, {319, -205}};

constexpr float kEaseRate = 3.0f;

glanport::FiniteTimeAction* eased(glanport::ActionInterval* action, float rate = kEaseRate) {
    return glanport::EaseInOut::create(action, rate);
}

glanport::FiniteTimeAction* call(std::function<void()> step) {
    return glanport::CallFunc::create(std::move(step));
}

// Fades are run on whole balls, so the nodes inside must take over their parent's opacity; without
// this a fading ball would leave its pictures fully visible.
void enableOpacityCascading(Node* root) {
    std::vector<Node*> nodes;
    ZelkUtil::findAllChildsByClass(root, nodes);
    for (Node* node : nodes) {
        node->setCascadeOpacityEnabled(true);
    }
}

// Returns the fallback when the node has no value under this name or holds an object of another
// type there.
float readFloat(Node* node, const char* name, float fallback) {
    auto* text = dynamic_cast<ZelkString*>(node->getUserObject(name));
    return text ? strutil::parseString<float>(text->getString()) : fallback;
}

// The number is kept as text with six decimals, so -252 is stored as "-252.000000" and readFloat
// parses it back.
void writeFloat(Node* node, const char* name, float value) {
    node->setUserObject(name, ZelkString::create(strutil::format("%f", value)));
}

// Zero counts as positive, so the result is never 0 and a ball level with the centre still gets a
// direction to leave in.
float signOf(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

bool isOneOf(const std::string& text, std::initializer_list<const char*> options) {
    for (const char* option : options) {
        if (text == option) {
            return true;
        }
    }
    return false;
}

}  // namespace

GameWord* GameWord::create(int index) {
    return initialisedOrNull(new GameWord(), index);
}

// Frames are dropped before textures, so that a texture held only by a dropped frame can count as
// unused in the second step.
GameWord::~GameWord() {
    glanport::SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
        renderer->getTextureCache().removeUnusedTextures();
    }
}

bool GameWord::initWithIndex(int index) {
    if (!initGame({kTag, GameId{kKindWord, index}, kLessonCount, "no word bubble game for menu index"})) {
        return false;
    }
    _index = index;
    // initWords reads kLessons[_index] without a range check of its own, so the index must already
    // be within the table here. It also sets _family and _mode, which the card loading below
    // depends on.
    if (!initWords() || !loadPlayField(kFieldFile)) {
        return false;
    }
    Node* background = layoutChild(_playField, "spBG");
    _wordLayer = layoutChild(_playField, "layerWord");
    _ballLayer = layoutChild(_playField, "layerBall");
    if (background == nullptr || _wordLayer == nullptr || _ballLayer == nullptr) {
        return false;
    }
    setPicture(background, strutil::format(kBackgroundFormat, theme()));
    fitPlayField(background);

    _card = ZelkUtil::loadLayout(strutil::format(kCardFormat, index + 1, _family.c_str()), this);
    if (_card == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no question card for lesson %d", index + 1);
        return false;
    }
    enableOpacityCascading(_card);
    const std::string blankPicture = strutil::format(kBlankPictureFormat, theme());
    // The card of an either-side lesson has a blank on both sides of the family, as the side is
    // known only once a piece is chosen.
    if (_mode == kEitherSide) {
        setPicture(layoutChild(_card, "spBlankLeft"), blankPicture);
        setPicture(layoutChild(_card, "spBlankRight"), blankPicture);
    } else {
        setPicture(layoutChild(_card, "spBlank"), blankPicture);
    }
    setPicture(layoutChild(_card, "spWord"),
               strutil::format(kFamilyPictureFormat, index + 1, _family.c_str()));
    _card->setVisible(false);
    _wordLayer->addChild(_card);

    // Touches that hit no ball or bubble still reach the game, for the touch effect.
    registerTouchableNode(background);
    setOnCompleteNode();
    return true;
}

// Fails unless the lesson has exactly kBallCount pieces, because the same index is used for the
// piece, the ball's tag and its home position.
bool GameWord::initWords() {
    const WordLesson& lesson = kLessons[_index];
    _family = lesson.family;
    _pieces = strutil::split(lesson.pieces, "/");
    _mode = lesson.mode;
    return _pieces.size() == kBallCount;
}

// An empty text selects the family's own recording: for "at" the path ends in "01_at/at.mp3".
std::string GameWord::speechPath(const std::string& text) const {
    return strutil::format(kSpeechFormat, _index + 1, _family.c_str(),
                           text.empty() ? _family.c_str() : text.c_str());
}

// --- start of play
// -------------------------------------------------------------------------------------------

void GameWord::onEnter() {
    GameBaseScene::onEnter();
    setOnCompleteSoundEffects();
}

void GameWord::onEnterTransitionDidFinish() {
    GameBaseScene::onEnterTransitionDidFinish();
    KivGameProperty* properties = KivGameProperty::sharedInstance();
    const int plays = properties->getInt(kMusicCountProperty, 0);
    // The play count alternates two tunes: counts 0, 1, 2 give bgm_word1, bgm_word2, bgm_word1.
    ZelkSoundManager::playBackgroundMusic(strutil::format(kMusicFormat, plays % 2 + 1));
    properties->setInt(kMusicCountProperty, plays + 1);

    playLayoutTimeline(_card, "start", nullptr);
    // The family is spoken 1.8 seconds in and the balls come 2.3 seconds after that, 4.1 seconds
    // from the start. Until showBall sets _ballsReady, a touch gives only the touch effect.
    _card->runAction(
        glanport::Sequence::create(glanport::DelayTime::create(1.8f), call([this] { playWordSound(); }),
                                   glanport::DelayTime::create(2.3f), call([this] { showBall(); })));
}

void GameWord::showBall() {
    _wordsDone = 0;
    for (int k = 0; k < kBallCount; ++k) {
        Node* ball = ZelkUtil::loadLayout(kBallFile, this);
        if (ball == nullptr) {
            glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kBallFile);
            continue;
        }
        enableOpacityCascading(ball);
        // The tag is the index into _pieces and must be set before fitPiecePicture, which finds
        // the text to change through it.
        ball->setTag(k);
        setPicture(layoutChild(ball, "spBubble"), strutil::format(kBallPictureFormat, theme(), k + 1));
        // The picture name is built from the piece as listed, "ff" for instance, so this has to
        // come before fitPiecePicture shortens that text to "f".
        setPicture(layoutChild(ball, "spWord"),
                   strutil::format(kPiecePictureFormat, _index + 1, _family.c_str(), _pieces[k].c_str()));
        fitPiecePicture(ball, _pieces[k]);

        _ballLayer->addChild(ball);
        const Vec2 home = kBallHomes[k];
        // The home is stored before the start timeline runs, because its callback,
        // bubbleHangAround, reads it back through homeOf.
        writeFloat(ball, kUserHomeX, home.x);
        writeFloat(ball, kUserHomeY, home.y);
        ball->runAction(eased(glanport::MoveTo::create(0.6f, home), 2.5f));
        playLayoutTimeline(ball, "start", call([this, ball] { bubbleHangAround(ball); }));
        ball->addTagStr(kTagBall);
        registerTouchableNode(ball);
    }
    ZelkSoundManager::playEffect(kAppearSound);
    _ballsReady = true;
}

// Shrinks the ball's image layer when the piece picture is too large for the ball, then adjusts
// single pieces by hand. The scale-changed tag tells moveBalltoCenter to bring the layer back to
// full size once the piece leaves its ball.
void GameWord::fitPiecePicture(Node* ball, const std::string& piece) {
    Node* word = layoutChild(ball, "spWord");
    Node* image = layoutChild(ball, "layerImage");
    if (word == nullptr || image == nullptr) {
        return;
    }
    const glanport::Size size = word->getContentSize();
    // A picture 460 wide gets the scale 230 / 460 = 0.5.
    if (size.width > kMaxPieceWidth) {
        ball->addTagStr(kTagScaleChanged);
        image->setScale(kMaxPieceWidth / size.width);
    }
    if (size.height * image->getScale() > kMaxPieceHeight) {
        ball->addTagStr(kTagScaleChanged);
        image->setScale(image->getScale() * kMaxPieceHeight / size.height);
    }
    const Vec2 at = word->getPosition();
    if (_family == "sh" && piece == "pu") {
        image->setScale(image->getScale() * 0.85f);
    } else if (_family == "sh" && piece == "wi") {
        image->setScale(image->getScale() * 1.2f);
    } else if (_family == "ck" && piece == "lo") {
        word->setPosition(at.x + 10, at.y);
    } else if (_family == "ck" && piece == "ro") {
        word->setPosition(at.x + 10, at.y + 10);
    } else if (_family == "ox" && (piece == "ff" || piece == "bb")) {
        // Two pictures of their own, but the words are spelled and spoken "fox" and "box".
        std::string& text = _pieces[static_cast<size_t>(ball->getTag())];
        replaceStringInPlace(text, "ff", "f");
        replaceStringInPlace(text, "bb", "b");
    } else if ((_family == "un" && isOneOf(piece, {"r", "s"})) ||
               (_family == "ut" && isOneOf(piece, {"n", "c"})) || (_family == "ee" && piece == "s") ||
               (_family == "oo" && isOneOf(piece, {"z", "m", "c"}))) {
        word->setPosition(at.x, at.y + 10);
    }
}

void GameWord::replaceStringInPlace(std::string& text, const std::string& from, const std::string& to) {
    text = strutil::replaceAll(text, from, to);
}

Vec2 GameWord::homeOf(Node* ball) const {
    return Vec2(readFloat(ball, kUserHomeX, 0), readFloat(ball, kUserHomeY, 0));
}

// Lets a ball drift between four random points near its home, in a loop that runs until the ball's
// actions are stopped. The points are offsets from the stored home, not from the current position,
// so the ball never wanders off however long it waits.
void GameWord::bubbleHangAround(Node* ball) {
    playLayoutTimeline(ball, "normal", nullptr);
    const Vec2 home = homeOf(ball);
    std::vector<glanport::FiniteTimeAction*> moves;
    for (int i = 0; i < 4; ++i) {
        const float dx = ZelkUtil::random(50) - 25;
        const float dy = ZelkUtil::random(50) - 25;
        moves.push_back(glanport::MoveTo::create(1.0f, Vec2(home.x + dx, home.y + dy)));
    }
    ball->runAction(glanport::RepeatForever::create(glanport::Sequence::create(moves)));
}

// --- touches
// -------------------------------------------------------------------------------------------------

void GameWord::onTouchEvent(Node* node, glanport::Touch* touch, int phase) {
    if (phase != TouchPhase::Began) {
        return;
    }
    const Vec2 location = _playField->convertTouchToNodeSpace(touch);
    if (!_ballsReady) {
        showTouchEffect(location);
        return;
    }
    if (node->hasTagStr(kTagBall)) {
        // Closed at once, so a second ball cannot be chosen while this one is being built into a
        // word. startBubblePop opens it again for the bubbles.
        _ballsReady = false;
        node->stopAllActions();
        // Without its tag this ball is no longer found by hideBalloons, which would otherwise send
        // it away with the rest.
        node->removeTagStr(kTagBall);
        // Removing the ball from its old parent may drop the last reference to it, so this one
        // keeps it alive until _wordLayer has taken it. Under _wordLayer it also moves along when
        // the card is shifted.
        glanport::RetainPtr<Node> keep(node);
        node->removeFromParentAndCleanup(false);
        _wordLayer->addChild(node);
        hideBalloons(true);
        playLayoutTimeline(node, "pop", call([this, node] { moveBalltoCenter(node); }));
        ZelkSoundManager::playEffect(kPopSound);
        playWordSound(pieceTextOf(node));
    } else if (node->hasTagStr(kTagBubble)) {
        // The tag goes first so that a second tap cannot count the bubble twice. Stopping its
        // actions cancels the checkFinish at the end of its flight, and the pop sequence below
        // makes that call instead.
        node->removeTagStr(kTagBubble);
        node->stopAllActions();
        playLayoutTimeline(
            node, "pop",
            glanport::Sequence::create(call([this] { checkFinish(); }), glanport::RemoveSelf::create()));
        ZelkSoundManager::playEffect(kPopSound);
        playWordSound(_currentWord);
    } else {
        showTouchEffect(location);
    }
}

// Sends the balls still in play off the field, or brings them back to their homes and sets them
// drifting again. Balls already used have lost the tag and are not touched.
void GameWord::hideBalloons(bool hide) {
    std::vector<Node*> balls;
    ZelkUtil::findAllChildsByTag(_ballLayer, kTagBall, balls, ZelkUtil::kDefaultSearchDepth, false);
    for (Node* ball : balls) {
        ball->stopAllActions();
        if (hide) {
            const Vec2 at = ball->getPosition();
            // With a window 1000 wide, a ball left of the centre goes to x = -700, beyond the half
            // width of 500.
            const Vec2 away(signOf(at.x) * 0.7f * _windowSize.width,
                            signOf(at.y) * 0.7f * _windowSize.height);
            ball->runAction(eased(glanport::MoveTo::create(0.5f, away)));
        } else {
            ball->runAction(glanport::Sequence::create(eased(glanport::MoveTo::create(0.5f, homeOf(ball))),
                                                       call([this, ball] { bubbleHangAround(ball); })));
        }
    }
    if (!hide) {
        ZelkSoundManager::playEffect(kScrollSound);
    }
}

// --- building and speaking the word
// --------------------------------------------------------------------------

Node* GameWord::pieceOf(Node* ball) const {
    return ZelkUtil::findFirstChildByTag(ball, "spWord", false);
}

// Gives an empty string for a tag outside the list, which speechPath would turn into the family's
// sound.
std::string GameWord::pieceTextOf(Node* ball) const {
    const int k = ball->getTag();
    return k >= 0 && k < static_cast<int>(_pieces.size()) ? _pieces[static_cast<size_t>(k)] : std::string();
}

// Chooses the blank the piece goes into. In an either-side lesson it also replaces _mode with the
// side for this word, so a later call for the same word changes nothing; resumeGame restores
// kEitherSide for the next one.
void GameWord::resolveBlanks(const std::string& piece) {
    if (_mode == kPieceFirst || _mode == kFamilyFirst) {
        _blank = layoutChild(_card, "spBlank");
        _secondBlank = nullptr;
        return;
    }
    if (_mode == kPieceLeft || _mode == kPieceRight) {
        return;  // already decided for this word
    }
    // These pieces stand before the family, as in "mouth" and "crunch"; the others follow it, as
    // in "thumb" and "chomp".
    const bool left = (_index == kIndexTh && isOneOf(piece, {"mou", "tee"})) ||
                      (_index == kIndexCh && isOneOf(piece, {"crun", "mun"}));
    _mode = left ? kPieceLeft : kPieceRight;
    _blank = layoutChild(_card, left ? "spBlankLeft" : "spBlankRight");
    _secondBlank = layoutChild(_card, left ? "spBlankRight" : "spBlankLeft");
}

// Works out where the ball must stop, how wide the finished word is and how far the word layer
// must shift to keep it centred. It also settles _mode and _blank through resolveBlanks. If a node
// is missing, the placement comes back with its default values.
GameWord::WordPlacement GameWord::placementFor(Node* ball) {
    WordPlacement placement;
    const std::string piece = pieceTextOf(ball);
    resolveBlanks(piece);
    Node* q = layoutChild(_card, "spWord");
    Node* p = pieceOf(ball);
    Node* b = _blank;
    if (q == nullptr || p == nullptr || b == nullptr) {
        return placement;
    }
    const float s = q->getScale();
    const float qx = q->getPosition().x;
    const float qw = q->getContentSize().width;
    const float pw = p->getContentSize().width;
    const float bx = b->getPosition().x;
    const float bw = b->getContentSize().width;
    const float bs = b->getScale();
    placement.mode = _mode;
    // A negative mode means the piece stands left of the family. Its inner edge is put 45% of the
    // blank's width from the blank's centre, towards the family. With a blank 200 wide at x -100
    // and a piece 200 wide at scale 0.7, x = -100 + 90 - 70 = -80, so the piece ends at -10, just
    // short of the blank's edge at 0.
    const float x = _mode < 0 ? bx + bw * 0.45f * bs - s * pw * 0.5f : bx - bw * 0.45f * bs + s * pw * 0.5f;
    placement.ballX = static_cast<int>(x);
    // The widths below use the truncated value, since that is where the ball really stops.
    const float ix = static_cast<float>(placement.ballX);
    switch (_mode) {
        case kPieceLeft: {
            placement.wordWidth = qw * 0.5f - (ix - pw * 0.5f);
            const float e = qw * 0.5f * s - (bx - bw * 0.5f * bs);
            placement.shift = (placement.wordWidth - e) * 0.5f;
            break;
        }
        case kPieceFirst: {
            // Continuing those numbers with a family 200 wide at x 100, its right edge is 170 and
            // the piece's left edge -150, so the word is 320 wide. Measured from the blank's left
            // edge at -200 the span is 370, and the shift is (320 - 370) / 2 = -25. That moves the
            // word's centre from 10 to -15, where the centre of card and blank was.
            placement.wordWidth = qx + qw * 0.5f * s - (ix - s * pw * 0.5f);
            const float e = qx + qw * 0.5f * s - (bx - bw * 0.5f * bs);
            placement.shift = (placement.wordWidth - e) * 0.5f;
            break;
        }
        case kPieceRight: {
            placement.wordWidth = ix + pw * 0.5f + qw * 0.5f;
            const float e = bx + bw * 0.5f * bs + qw * 0.5f * s;
            placement.shift = (e - placement.wordWidth) * 0.5f;
            break;
        }
        case kFamilyFirst: {
            placement.wordWidth = ix + s * pw * 0.5f - (qx - qw * 0.5f);
            const float e = bx + bw * 0.5f * bs - (qx - qw * 0.5f * s);
            const float f = piece == "istle" ? 0.45f : 0.42f;
            placement.shift = (e - placement.wordWidth) * f;
            break;
        }
        default:
            break;
    }
    return placement;
}

// Glides the popped ball into the blank while the blanks fade and the word layer shifts, all
// within one second, then starts the spoken sequence.
void GameWord::moveBalltoCenter(Node* ball) {
    // This call must come before the check of _blank below, because it is what sets _blank for the
    // current word.
    const WordPlacement placement = placementFor(ball);
    Node* q = layoutChild(_card, "spWord");
    Node* p = pieceOf(ball);
    if (q == nullptr || p == nullptr || _blank == nullptr) {
        return;
    }
    _wordLayer->runAction(eased(glanport::MoveTo::create(1.0f, Vec2(placement.shift, 0))));

    const std::string piece = pieceTextOf(ball);
    _zoomFactor = kWordZoom;
    _familyZoomScale = 1.0f;
    const bool wide = isOneOf(piece, {"omp", "umb", "mun", "crun"});
    const float limit = _fieldSize.width * (wide ? 0.9f : 0.85f);
    // Caps the zoom so that the enlarged word fits the field. With a field 1000 wide the limit is
    // 850; a word 800 wide that would pass it gets the factor 850 / 800 = 1.0625. The family's
    // scale is reduced in the same proportion.
    if (placement.wordWidth * kWordZoom > limit) {
        _zoomFactor = limit / placement.wordWidth;
        _familyZoomScale = _zoomFactor / kWordZoom;
    }

    if (ball->hasTagStr(kTagScaleChanged)) {
        ball->removeTagStr(kTagScaleChanged);
        if (Node* image = layoutChild(ball, "layerImage")) {
            image->runAction(eased(glanport::ScaleTo::create(1.0f, 1.0f)));
        }
    }
    if (_secondBlank != nullptr) {
        _secondBlank->runAction(eased(glanport::FadeOut::create(1.0f)));
    }
    _blank->runAction(eased(glanport::FadeOut::create(1.0f)));
    // The piece moves to its ball's own x origin and the family's height, while the ball moves to
    // y 0; together they set the piece on the family's line.
    p->runAction(eased(glanport::Spawn::create(glanport::MoveTo::create(1.0f, Vec2(0, q->getPosition().y)),
                                               glanport::ScaleTo::create(1.0f, kPieceScale))));
    // Has to be reset for each word, as playBallSound chooses its stage from this counter alone.
    _speechStep = 0;
    ball->runAction(glanport::Sequence::create(
        eased(glanport::MoveTo::create(1.0f, Vec2(static_cast<float>(placement.ballX), 0))),
        call([this, ball] { playBallSound(ball); })));
}

void GameWord::zoomUp(Node* part, bool isFamily, bool isLeft) {
    if (isFamily) {
        writeFloat(part, kUserHomeX, part->getPosition().x);
    } else {
        writeFloat(part, kUserPieceScale, part->getScale());
    }
    const float shown = isFamily ? part->getContentSize().width * kFamilyScale
                                 : part->getContentSize().width * part->getScale();
    const Vec2 at = part->getPosition();
    part->setAnchorPoint(Vec2(isLeft ? 1.0f : 0.0f, 0.5f));
    part->setPosition(at.x + (isLeft ? shown / 2 : -shown / 2), at.y);
    scalePart(part, isFamily, true, 0.3f);
}

// The family's target is an absolute scale, whereas the piece's is its stored resting scale times
// the zoom. The piece's value therefore has to be written by zoomUp first.
void GameWord::scalePart(Node* part, bool isFamily, bool up, float seconds) {
    float target = 0;
    if (isFamily) {
        target = up ? _familyZoomScale : kFamilyScale;
    } else {
        const float stored = readFloat(part, kUserPieceScale, part->getScale());
        target = up ? stored * _zoomFactor : stored;
    }
    part->runAction(glanport::ScaleTo::create(seconds, target));
}

// Runs one stage per call and books the next with a delay. Stage 0 speaks the left part, 1 the
// right part, 2 returns both to rest and 3 speaks the whole word, 3.5 seconds after stage 0. Stage
// 4 is not booked by time: checkFinish calls it once the bubbles are gone.
void GameWord::playBallSound(Node* ball) {
    Node* family = layoutChild(_card, "spWord");
    Node* piece = pieceOf(ball);
    if (family == nullptr || piece == nullptr) {
        return;
    }
    // Left and right follow reading order, so "c" is heard before "at", but "wh" before "ite".
    const bool pieceIsLeft = _mode < 0;
    Node* left = pieceIsLeft ? piece : family;
    Node* right = pieceIsLeft ? family : piece;
    const std::string pieceText = pieceTextOf(ball);
    const auto speak = [this, &pieceText](bool isFamily) {
        if (isFamily) {
            playWordSound();
        } else {
            playWordSound(pieceText);
        }
    };
    switch (_speechStep) {
        case 0:
            // The piece's glide into the blank ends in this very frame; its last step must not undo the
            // zoom's anchor shift, so the glide is finished here.
            piece->stopAllActions();
            piece->setPosition(0, family->getPosition().y);
            piece->setScale(kPieceScale);
            zoomUp(left, !pieceIsLeft, true);
            speak(!pieceIsLeft);
            after(1.5f, [this, ball] { playBallSound(ball); });
            break;
        case 1:
            scalePart(left, !pieceIsLeft, false, 0.1f);
            zoomUp(right, pieceIsLeft, false);
            speak(pieceIsLeft);
            after(1.5f, [this, ball] { playBallSound(ball); });
            break;
        case 2:
            scalePart(left, !pieceIsLeft, false, 0.1f);
            scalePart(right, pieceIsLeft, false, 0.1f);
            after(0.5f, [this, ball] { playBallSound(ball); });
            break;
        case 3: {
            scalePart(left, !pieceIsLeft, true, 0.3f);
            scalePart(right, pieceIsLeft, true, 0.3f);
            // The text, not the picture name, makes the word: in the "ox" lesson the piece "ff"
            // has become "f" by now, giving "fox" for both speech and bubble picture.
            _currentWord = pieceIsLeft ? pieceText + _family : _family + pieceText;
            playWordSound(_currentWord);
            // Kept for stage 4, since checkFinish is called without a ball.
            _builtBall = glanport::RetainPtr<Node>(ball);
            after(1.5f, [this] { startBubblePop(); });
            break;
        }
        case 4:
            // _wordsDone counts the words finished before this one, so it is 3 at the fourth word.
            // The game then completes with that word still on the card.
            if (_wordsDone >= kBallCount - 1) {
                resumeGame();
                break;
            }
            piece->runAction(
                glanport::ScaleTo::create(0.5f, readFloat(piece, kUserPieceScale, piece->getScale())));
            // The anchor is reset only after the family is back at its resting scale. zoomUp
            // measured its shift at that scale, so at any other the picture would jump.
            family->runAction(glanport::Sequence::create(glanport::ScaleTo::create(0.5f, kFamilyScale),
                                                         call([this, family] { resetCenterWord(family); })));
            ball->runAction(glanport::Sequence::create(eased(glanport::FadeOut::create(1.0f)),
                                                       glanport::RemoveSelf::create()));
            _wordLayer->runAction(eased(glanport::MoveTo::create(1.0f, Vec2(0, 0))));
            if (_secondBlank != nullptr) {
                _secondBlank->runAction(eased(glanport::FadeIn::create(1.0f)));
            }
            // Taps open again when the blank has faded in after one second; by then the other
            // balls, which need half a second, are back home.
            _blank->runAction(glanport::Sequence::create(eased(glanport::FadeIn::create(1.0f)),
                                                         call([this] { resumeGame(); })));
            hideBalloons(false);
            break;
        default:
            break;
    }
    ++_speechStep;
}

// Undoes the anchor shift of zoomUp on the family picture, which is used again for the next word.
// The piece needs no such step because its ball is removed.
void GameWord::resetCenterWord(Node* word) {
    word->setPosition(readFloat(word, kUserHomeX, word->getPosition().x), word->getPosition().y);
    word->setAnchorPoint(Vec2(0.5f, 0.5f));
}

// The delay runs on the scene itself, so stopping the actions of a ball or the card does not
// cancel it.
void GameWord::after(float seconds, std::function<void()> step) {
    runAction(glanport::Sequence::create(glanport::DelayTime::create(seconds), call(std::move(step))));
}

// --- bubbles
// -------------------------------------------------------------------------------------------------

void GameWord::startBubblePop() {
    _bubblesLaunched = 0;
    _bubblesGone = 0;
    _ballsReady = true;
    // The first bubble is launched directly, because the timer fires for the first time only after
    // 0.9 seconds. Both counters must be zero before this call.
    showBubble(0);
    schedule(schedule_selector(GameWord::showBubble), 0.9f);
}

// Launches one bubble per call and stops its own timer after the last.
void GameWord::showBubble(float) {
    if (_bubblesLaunched >= kBubblesPerWord) {
        unschedule(schedule_selector(GameWord::showBubble));
        return;
    }
    Node* bubble = makeBubble();
    // Counted before the null check, so a bubble that cannot be loaded still uses up its turn.
    ++_bubblesLaunched;
    if (_bubblesLaunched >= kBubblesPerWord) {
        unschedule(schedule_selector(GameWord::showBubble));
    }
    if (bubble == nullptr) {
        // A bubble that cannot be made is gone at once, so the word still moves on.
        checkFinish();
        return;
    }
    const float r = ZelkUtil::random(360);
    // The count is already raised, so the first, third and later odd bubbles rise right of the
    // centre and the even ones left of it.
    const float x = _bubblesLaunched % 2 == 1 ? r : -r;
    const float height = bubble->getContentSize().height * bubble->getScaleY();
    // With a bubble 200 high and a field 800 high this is 500, so it rises from y -500 to 500 and
    // is outside the field at both ends.
    const float travel = (height + _fieldSize.height) / 2;
    bubble->setPosition(x, -travel);
    // The count comes before the removal, and a tap cancels this whole sequence, so an untapped
    // bubble is counted here and a tapped one in onTouchEvent.
    bubble->runAction(glanport::Sequence::create(glanport::MoveTo::create(2.0f, Vec2(x, travel)),
                                                 call([this] { checkFinish(); }),
                                                 glanport::RemoveSelf::create()));
    _playField->addChild(bubble);
    playLayoutTimeline(bubble, "normal", nullptr);
}

Node* GameWord::makeBubble() {
    Node* bubble = ZelkUtil::loadLayout(kBubbleFile, this);
    if (bubble == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kBubbleFile);
        return nullptr;
    }
    setPicture(layoutChild(bubble, "spImage"),
               strutil::format(kWordPictureFormat, _index + 1, _currentWord.c_str()));
    bubble->addTagStr(kTagBubble);
    registerTouchableNode(bubble);
    return bubble;
}

// Counts a bubble that has flown out, been popped or failed to load. The exact comparison lets the
// last one through once, so each bubble must be counted once and no more.
void GameWord::checkFinish() {
    ++_bubblesGone;
    if (_bubblesGone != kBubblesPerWord) {
        return;
    }
    // Nothing is tapped while the card resets; resumeGame makes the balls ready again.
    _ballsReady = false;
    if (Node* ball = _builtBall.get()) {
        playBallSound(ball);
    }
}

// Closes a word and either completes the game or opens it for the next tap. The count is read
// before it is raised: 0, 1 and 2 go on, 3 completes.
void GameWord::resumeGame() {
    const int done = _wordsDone++;
    if (done >= kBallCount - 1) {
        onComplete();
        return;
    }
    // Without this the side chosen for the last word would stay: after "mouth", the piece "umb"
    // would also be placed before "th".
    if (_index == kIndexCh || _index == kIndexTh) {
        _mode = kEitherSide;
    }
    _ballsReady = true;
}

void GameWord::playWordSound() {
    playWordSound(std::string());
}

void GameWord::playWordSound(const std::string& text) {
    ZelkSoundManager::playEffect(speechPath(text));
}
