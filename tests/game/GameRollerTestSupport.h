#pragma once

// The roller game's scenes as the tests drive them: a game started as the home screen starts it, a finger
// that goes down, moves and lifts at points of the screen, and the picture dragged into the car its word
// belongs to.

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameRoller.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {

using glanport::Node;
using glanport::Vec2;

inline constexpr const char* kRollerSpeech = "sound/roller/word/";

class GameRollerTest : public GameSceneTest {
protected:
    GameRoller* start(int subIndex) { return startGame<GameRoller>(GameBaseScene::kKindRoller, subIndex); }

    // Steps until the current picture has slid in and rests, ready to be dragged.
    void untilPictureWaits(GameRoller* game) {
        for (int i = 0; i < 400 && !pictureWaits(game); ++i) {
            step();
        }
        ASSERT_TRUE(pictureWaits(game)) << "picture " << game->getCurrentObject() << " never came";
    }
    static bool pictureWaits(GameRoller* game) {
        Node* picture = game->getObject(game->getCurrentObject());
        return picture != nullptr && picture->isVisible() && picture->getNumberOfRunningActions() == 0 &&
               picture->getPosition() == Vec2(0, 60) && game->getTargetCar() != nullptr &&
               !game->getTargetCar()->hasTagStr("ride");
    }

    // Where a picture is drawn, and where a car's seat is, on the screen (design points).
    static Vec2 pictureOnScreen(Node* picture) {
        return glanport::NodeFinder::worldCentre(ZelkUtil::findFirstChildByTag(picture, "spImage", false));
    }
    static Vec2 seatOnScreen(GameRoller* game, Node* car) {
        return car->getParent()->convertToWorldSpace(game->matchPointOf(car));
    }
    // A point of the play field on the screen.
    static Vec2 fieldOnScreen(GameRoller* game, const Vec2& at) {
        return game->getPlayField()->convertToWorldSpace(at);
    }

    static glanport::TouchDispatcher* touches() {
        return glanport::Director::getInstance()->getTouchDispatcher();
    }
    static void fingerDown(const Vec2& at) {
        const Vec2 frame = framePixel(at);
        touches()->touchesBegan(0, frame.x, frame.y);
    }
    static void fingerMove(const Vec2& at) {
        const Vec2 frame = framePixel(at);
        touches()->touchesMoved(0, frame.x, frame.y);
    }
    static void fingerUp(const Vec2& at) {
        const Vec2 frame = framePixel(at);
        touches()->touchesEnded(0, frame.x, frame.y);
    }
    // The finger goes down at `from` and moves to `to` in even steps, a frame after each; it stays down.
    void dragTo(const Vec2& from, const Vec2& to, int steps = 6) {
        fingerDown(from);
        step();
        for (int k = 1; k <= steps; ++k) {
            fingerMove(from + (to - from) * (static_cast<float>(k) / static_cast<float>(steps)));
            step();
        }
    }

    // Drags the waiting picture into the car its word belongs to, and lifts the finger there.
    void placeCurrentPicture(GameRoller* game) {
        ASSERT_NO_FATAL_FAILURE(untilPictureWaits(game));
        Node* picture = game->getObject(game->getCurrentObject());
        Node* car = game->getTargetCar();
        const Vec2 seat = seatOnScreen(game, car);
        dragTo(pictureOnScreen(picture), seat);
        fingerUp(seat);
        step();
        ASSERT_TRUE(car->hasTagStr("ride"));
    }

    std::string speech(int subIndex, const std::string& word) const {
        char path[128];
        std::snprintf(path, sizeof path, "sound/roller/word/%02d_%s/%s.mp3", GameRoller::lessonOf(subIndex),
                      GameRoller::familyOf(subIndex).c_str(), word.c_str());
        return path;
    }

    int count(const std::string& operation, const std::string& path) const {
        const std::vector<std::string> calls = sounds(operation);
        return static_cast<int>(std::count(calls.begin(), calls.end(), path));
    }

    // The car whose label names this word number, and one that does not.
    static Node* carOfWord(GameRoller* game, int word) {
        for (int i = 0; i < GameRoller::kCarCount; ++i) {
            if (game->getCarWords()[static_cast<size_t>(i)] == word) {
                return game->getCar(i);
            }
        }
        return nullptr;
    }
    static Node* carNotOfWord(GameRoller* game, int word) {
        for (int i = 0; i < GameRoller::kCarCount; ++i) {
            if (game->getCarWords()[static_cast<size_t>(i)] != word) {
                return game->getCar(i);
            }
        }
        return nullptr;
    }
};

}  // namespace gametest
