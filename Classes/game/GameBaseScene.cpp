/*
 * Builds the scene for one game out of several kinds and runs the steps those games share: set-up,
 * menu, completion screen, star count and moving on. A game calls initGame, then loads its play
 * field, prepares the completion node and sounds, and later reports success through onComplete.
 * From there delayOnComplete shows the stars and starts either a timer towards the next game or
 * the costume popup. Button presses, the timer and the popup's answers meet in the onClick
 * methods, which ask acceptNavigation first. The _completing flag ties these paths together: while
 * it is set, navigation is refused.
 */
#include "Classes/game/GameBaseScene.h"

#include <algorithm>
#include <vector>

#include "Classes/app/LocalUtil.h"
#include "Classes/app/UserDataManager.h"
#include "Classes/face/CharacterFace.h"
#include "Classes/face/FaceSelect.h"
#include "Classes/game/GameArcade.h"
#include "Classes/game/GameBridge.h"
#include "Classes/game/GameMole.h"
#include "Classes/game/GameRoller.h"
#include "Classes/game/GameWord.h"
#include "Classes/game/PopupCostume.h"
#include "Classes/menu/MainMenuScene.h"
#include "base/Log.h"
#include "base/strutil.h"
#include "bridge/HostClientProxy.h"
#include "bridge/KivGameProperty.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/layer/LayerColor.h"
#include "engine/layout/AnimationManager.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/transition/TransitionSlideInL.h"
#include "engine/transition/TransitionSlideInR.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkSoundManager.h"
#include "framework/ZelkUtil.h"

using glanport::Node;
using glanport::Ref;
using glanport::Vec2;

namespace {

constexpr const char* kTag = "GameBaseScene";

constexpr const char* kGameMenuFile = "game_menu/game_menu_ui.ccbi";
constexpr const char* kTagGameMenu = "game_menu";
// Children added here without a z-order, such as the dim layer and the completion screen, lie
// below the menu.
constexpr int kGameMenuZOrder = 600;
constexpr const char* kTagHomeItem = "menu-go-home";
constexpr const char* kTagPreviousItem = "menu-go-previous";
constexpr const char* kTagNextItem = "menu-go-next";
constexpr float kMenuFadeInSeconds = 1.0f;
// The Home button keeps a small margin from its corner.
constexpr float kHomeMargin = 1.2f;

constexpr const char* kCompletionFile = "game/game_ending/ui.ccbi";
constexpr const char* kTagCompletion = "on_complete";
constexpr const char* kTagCompletionBackground = "spBG";
constexpr const char* kTagCharacterLayer = "layerCharacter";
constexpr const char* kTagCharacter = "ccbCharacter";
constexpr const char* kCharacterFileFormat = "character/c_%s.ccbi";
constexpr const char* kStarPictureFormat = "game/game_ending/game_ending_star_%02d.png";
constexpr const char* kStarSound = "sound/ending/target8.mp3";
// This is also the length of a reward round: completions are counted modulo this number, and the
// one that fills the round leads to the costume popup.
constexpr int kStarCount = 5;
// About half of 255, so the play field stays visible behind the completion screen.
constexpr uint8_t kDimOpacity = 127;
constexpr float kCompletionFadeSeconds = 0.3f;
constexpr float kStarDelaySeconds = 1.0f;
constexpr float kCostumeRewardDelaySeconds = 4.0f;

constexpr const char* kEndingMusic1 = "sound/ending/ending1.mp3";
constexpr const char* kEndingMusic2 = "sound/ending/ending2.mp3";
constexpr const char* kVoiceGreatJob = "sound/ending/record/greatjob.mp3";
constexpr const char* kVoiceSuper = "sound/ending/record/super.mp3";
constexpr const char* kVoiceBest = "sound/ending/record/yourethebest.mp3";

constexpr const char* kTouchEffectFile = "effect/touch_effect.ccbi";
// Effects a game keeps track of, to cut them when the child leaves; older ones have ended by then.
constexpr size_t kRememberedEffects = 16;

constexpr float kSceneChangeSeconds = 0.3f;
constexpr const char* kHomeIndicatorMessage = "ios_home_indicator_autohidden_no";

struct ArrowPictures {
    int kind;
    const char* previous;
    const char* previousSelected;
    const char* next;
    const char* nextSelected;
};
// A kind without a row here keeps the arrow pictures that the menu layout brings.
constexpr ArrowPictures kArrows[] = {
    {GameBaseScene::kKindArcade, "game/01/btn_prev.png", "game/01/btn_prev_t.png", "game/01/btn_next.png",
     "game/01/btn_next_t.png"},
    {GameBaseScene::kKindWord, "game_words/btn_prev.png", "game_words/btn_prev_t.png",
     "game_words/btn_next.png", "game_words/btn_next_t.png"},
};

// With cascading on, an opacity set on a parent reaches its children, so delayOnComplete can fade
// the whole completion screen by fading one node.
void enableOpacityCascading(Node* root) {
    std::vector<Node*> nodes;
    ZelkUtil::findAllChildsByClass(root, nodes);
    for (Node* node : nodes) {
        node->setCascadeOpacityEnabled(true);
    }
}

// One or two digits, as the routes write kinds and indices.
bool isSmallNumber(const std::string& text) {
    // Checking the text before it is parsed keeps out signs, blanks and numbers too long for an
    // int: "7" and "07" pass, "-1", "007" and an empty text do not.
    return !text.empty() && text.size() <= 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A null root is treated like a missing tag: it is logged and gives null. A caller can therefore
// pass on the result of an earlier search unchecked, but must test what it gets back before using
// it.
Node* requiredChild(Node* root, const std::string& tag, const char* logTag = kTag) {
    Node* found = root != nullptr ? ZelkUtil::findFirstChildByTag(root, tag, true) : nullptr;
    if (found == nullptr) {
        glanport::log(glanport::LogPriority::Error, logTag, "the layout has no node tagged \"%s\"",
                      tag.c_str());
    }
    return found;
}

}  // namespace

// --- factory and lesson structure
// ----------------------------------------------------------------------------

GameBaseScene* GameBaseScene::create(int kind, int index, const std::string& origin) {
    GameBaseScene* scene = nullptr;
    switch (kind) {
        case kKindWord:
            scene = GameWord::create(index);
            break;
        case kKindBridge:
            scene = GameBridge::create(index);
            break;
        case kKindBalloon:
            scene = GameMole::create(index);
            break;
        case kKindRoller:
            scene = GameRoller::create(index);
            break;
        case kKindArcade:
            scene = GameArcade::create(index);
            break;
        default:
            glanport::log(glanport::LogPriority::Error, kTag, "no game of kind %d", kind);
            break;
    }
    // Origin is stored after the game's own create has returned, so code that runs during the
    // game's initialisation cannot read it yet. Kind and index are already set by then if the game
    // went through initGame.
    if (scene != nullptr) {
        scene->_kind = kind;
        scene->_index = index;
        scene->_origin = origin;
    }
    return scene;
}

// A word game steps by its index alone; the other kinds go through the lesson order, because their
// neighbour may be of another kind. Index 0 asks checkMenuIndex for -1, so wrapping round the ring
// rests on that call.
GameBaseScene::GameId GameBaseScene::previousGame(const GameId& game) {
    UserDataManager* data = UserDataManager::it();
    if (game.kind == kKindWord) {
        return GameId{kKindWord, data->checkMenuIndex(game.index - 1)};
    }
    // The lesson number less one is this lesson's menu index, less two the previous lesson's.
    const int menuIndex = data->checkMenuIndex(data->getCurrentWordIdxFromGame(game.kind, game.index) - 2);
    const std::vector<std::string> parts = strutil::split(data->returnGameIdx(menuIndex), "|");
    // Without a kind and an index in the answer the same game is returned, so openGame then builds
    // the current game afresh.
    if (parts.size() < 2) {
        return game;
    }
    return GameId{strutil::parseString<int>(parts[0]), strutil::parseString<int>(parts[1])};
}

// The mirror of previousGame: word index 23 asks checkMenuIndex for 24.
GameBaseScene::GameId GameBaseScene::nextGame(const GameId& game) {
    UserDataManager* data = UserDataManager::it();
    if (game.kind == kKindWord) {
        return GameId{kKindWord, data->checkMenuIndex(game.index + 1)};
    }
    // Lesson numbers count from 1 and menu indices from 0, so this lesson's number is already the
    // next lesson's menu index: lesson 5 has menu index 4, and 5 is the one after it.
    const int menuIndex = data->checkMenuIndex(data->getCurrentWordIdxFromGame(game.kind, game.index));
    const std::vector<std::string> parts = strutil::split(data->returnGameIdx(menuIndex), "|");
    if (parts.size() < 2) {
        return game;
    }
    return GameId{strutil::parseString<int>(parts[0]), strutil::parseString<int>(parts[1])};
}

int GameBaseScene::lessonNumberOf(const GameId& game) {
    if (game.kind == kKindWord) {
        return game.index + 1;
    }
    return UserDataManager::it()->getCurrentWordIdxFromGame(game.kind, game.index);
}

// Both numbers are padded to two digits, a form that parseRoute reads back.
std::string GameBaseScene::routeOf(const GameId& game) {
    if (game.kind == kKindWord) {
        return strutil::format("word|%02d|%02d", kKindWord, game.index);
    }
    return strutil::format("game|%02d|%02d", game.kind, game.index);
}

// The output is written only when the whole route is valid, so on false the caller's game keeps
// its old value.
bool GameBaseScene::parseRoute(const std::string& route, GameId* game) {
    const std::vector<std::string> parts = strutil::split(route, "|");
    if (parts.size() != 3 || !isSmallNumber(parts[1]) || !isSmallNumber(parts[2])) {
        glanport::log(glanport::LogPriority::Error, kTag, "\"%s\" is not the route of a game", route.c_str());
        return false;
    }
    const int kind = strutil::parseString<int>(parts[1]);
    const int index = strutil::parseString<int>(parts[2]);
    // The word and the kind must agree, and each family has its own index range: "word|01|23" and
    // "game|06|05" pass, while "word|01|24", "game|01|05" and "game|03|06" are refused.
    const bool word = parts[0] == "word" && kind == kKindWord && index >= 0 && index <= 23;
    const bool other =
        parts[0] == "game" && kind >= kKindArcade && kind <= kKindRoller && index >= 0 && index <= 5;
    if (!word && !other) {
        glanport::log(glanport::LogPriority::Error, kTag, "\"%s\" is not the route of a game", route.c_str());
        return false;
    }
    *game = GameId{kind, index};
    return true;
}

// --- set-up
// --------------------------------------------------------------------------------------------------

GameBaseScene::~GameBaseScene() = default;

bool GameBaseScene::init(int) {
    if (!ZelkScene::init()) {
        return false;
    }
    // This drops effects loaded so far, so anything a game preloads, including the ending sounds,
    // has to be loaded after this call.
    ZelkSoundManager::unloadAllEffects();
    _windowSize = glanport::Director::getInstance()->getWinSize();
    if (_windowSize.height <= 0) {
        glanport::log(glanport::LogPriority::Error, kTag, "a game needs a window");
        return false;
    }
    // Sizes are relative to a window 768 high: a height of 1536 gives a scale of 2, and 384 gives
    // 0.5.
    _uiScale = _windowSize.height / 768.0f;
    // The count is read from a stored property, so the round of stars carries on from one game
    // scene to the next instead of starting again in each.
    _completionCount = KivGameProperty::sharedInstance()->getInt(kCompletionCountProperty, 0);
    return true;
}

// The log tag is stored first so that the helpers' messages carry it from then on. The index is
// checked before the base set-up, so a bad index fails before any sound effects are unloaded.
bool GameBaseScene::initGame(const GameSetup& setup) {
    _logTag = setup.logTag;
    if (setup.game.index < 0 || setup.game.index >= setup.indexCount) {
        glanport::log(glanport::LogPriority::Error, setup.logTag, "%s %d", setup.badIndexText,
                      setup.game.index);
        return false;
    }
    // The qualified name calls the base version directly, even if a game overrides the virtual
    // init.
    if (!GameBaseScene::init(0)) {
        return false;
    }
    setGameId(setup.game);
    return true;
}

// This reads and places the field but does not add it to the scene; fitPlayField does that, inside
// its clip layer.
bool GameBaseScene::loadPlayField(const char* file, FieldPlacement placement) {
    _playField = ZelkUtil::loadLayout(file, this);
    if (_playField == nullptr) {
        glanport::log(glanport::LogPriority::Error, logTag(), "cannot read %s", file);
        return false;
    }
    const float y =
        placement == FieldPlacement::Centre ? _windowSize.height / 2 : _playField->getPosition().y;
    _playField->setPosition(_windowSize.width / 2, y);
    return true;
}

// The play field must have been loaded and the background must not be null, as both are used
// without a check. With a 1024 by 768 window and a background 384 high at scale 1, the field scale
// is 2 and the field size 512 by 384.
void GameBaseScene::fitPlayField(Node* background) {
    const float backgroundHeight = background->getContentSize().height * background->getScaleY();
    // A background without height would mean dividing by zero, so the field then keeps scale 1.
    _fieldScale = backgroundHeight > 0 ? _windowSize.height / backgroundHeight : 1.0f;
    _fieldSize = glanport::Size(_windowSize.width / _fieldScale, _windowSize.height / _fieldScale);
    ZelkClipLayer* clip = ZelkClipLayer::create();
    clip->setContentSize(getContentSize());
    addChild(clip);
    _playField->setScale(_fieldScale);
    clip->addChild(_playField);
}

const char* GameBaseScene::logTag() const {
    return _logTag != nullptr ? _logTag : kTag;
}

Node* GameBaseScene::layoutChild(Node* root, const std::string& tag) const {
    return requiredChild(root, tag, logTag());
}

bool GameBaseScene::setPicture(Node* node, const std::string& file) const {
    // The cast also gives null for a null node, so the result of layoutChild can be handed in
    // directly; a missing node ends in the same logged failure as a node of another type.
    auto* sprite = dynamic_cast<glanport::Sprite*>(node);
    if (sprite == nullptr) {
        glanport::log(glanport::LogPriority::Error, logTag(), "no sprite to show %s", file.c_str());
        return false;
    }
    if (!sprite->setTextureWithFile(file)) {
        glanport::log(glanport::LogPriority::Error, logTag(), "cannot show %s", file.c_str());
        return false;
    }
    return true;
}

// The point is in the play field's own coordinates, because the effect becomes a child of the
// field and is scaled with it. Without a field, or without the effect's layout, nothing is shown.
void GameBaseScene::showTouchEffect(const Vec2& point, int zOrder) {
    if (_playField == nullptr) {
        return;
    }
    Node* effect = ZelkUtil::loadLayout(kTouchEffectFile, this);
    if (effect == nullptr) {
        return;
    }
    effect->setPosition(point);
    _playField->addChild(effect, zOrder);
    // The removal is handed over as the closing action of the timeline, so the effect takes itself
    // out of the field once it has played.
    playLayoutTimeline(effect, "touch", glanport::RemoveSelf::create());
}

unsigned GameBaseScene::playEffect(const std::string& path) {
    const unsigned id = ZelkSoundManager::playEffect(path);
    // An id of 0 means that nothing is playing, so there is nothing to remember or to stop later.
    if (id == 0) {
        return id;
    }
    // The list is kept in playing order, so the front is the oldest id: the seventeenth effect
    // pushes out the first, and the list stays at 16 at most.
    if (_effectIds.size() >= kRememberedEffects) {
        _effectIds.erase(_effectIds.begin());
    }
    _effectIds.push_back(id);
    return id;
}

void GameBaseScene::stopGameEffects() {
    for (unsigned id : _effectIds) {
        ZelkSoundManager::stopEffect(id);
    }
    // Clearing the list makes a second call harmless and keeps old ids from being stopped again.
    _effectIds.clear();
}

// Stopping actions on a node leaves its children's running, hence the walk down the tree. The node
// must not be null.
void GameBaseScene::stopActionsBelow(Node* node) {
    node->stopAllActions();
    for (Node* each : node->getChildren()) {
        stopActionsBelow(each);
    }
}

void GameBaseScene::onEnter() {
    ZelkScene::onEnter();
    HostClientProxy::sharedInstance()->sendMessageToHost(kHomeIndicatorMessage, "");
}

void GameBaseScene::onEnterTransitionDidFinish() {
    ZelkScene::onEnterTransitionDidFinish();
    // The menu is added only after the opening transition, so its buttons cannot be pressed while
    // the scene is still sliding in.
    addGameMenu();
}

void GameBaseScene::onExitTransitionDidStart() {
    ZelkScene::onExitTransitionDidStart();
    stopAllActions();
}

void GameBaseScene::onExit() {
    ZelkScene::onExit();
    // The completion screen and the dim layer are children of the scene, so their pointers are
    // cleared right after the children go. The texture cache is emptied last, because pictures
    // count as unused only once the sprites showing them have been released.
    removeAllChildren();
    _completionNode = nullptr;
    _dimLayer = nullptr;
    if (glanport::Renderer* renderer = glanport::Director::getInstance()->getRenderer()) {
        renderer->getTextureCache().removeUnusedTextures();
    }
}

// The layouts name their handlers as text. The names lead to the press wrappers, which take a
// single sender as a menu selector must and pass it on to the virtual onClick methods, so a game's
// override is still reached. Other names go to the parent class.
glanport::SEL_MenuHandler GameBaseScene::onResolveMenuItemSelector(Ref* target,
                                                                   const std::string& selectorName) {
    if (selectorName == "onClickHomeButton") {
        return menu_selector(GameBaseScene::pressHome);
    }
    if (selectorName == "onClickPreviousButton") {
        return menu_selector(GameBaseScene::pressPrevious);
    }
    if (selectorName == "onClickNextButton") {
        return menu_selector(GameBaseScene::pressNext);
    }
    return ZelkScene::onResolveMenuItemSelector(target, selectorName);
}

// --- game menu
// -----------------------------------------------------------------------------------------------

void GameBaseScene::addGameMenu() {
    // Removing an earlier menu first means there is never a second one on top, so this can be
    // called again whenever a move to another scene fails.
    removeGameMenu();
    Node* menu = ZelkUtil::loadLayout(kGameMenuFile, this);
    if (menu == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kGameMenuFile);
        return;
    }
    menu->addTagStr(kTagGameMenu);
    addChild(menu, kGameMenuZOrder);
    // The pictures are changed before the items are measured, so the sizes used below belong to
    // the new pictures.
    if (_kind == kKindWord || _kind == kKindArcade) {
        changeArrowButton(menu);
    }
    Node* home = requiredChild(menu, kTagHomeItem);
    Node* previous = requiredChild(menu, kTagPreviousItem);
    Node* next = requiredChild(menu, kTagNextItem);
    // With an item missing the method stops here: the menu stays in the scene as the layout placed
    // it, without scaling or fade.
    if (home == nullptr || previous == nullptr || next == nullptr) {
        return;
    }
    const float s = _uiScale;
    const auto place = [s](Node* item, float x, float y) {
        item->setScale(s);
        item->setPosition(x, y);
    };
    {
        const glanport::Size size = home->getContentSize();
        const Vec2 at = home->getPosition();
        // Position is taken as the item's centre. Home keeps to the left edge it had in the layout
        // and moves to the top of the window. With width 100, centre x 50 and scale 0.5 the new x
        // is 50 - 50 + 30 = 30; half the scaled width is 25, which leaves a margin of 5.
        place(home, at.x - size.width / 2 + size.width * s / 2 * kHomeMargin,
              _windowSize.height - s * size.height / 2 * kHomeMargin);
    }
    {
        const glanport::Size size = previous->getContentSize();
        const Vec2 at = previous->getPosition();
        // Scaling happens about the centre, so the centre is shifted to keep the left and top
        // edges where the layout had them. With x 60, width 80 and scale 0.5, the left edge is 20
        // and the new centre 40.
        place(previous, at.x - size.width / 2 + size.width * s / 2,
              at.y + size.height / 2 - s * size.height / 2);
    }
    {
        const glanport::Size size = next->getContentSize();
        const Vec2 at = next->getPosition();
        // Here the right and top edges are kept: with x 60, width 80 and scale 0.5 the right edge
        // stays at 100 and the centre moves to 80.
        place(next, at.x + size.width / 2 - size.width * s / 2, at.y + size.height / 2 - s * size.height / 2);
    }
    const std::pair<Node*, const char*> items[] = {{home, "home"}, {previous, "prev"}, {next, "next"}};
    for (const auto& [item, tag] : items) {
        // The items start transparent so that the fade brings them in from nothing.
        item->setOpacity(0);
        item->runAction(glanport::FadeTo::create(kMenuFadeInSeconds, 255));
        item->addTagStr(tag);
    }
}

void GameBaseScene::removeGameMenu() {
    if (Node* menu = ZelkUtil::findFirstChildByTag(this, kTagGameMenu, false)) {
        menu->removeFromParent();
    }
}

void GameBaseScene::changeArrowButton(Node* menu) {
    for (const ArrowPictures& arrows : kArrows) {
        if (arrows.kind != _kind) {
            continue;
        }
        const auto swap = [menu](const char* tag, const char* normal, const char* selected) {
            auto* item =
                dynamic_cast<glanport::MenuItemSprite*>(ZelkUtil::findFirstChildByTag(menu, tag, true));
            if (item == nullptr) {
                return;
            }
            item->setNormalImage(glanport::Sprite::create(normal));
            item->setSelectedImage(glanport::Sprite::create(selected));
        };
        swap(kTagPreviousItem, arrows.previous, arrows.previousSelected);
        swap(kTagNextItem, arrows.next, arrows.nextSelected);
    }
}

// --- completion screen
// ---------------------------------------------------------------------------------------

void GameBaseScene::setOnCompleteNode() {
    // The dim layer is added before the completion screen at the same z-order, so it is drawn
    // beneath it and darkens only the game.
    _dimLayer = glanport::LayerColor::create(glanport::Color4B(0, 0, 0, kDimOpacity));
    _dimLayer->setVisible(false);
    addChild(_dimLayer);

    Node* completion = ZelkUtil::loadLayout(kCompletionFile, this);
    if (completion == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "cannot read %s", kCompletionFile);
        return;
    }
    enableOpacityCascading(completion);
    if (Node* background = requiredChild(completion, kTagCompletionBackground)) {
        // The background is kept as a measure of the layout's height and is itself not seen. If it
        // is 768 high in a window of 1536, the whole screen is scaled by 2.
        background->setOpacity(0);
        const float height = background->getContentSize().height * background->getScaleY();
        if (height > 0) {
            completion->setScale(_windowSize.height / height);
        }
    }
    completion->setPosition(_windowSize.width / 2, _windowSize.height / 2);
    completion->addTagStr(kTagCompletion);
    completion->setVisible(false);
    addChild(completion);
    // The pointer is set only once the layout has been read and added, so a null here tells
    // onComplete that there is no screen to show.
    _completionNode = completion;

    UserDataManager* data = UserDataManager::it();
    const std::string costume = data->getImageName(data->getSelectedCostumeIdx());
    Node* layer = requiredChild(completion, kTagCharacterLayer);
    Node* character = ZelkUtil::loadLayout(strutil::format(kCharacterFileFormat, costume.c_str()), this);
    // A missing character is not fatal: the completion screen is already in place and works
    // without it.
    if (layer == nullptr || character == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no ending character for the costume \"%s\"",
                      costume.c_str());
        return;
    }
    character->addTagStr(kTagCharacter);
    layer->addChild(character);
    putFaceOn(character, true);
}

void GameBaseScene::putFaceOn(Node* character, bool removeSample) {
    CharacterFace::wear(character, removeSample);
}

// This must run after init, which unloads effects, and before the completion screen shows, which
// plays the two chosen paths.
void GameBaseScene::setOnCompleteSoundEffects() {
    const float r1 = ZelkUtil::random(1.0f);
    const float r2 = ZelkUtil::random(1.0f);
    _endingMusicPath = r1 > 0.5f ? kEndingMusic1 : kEndingMusic2;
    // Of the range 0 to 1, the first voice takes 0.3, the second 0.3 and the last the remaining
    // 0.4; a draw of 0.45, for example, picks the second.
    if (r2 < 0.3f) {
        _endingVoicePath = kVoiceGreatJob;
    } else if (r2 < 0.6f) {
        _endingVoicePath = kVoiceSuper;
    } else {
        _endingVoicePath = kVoiceBest;
    }
    ZelkSoundManager::preloadEffect(_endingMusicPath);
    ZelkSoundManager::preloadEffect(_endingVoicePath);
}

void GameBaseScene::onComplete() {
    onComplete(kDefaultCompletionDelay);
}

void GameBaseScene::onComplete(float delay) {
    // Set before the wait begins, this blocks the arrows, Home and the Back key until
    // delayOnComplete has shown the screen and counted the game.
    _completing = true;
    removeGameMenu();
    if (_completionNode == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "onComplete without a completion screen");
        return;
    }
    _completionNode->runAction(glanport::Sequence::create(
        glanport::DelayTime::create(delay), glanport::CallFunc::create([this] { delayOnComplete(); })));
}

void GameBaseScene::delayOnComplete() {
    // The screen is made transparent before it becomes visible; the other way round it could flash
    // at full strength before the fade.
    _completionNode->setOpacity(0);
    _dimLayer->setVisible(true);
    _completionNode->setVisible(true);
    _completionNode->runAction(glanport::FadeTo::create(kCompletionFadeSeconds, 255));

    // The count is stored at once, before the stars are drawn, so leaving during the star
    // animation does not lose the completion.
    ++_completionCount;
    KivGameProperty::sharedInstance()->setInt(kCompletionCountProperty, _completionCount);
    // A remainder of 0 means a full round, not an empty one: count 7 gives star 2, while count 10
    // gives remainder 0 and so star 5.
    const int m = _completionCount % kStarCount;
    const int earnedNow = m == 0 ? kStarCount : m;

    for (int i = 1; i <= kStarCount; ++i) {
        Node* star = requiredChild(_completionNode, strutil::format("star%i", i));
        if (star == nullptr) {
            continue;
        }
        if (auto* picture = dynamic_cast<glanport::Sprite*>(requiredChild(star, "spStar"))) {
            picture->setTextureWithFile(strutil::format(kStarPictureFormat, i));
        }
        // The star's numeric tag from the layout decides its state, while the loop number only
        // finds the node and its picture. At count 7 the star tagged 1 stands as earned, 2 appears
        // after a second, and 3 to 5 stay blank.
        const int t = star->getTag();
        if (t == earnedNow) {
            _completionNode->runAction(glanport::Sequence::create(
                glanport::DelayTime::create(kStarDelaySeconds),
                glanport::CallFunc::create([this, star] { showStarWithDelay(star); })));
        } else if (t < earnedNow) {
            playLayoutTimeline(star, "stop", nullptr);
        } else {
            playLayoutTimeline(star, "blank", nullptr);
        }
    }
    if (Node* character = ZelkUtil::findFirstChildByTag(_completionNode, kTagCharacter, false)) {
        playLayoutTimeline(character, "Default Timeline", nullptr);
    }
    // Sounds of the game are cut before the ending starts; called any later, this would silence
    // the ending music and voice as well.
    ZelkSoundManager::stopAllEffects();
    ZelkSoundManager::playEffect(_endingMusicPath);
    ZelkSoundManager::playEffect(_endingVoicePath);
    // The flag has to be cleared before the timer or the popup asks for the next game, because
    // acceptNavigation would refuse that move.
    _completing = false;

    // In mid-round the music is stopped and the timer leads on. At the end of a round it is only
    // paused, because showCostumePopup resumes it.
    if (m != 0) {
        ZelkSoundManager::stopBackgroundMusic();
        onCompleteWithTransition(kAutoTransitionSeconds);
    } else {
        ZelkSoundManager::pauseBackgroundMusic();
        _completionNode->runAction(
            glanport::Sequence::create(glanport::DelayTime::create(kCostumeRewardDelaySeconds),
                                       glanport::CallFunc::create([this] { showCostumePopup(); })));
    }
}

// The wait has already passed when this runs. The particle node is matched by the star's tag: the
// star tagged 3 goes with "starParticle3".
void GameBaseScene::showStarWithDelay(Node* star) {
    playLayoutTimeline(star, "Default Timeline", nullptr);
    if (Node* particle = requiredChild(_completionNode, strutil::format("starParticle%i", star->getTag()))) {
        playLayoutTimeline(particle, "Default Timeline", nullptr);
    }
    ZelkSoundManager::playEffect(kStarSound);
}

// A null node is ignored, so callers may pass the result of a search directly. The node is made
// visible before its timelines are looked up, so it shows even when it has none; in that case the
// closing action is not run.
void GameBaseScene::playLayoutTimeline(Node* node, const std::string& timelineName,
                                       glanport::FiniteTimeAction* action) {
    if (node == nullptr) {
        return;
    }
    node->setVisible(true);
    glanport::AnimationManager* manager = ZelkUtil::getAnimationManager(node);
    if (manager == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no timelines to play \"%s\" from",
                      timelineName.c_str());
        return;
    }
    manager->runAnimationsForSequenceNamed(timelineName, 0.0f, action);
}

// The timer ticks once a second and the counter starts at zero, so the limit is in seconds: with
// 4, three ticks pass and the fourth opens the next game.
void GameBaseScene::onCompleteWithTransition(int ticks) {
    _autoTransitionTicks = 0;
    _autoTransitionLimit = ticks;
    schedule(schedule_selector(GameBaseScene::timerForAutoTransition), 1.0f);
}

void GameBaseScene::timerForAutoTransition(float) {
    ++_autoTransitionTicks;
    if (_autoTransitionTicks < _autoTransitionLimit) {
        return;
    }
    unschedule(schedule_selector(GameBaseScene::timerForAutoTransition));
    // Clearing the timers before moving on ensures that no further tick can ask for another game
    // while this scene is being replaced.
    unscheduleAllSelectors();
    stopAllActions();
    // The null sender marks a move made by the code, which skips the double-click check and the
    // button sound.
    onClickNextButton(nullptr, true);
}

// --- costume reward
// ------------------------------------------------------------------------------------------

void GameBaseScene::showCostumePopup() {
    // Only the completion screen is hidden; the dim layer stays visible behind the popup.
    _completionNode->setVisible(false);
    ZelkSoundManager::resumeBackgroundMusic();
    PopupCostume* popup = PopupCostume::create(this);
    if (popup == nullptr) {
        glanport::log(glanport::LogPriority::Error, kTag, "no costume popup: moving on");
        onClickNextButton(nullptr, true);
        return;
    }
    popup->showPopup(this, LocalUtil::kPopupZOrder);
}

// Case does not matter, and an answer other than these two leaves the scene as it is. The route
// handed on names the game just finished, not the next one.
void GameBaseScene::costumePopupHandler(const std::string& answer) {
    if (strutil::equalsIgnoreCase(answer, "show")) {
        openFaceSelect(routeOf(getGameId()));
    } else if (strutil::equalsIgnoreCase(answer, "next")) {
        onClickNextButton(nullptr, true);
    }
}

void GameBaseScene::openFaceSelect(const std::string& route) {
    UserDataManager* data = UserDataManager::it();
    FaceSelect* scene = FaceSelect::create(data->getFaceIdx(), data->getSelectedCostumeIdx(), route);
    if (scene == nullptr) {
        // Without the face select scene the reward goes on to the next game.
        glanport::log(glanport::LogPriority::Error, kTag, "no face select scene for \"%s\": moving on",
                      route.c_str());
        onClickNextButton(nullptr, true);
        return;
    }
    LocalUtil::replaceSceneByDefaultTransition(kSceneChangeSeconds, scene);
}

// --- navigation
// ----------------------------------------------------------------------------------------------

bool GameBaseScene::acceptNavigation(Ref* sender) {
    if (_completing) {
        return false;
    }
    return sender == nullptr || ZelkUtil::isSafeFromDoubleClick();
}

void GameBaseScene::onClickHomeButton(Ref* sender, bool) {
    if (!acceptNavigation(sender)) {
        return;
    }
    if (sender != nullptr) {
        ZelkSoundManager::playEffect(kButtonSound);
    }
    // This stops a running automatic move, which could otherwise open the next game while the home
    // screen is on its way.
    unscheduleAllSelectors();
    LocalUtil::showLoading();
    // The wait lets frames with the loading display be drawn before loadImageComplete builds the
    // home screen.
    runAction(glanport::Sequence::create(glanport::DelayTime::create(kSceneChangeSeconds),
                                         glanport::CallFunc::create([this] { loadImageComplete(); })));
}

void GameBaseScene::loadImageComplete() {
    removeGameMenu();
    // The home screen is given a lesson number counted from 1, not a menu index: word index 5 is
    // passed as 6.
    openHomeScreen(lessonNumberOf(getGameId()));
}

void GameBaseScene::openHomeScreen(int lessonNumber) {
    MainMenuScene* home = MainMenuScene::create(lessonNumber, false);
    if (home == nullptr) {
        // Without a home screen the child stays in the game, with its menu back.
        glanport::log(glanport::LogPriority::Error, kTag, "no home screen to go back to");
        LocalUtil::hideLoading();
        addGameMenu();
        return;
    }
    LocalUtil::replaceSceneByDefaultTransition(kSceneChangeSeconds, home);
}

// Both arrows leave this game the same way before the neighbouring lesson's game is made.
bool GameBaseScene::leaveForNeighbour(Ref* sender) {
    if (!acceptNavigation(sender)) {
        return false;
    }
    unscheduleAllSelectors();
    // Effects are stopped before the button sound is played, as the sound would otherwise be cut
    // off with them.
    ZelkSoundManager::stopAllEffects();
    // The sender may be an item of the menu removed here, so afterwards it is only compared with
    // null and not used.
    removeGameMenu();
    if (sender != nullptr) {
        ZelkSoundManager::playEffect(kButtonSound);
    }
    return true;
}

void GameBaseScene::onClickPreviousButton(Ref* sender) {
    if (leaveForNeighbour(sender)) {
        goPrev();
    }
}

// The flag is ignored here; callers in this class pass true for an automatic move and false for a
// press, which an override can tell apart.
void GameBaseScene::onClickNextButton(Ref* sender, bool) {
    if (leaveForNeighbour(sender)) {
        goNext();
    }
}

void GameBaseScene::goPrev() {
    // The previous game slides in from the left and the next one from the right, matching the
    // sides of the arrows.
    openGame(previousGame(getGameId()), true);
}

void GameBaseScene::goNext() {
    openGame(nextGame(getGameId()), false);
}

void GameBaseScene::openGame(const GameId& game, bool fromLeft) {
    // The origin is handed on, so it survives a whole chain of games reached by the arrows or the
    // timer.
    GameBaseScene* scene = create(game.kind, game.index, _origin);
    if (scene == nullptr) {
        // Nothing to move to: the child stays in this game, with its menu back.
        addGameMenu();
        return;
    }
    glanport::Scene* transition = nullptr;
    if (fromLeft) {
        transition = glanport::TransitionSlideInL::create(kSceneChangeSeconds, scene);
    } else {
        transition = glanport::TransitionSlideInR::create(kSceneChangeSeconds, scene);
    }
    // If no transition could be made, the new scene is shown directly, so the move still happens.
    LocalUtil::replaceScene(transition != nullptr ? transition : scene);
}

void GameBaseScene::keyBackClicked() {
    // The flag is checked here as well as in acceptNavigation, because otherwise the button sound
    // would play for a press that is then refused.
    if (_completing) {
        return;
    }
    ZelkSoundManager::playEffect(kButtonSound);
    // The sound has just been played, and the null sender keeps onClickHomeButton from playing it
    // a second time.
    onClickHomeButton(nullptr, false);
}
