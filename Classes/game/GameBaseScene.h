#pragma once

#include <string>
#include <vector>

#include "engine/base/RetainPtr.h"
#include "framework/ZelkScene.h"

namespace glanport {
class FiniteTimeAction;
class LayerColor;
class Node;
}  // namespace glanport

// The scene every word game derives from. It owns what the games share: the factory from a game kind and an
// index to the game's scene, the game menu (Home, Previous, Next), the completion screen with its five stars
// and ending sounds, the automatic move to the next lesson's game, the costume reward of every fifth
// completed game, and the Back key.
//
// A game is known by its kind and an index: kind 1 (the word bubble game) with the lesson's menu index 0..23,
// kinds 3 to 6 with a sub-index 0..5 within the kind. The word bubble games form one ring of 24 lessons and
// the other games a second ring; Previous and Next never leave their ring.
class GameBaseScene : public ZelkScene {
public:
    static constexpr int kKindWord = 1;
    static constexpr int kKindArcade = 3;
    static constexpr int kKindBridge = 4;
    static constexpr int kKindBalloon = 5;
    static constexpr int kKindRoller = 6;

    static constexpr const char* kOriginMain = "main";
    static constexpr const char* kCompletionCountProperty = "GAME_LAST_INDEX";
    static constexpr const char* kButtonSound = "sound/main/button.mp3";
    static constexpr float kDefaultCompletionDelay = 1.5f;
    // Seconds of the completion screen before the next game opens (or the costume reward is offered).
    static constexpr int kAutoTransitionSeconds = 4;

    // Which game a kind and index name.
    struct GameId {
        int kind = 0;
        int index = 0;
        bool operator==(const GameId& o) const { return kind == o.kind && index == o.index; }
    };

    // The game scene of the kind, with kind, index and origin stored in it; null for a kind without a game
    // in this build (logged).
    static GameBaseScene* create(int kind, int index, const std::string& origin);

    // The neighbours in the game's ring, and the lesson number (1..24) of a game.
    static GameId previousGame(const GameId& game);
    static GameId nextGame(const GameId& game);
    static int lessonNumberOf(const GameId& game);
    // "word|01|05" for the word bubble game of menu index 5, "game|04|02" for kind 4, sub-index 2.
    static std::string routeOf(const GameId& game);
    // The game a route names; false (logged) for a text that is not such a route.
    static bool parseRoute(const std::string& route, GameId* game);

    ~GameBaseScene() override;

    using ZelkScene::init;
    // The base's part of every game's initialisation; false when the scene cannot be set up.
    virtual bool init(int unused);

    virtual void onClickHomeButton(glanport::Ref* sender, bool unused);
    virtual void onClickPreviousButton(glanport::Ref* sender);
    virtual void onClickNextButton(glanport::Ref* sender, bool unused);

    // Builds the hidden completion screen; every game calls it while building its play field.
    void setOnCompleteNode();
    // Draws and preloads the ending music and voice; every game calls it from its entering step.
    void setOnCompleteSoundEffects();
    void onComplete();
    // The completion screen shows after `delay` seconds.
    void onComplete(float delay);
    // Shows the node and plays the named timeline of its layout; `action` (may be null) runs when it ends.
    static void playLayoutTimeline(glanport::Node* node, const std::string& timelineName,
                                   glanport::FiniteTimeAction* action);
    // Dresses a character layout with the child's face: the photo of the selected slot, or the default face.
    // The sample face that marks its place is removed, or only hidden.
    static void putFaceOn(glanport::Node* character, bool removeSample);
    // The costume reward's answer: "show" opens the face select scene, "next" the next lesson's game.
    void costumePopupHandler(const std::string& answer);

    void keyBackClicked() override;
    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;

    int getKind() const { return _kind; }
    int getIndex() const { return _index; }
    GameId getGameId() const { return GameId{_kind, _index}; }
    const std::string& getOrigin() const { return _origin; }
    bool isCompleting() const { return _completing; }
    int getCompletionCount() const { return _completionCount; }
    const std::string& getEndingMusicPath() const { return _endingMusicPath; }
    const std::string& getEndingVoicePath() const { return _endingVoicePath; }
    glanport::Node* getCompletionNode() const { return _completionNode; }
    // The game's play field layout, in the scene's tree; null before it is read.
    glanport::Node* getPlayField() const { return _playField; }

protected:
    GameBaseScene() = default;
    // The factory sets these too; a game created on its own states what it is.
    void setGameId(const GameId& game) {
        _kind = game.kind;
        _index = game.index;
    }

    // The end of every game's create(): the new scene initialised for its index and autoreleased, or released
    // and null when it cannot be set up.
    template <class Game>
    static Game* initialisedOrNull(Game* scene, int index) {
        if (!scene->initWithIndex(index)) {
            scene->release();
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }

    // What a game tells the shared first steps of its set-up.
    struct GameSetup {
        const char* logTag;        // the game's own tag, also for the lines the helpers below write
        GameId game;               // the game's kind and index
        int indexCount;            // its indices are 0 .. indexCount - 1
        const char* badIndexText;  // logged, followed by the index, for an index outside them
    };
    // The index check, the base's part of the set-up and the game's id; false (logged) when the game cannot
    // be made.
    bool initGame(const GameSetup& setup);

    // Where the play field goes: at the window's centre, or centred across at the layout's own height.
    enum class FieldPlacement { Centre, CentreAcross };
    // Reads the play field layout into `_playField` and places it; false (logged) when it cannot be read.
    bool loadPlayField(const char* file, FieldPlacement placement = FieldPlacement::Centre);
    // Scales the play field so that its background fills the window's height, sets `_fieldScale` and
    // `_fieldSize` (the window in field points) and puts the field in a clip layer of the scene's size.
    void fitPlayField(glanport::Node* background);

    // The first node of a layout (its root included) with this string tag; null (logged) when there is none.
    glanport::Node* layoutChild(glanport::Node* root, const std::string& tag) const;
    // Shows a picture file on a sprite of a layout; false (logged) when the node is no sprite or the picture
    // cannot be shown.
    bool setPicture(glanport::Node* node, const std::string& file) const;
    // The touch effect at a point of the play field; it removes itself when its timeline ends.
    void showTouchEffect(const glanport::Vec2& point, int zOrder = 0);

    // Plays an effect and remembers its id, so that leaving the game silences what it started and nothing
    // else; returns the id (0 when nothing plays).
    unsigned playEffect(const std::string& path);
    // Stops every remembered effect that may still sound.
    void stopGameEffects();
    // Stops the actions of a node and of everything below it.
    static void stopActionsBelow(glanport::Node* node);

    void addGameMenu();
    void removeGameMenu();
    void changeArrowButton(glanport::Node* menu);
    void delayOnComplete();
    void showStarWithDelay(glanport::Node* star);
    void onCompleteWithTransition(int ticks);
    void timerForAutoTransition(float dt);
    void showCostumePopup();
    void loadImageComplete();
    void goPrev();
    void goNext();

    glanport::Size _windowSize;
    float _uiScale = 1.0f;
    glanport::Node* _playField = nullptr;  // in the scene's tree
    float _fieldScale = 1.0f;
    glanport::Size _fieldSize;

private:
    // The menu items' selectors: a press is a real press, with its sender.
    void pressHome(glanport::Ref* sender) { onClickHomeButton(sender, false); }
    void pressPrevious(glanport::Ref* sender) { onClickPreviousButton(sender); }
    void pressNext(glanport::Ref* sender) { onClickNextButton(sender, false); }
    // What every navigation button does first; false when the press is to be ignored.
    bool acceptNavigation(glanport::Ref* sender);
    bool leaveForNeighbour(glanport::Ref* sender);
    void openGame(const GameId& game, bool fromLeft);
    void openHomeScreen(int lessonNumber);
    void openFaceSelect(const std::string& route);
    const char* logTag() const;

    int _kind = 0;
    int _index = 0;
    std::string _origin;
    glanport::Node* _completionNode = nullptr;  // a child of the scene
    glanport::LayerColor* _dimLayer = nullptr;  // a child of the scene
    bool _completing = false;
    int _completionCount = 0;
    std::string _endingMusicPath;
    std::string _endingVoicePath;
    int _autoTransitionTicks = 0;
    int _autoTransitionLimit = 0;
    const char* _logTag = nullptr;  // the game's tag for the helpers' lines; the base's own until it is set
    std::vector<unsigned> _effectIds;
};
