#pragma once

// The bridge game as the child plays it: started through the game base's factory, its boxes found by slot and
// tapped where their pictures are drawn, frames stepped at 1/60 s until the game is ready again.

#include <string>
#include <vector>

#include "Classes/game/GameBaseScene.h"
#include "Classes/game/GameBridge.h"
#include "base/strutil.h"
#include "tests/game/GameSceneTestSupport.h"

namespace gametest {

class GameBridgeTestBase : public GameSceneTest {
protected:
    static constexpr const char* kSpeech = "sound/bridge/word/";

    GameBridge* start(int subIndex) { return startGame<GameBridge>(GameBaseScene::kKindBridge, subIndex); }

    // Steps until the boxes take taps (at most `seconds`); false when they never do.
    bool untilBoxesReady(GameBridge* game, float seconds = 8.0f) {
        for (int i = 0; i < static_cast<int>(seconds / kDt) && !game->areBoxesReady(); ++i) {
            step();
        }
        return game->areBoxesReady();
    }

    // The slot whose box carries a word of the lesson's family (-1 when none does).
    static int rightSlot(GameBridge* game) {
        const std::vector<int>& choices = game->getChoices();
        for (size_t i = 0; i < choices.size(); ++i) {
            if (GameBridge::belongsToFamily(choices[i], game->getSubIndex())) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    static int wrongSlot(GameBridge* game) {
        const std::vector<int>& choices = game->getChoices();
        for (size_t i = 0; i < choices.size(); ++i) {
            if (!GameBridge::belongsToFamily(choices[i], game->getSubIndex())) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    // Where the box's word picture is drawn on the screen.
    static glanport::Vec2 pictureCentre(glanport::Node* box) {
        return glanport::NodeFinder::worldCentre(ZelkUtil::findFirstChildByTag(box, "spWord", false));
    }

    static std::string speech(int lesson, const std::string& family, const std::string& text) {
        return strutil::format("sound/bridge/word/%02d_%s/%s.mp3", lesson, family.c_str(), text.c_str());
    }
};

}  // namespace gametest
