#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "Classes/menu/MainMenuScene.h"
#include "engine/inspect/EngineInspector.h"
#include "engine/renderer/Texture2D.h"
#include "engine/scene/TransitionScene.h"
#include "engine/sprite/Sprite.h"
#include "tests/game/GameBridgeTestSupport.h"

namespace gametest {
namespace {

using glanport::Node;
using glanport::Vec2;

struct Lesson {
    int subIndex;
    int lesson;
    const char* family;
    std::vector<std::string> words;
};
const Lesson kLessons[] = {
    {0, 2, "ap", {"tap", "cap", "lap", "clap"}},      {1, 7, "et", {"met", "vet", "pet", "wet"}},
    {2, 12, "op", {"pop", "hop", "stop", "top"}},     {3, 17, "ee", {"bee", "knee", "tree", "see"}},
    {4, 19, "sh", {"fish", "swish", "push", "dish"}}, {5, 23, "th", {"mouth", "teeth", "thumb", "thigh"}},
};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

class GameBridgeTest : public GameBridgeTestBase {
protected:
    // Taps the box of the right word where its picture is drawn; returns the word.
    int tapRightBox(GameBridge* game) {
        const int slot = rightSlot(game);
        EXPECT_GE(slot, 0) << "no right box";
        if (slot < 0) {
            return -1;
        }
        const int word = game->getChoices()[static_cast<size_t>(slot)];
        tapAt(pictureCentre(game->getBox(slot)));
        return word;
    }

    // The file of the picture a sprite shows.
    static std::string pictureOf(Node* node) {
        auto* sprite = dynamic_cast<glanport::Sprite*>(node);
        return sprite && sprite->getTexture() ? sprite->getTexture()->getSourcePath() : std::string();
    }

    static std::vector<std::string> bridgeEffects(const std::vector<std::string>& effects) {
        std::vector<std::string> found;
        std::copy_if(effects.begin(), effects.end(), std::back_inserter(found),
                     [](const std::string& path) { return path.rfind("sound/bridge/", 0) == 0; });
        return found;
    }
};

TEST_F(GameBridgeTest, TheIntroPlaysCharacterTreasureAndGuideThenWhistlesSpeaksTheFamilyAndFloatsThreeBoxes) {
    GameBridge* game = start(0);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(sounds("playBackgroundMusic"), std::vector<std::string>{"sound/bridge/bgm_game2.mp3"});
    EXPECT_EQ(runningTimeline(game->getCharacter()), "start");
    EXPECT_EQ(runningTimeline(game->getTreasure()), "start");
    EXPECT_FALSE(game->getGuide()->isVisible());
    EXPECT_FALSE(game->getQuestion()->isVisible());

    // The character's "start" (0.9 s) ends, then the guide comes.
    stepSeconds(0.85f);
    EXPECT_FALSE(game->getGuide()->isVisible());
    stepSeconds(0.1f);
    EXPECT_TRUE(game->getGuide()->isVisible());
    EXPECT_EQ(runningTimeline(game->getGuide()), "start");

    // Two seconds after the guide: the bubble, the whistle, and one second later the family and the boxes.
    stepSeconds(1.9f);
    EXPECT_TRUE(sounds("playEffect").empty());
    stepSeconds(0.15f);
    EXPECT_TRUE(game->getQuestion()->isVisible());
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{"sound/bridge/whistle.mp3"});
    EXPECT_EQ(game->getBox(0), nullptr);
    EXPECT_FALSE(game->areBoxesReady());
    stepSeconds(1.0f);
    EXPECT_EQ(spoken(kSpeech), std::vector<std::string>{speech(2, "ap", "ap")});
    ASSERT_TRUE(game->areBoxesReady());
    const Vec2 slots[] = {{-256, -277}, {-8, -264}, {240, -277}};
    for (int i = 0; i < GameBridge::kBoxCount; ++i) {
        Node* box = game->getBox(i);
        ASSERT_NE(box, nullptr) << i;
        EXPECT_EQ(box->getTag(), i);
        EXPECT_TRUE(box->hasTagStr("box"));
        // Bobbing up from its slot, 9 points at most.
        EXPECT_NEAR(box->getPosition().x, slots[i].x, 0.01f);
        EXPECT_GE(box->getPosition().y, slots[i].y - 0.01f);
        EXPECT_LE(box->getPosition().y, slots[i].y + 9.01f);
        const int word = game->getChoices()[static_cast<size_t>(i)];
        EXPECT_TRUE(endsWith(pictureOf(ZelkUtil::findFirstChildByTag(box, "spWord", false)),
                             strutil::format("game/02/w_%02d.png", word + 1)))
            << i;
    }
    // The bubble sits beside the character's head.
    const Vec2 offset = game->getQuestion()->getPosition() - game->getCharacter()->getPosition();
    EXPECT_FLOAT_EQ(offset.x, 122);
    EXPECT_FLOAT_EQ(offset.y, 57);
}

// The boxes take taps from the frame all three exist, while they still drop in.
TEST_F(GameBridgeTest, BoxesAreReadyAsSoonAsAllThreeExistWhileTheyStillPlayTheirStart) {
    GameBridge* game = start(1);
    ASSERT_NE(game, nullptr);
    for (int i = 0; i < 600 && game->getBox(0) == nullptr; ++i) {
        step();
    }
    ASSERT_NE(game->getBox(2), nullptr);
    EXPECT_TRUE(game->areBoxesReady());
    for (int i = 0; i < GameBridge::kBoxCount; ++i) {
        EXPECT_EQ(runningTimeline(game->getBox(i)), "start") << i;
    }
    tapRightBox(game);
    EXPECT_FALSE(game->areBoxesReady());
}

// Until the boxes are ready, and while the right box flies, a tap on a box or on the character only shows the
// touch effect.
TEST_F(GameBridgeTest, TapsBeforeTheBoxesAreReadyOnlyShowTheTouchEffect) {
    GameBridge* game = start(2);
    ASSERT_NE(game, nullptr);
    stepSeconds(1.5f);
    clearSounds();
    size_t before = game->getPlayField()->getChildrenCount();
    tapNode(game->getCharacter());
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 1) << "the touch effect";
    EXPECT_NE(runningTimeline(game->getCharacter()), "touch");
    EXPECT_TRUE(sounds("playEffect").empty());

    ASSERT_TRUE(untilBoxesReady(game));
    tapRightBox(game);
    stepSeconds(0.1f);
    clearSounds();
    const int wrong = wrongSlot(game);
    Node* other = game->getBox(wrong);
    ASSERT_NE(other, nullptr);
    before = game->getPlayField()->getChildrenCount();
    tapAt(pictureCentre(other));
    tapNode(game->getCharacter());
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before + 2) << "two touch effects";
    EXPECT_NE(runningTimeline(other), "x");
    EXPECT_NE(runningTimeline(game->getCharacter()), "touch");
    EXPECT_TRUE(sounds("playEffect").empty()) << "no voice, no word";
    // The effects remove themselves, as does the landing burst of the right box (0.85 s to 1.45 s after the
    // tap).
    stepSeconds(1.5f);
    EXPECT_EQ(game->getPlayField()->getChildrenCount(), before);
}

TEST_F(GameBridgeTest, TappingTheCharacterWhileTheBoxesAreReadyReplaysTheBubbleWithoutASound) {
    GameBridge* game = start(3);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilBoxesReady(game));
    stepSeconds(0.6f);
    EXPECT_EQ(completedTimeline(game->getQuestion()), "start");
    clearSounds();
    tapNode(game->getCharacter());
    EXPECT_EQ(runningTimeline(game->getQuestion()), "start");
    EXPECT_EQ(runningTimeline(game->getCharacter()), "touch");
    EXPECT_TRUE(sounds("playEffect").empty());
    EXPECT_TRUE(game->areBoxesReady());
}

TEST_F(GameBridgeTest, AWrongBoxShakesOneVoiceEncouragesAndTheBoxesStayReady) {
    GameBridge* game = start(4);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(untilBoxesReady(game));
    stepSeconds(0.7f);
    const std::vector<int> choices = game->getChoices();
    const int slot = wrongSlot(game);
    Node* box = game->getBox(slot);
    ASSERT_NE(box, nullptr);
    clearSounds();
    tapAt(pictureCentre(box));
    EXPECT_EQ(runningTimeline(box), "x");
    const std::vector<std::string> effects = sounds("playEffect");
    ASSERT_EQ(effects.size(), 1u);
    const std::set<std::string> voices = {"sound/bridge/tryagain.mp3", "sound/bridge/uum.mp3",
                                          "sound/bridge/keepgoing.mp3"};
    EXPECT_EQ(voices.count(effects[0]), 1u) << effects[0];
    EXPECT_TRUE(game->areBoxesReady());
    EXPECT_EQ(game->getQuestionNumber(), 0);
    EXPECT_EQ(game->getChoices(), choices);
    EXPECT_EQ(box->getParent(), game->getBoxLayer());
    // The right box is still taken afterwards.
    stepSeconds(0.9f);
    const int word = tapRightBox(game);
    EXPECT_FALSE(game->areBoxesReady());
    EXPECT_EQ(game->getCurrentWord(), word);
}

// The word lists: the lesson's four words in a shuffled order, and the decoys, all the other words in a
// shuffled order, except "teeth" in the "ee" lesson.
TEST_F(GameBridgeTest, TheFamilyWordsAreTheLessonsFourAndTeethIsNeverADecoyInTheEeLesson) {
    for (const Lesson& lesson : kLessons) {
        SCOPED_TRACE(lesson.family);
        for (int attempt = 0; attempt < 5; ++attempt) {
            GameBridge* game = GameBridge::create(lesson.subIndex);
            ASSERT_NE(game, nullptr);
            std::vector<int> family = game->getFamilyWords();
            std::sort(family.begin(), family.end());
            const int first = lesson.subIndex * 4;
            EXPECT_EQ(family, (std::vector<int>{first, first + 1, first + 2, first + 3}));
            std::vector<int> others = game->getOtherWords();
            std::sort(others.begin(), others.end());
            std::vector<int> expected;
            for (int w = 0; w < GameBridge::kWordCount; ++w) {
                if (w / 4 != lesson.subIndex && !(lesson.subIndex == 3 && w == 21)) {
                    expected.push_back(w);
                }
            }
            EXPECT_EQ(others, expected);
        }
    }
    EXPECT_EQ(GameBridge::wordName(21), "teeth");
    EXPECT_EQ(GameBridge::wordName(24), "");
    EXPECT_EQ(GameBridge::wordName(-1), "");
}

TEST_F(GameBridgeTest, AGameOfNoLessonIsRefused) {
    EXPECT_EQ(GameBridge::create(6), nullptr);
    EXPECT_EQ(GameBridge::create(-1), nullptr);
    EXPECT_TRUE(logged("no bridge game for sub-index 6"));
    EXPECT_EQ(GameBaseScene::create(GameBaseScene::kKindBridge, 7, "main"), nullptr);
}

class GameBridgeLessonTest : public GameBridgeTest, public ::testing::WithParamInterface<Lesson> {};

// The whole game, by its right answers: each question whistles and speaks the family, the right word is
// spoken when its box is tapped and again when the character has landed on it; after four the character
// jumps onto the island, the treasure opens and the game completes.
TEST_P(GameBridgeLessonTest, FourRightBoxesBuildTheBridgeAndTheGameCompletes) {
    const Lesson& lesson = GetParam();
    GameBridge* game = start(lesson.subIndex);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->familyName(), lesson.family);
    std::vector<std::string> expected;
    std::set<int> decoys;
    for (int q = 0; q < GameBridge::kQuestionCount; ++q) {
        SCOPED_TRACE("question " + std::to_string(q));
        ASSERT_TRUE(untilBoxesReady(game));
        EXPECT_EQ(game->getQuestionNumber(), q);
        const int right = game->getFamilyWords()[static_cast<size_t>(q)];
        std::vector<int> choices = game->getChoices();
        std::sort(choices.begin(), choices.end());
        std::vector<int> offered = {right, game->getOtherWords()[2 * q], game->getOtherWords()[2 * q + 1]};
        std::sort(offered.begin(), offered.end());
        EXPECT_EQ(choices, offered);
        decoys.insert(game->getOtherWords()[2 * q]);
        decoys.insert(game->getOtherWords()[2 * q + 1]);
        const int picture = right >= 22 ? lesson.subIndex + 2 : lesson.subIndex + 1;
        EXPECT_TRUE(endsWith(pictureOf(ZelkUtil::findFirstChildByTag(game->getQuestion(), "spWord", false)),
                             strutil::format("game/02/q_%i.png", picture)));
        if (q > 0) {
            EXPECT_FLOAT_EQ(game->getQuestion()->getPosition().y, game->getCharacter()->getPosition().y + 87);
        }
        stepSeconds(0.6f);
        const int word = tapRightBox(game);
        EXPECT_EQ(word, right);
        EXPECT_FALSE(game->areBoxesReady());
        const std::string name = GameBridge::wordName(word);
        expected.push_back(speech(lesson.lesson, lesson.family, lesson.family));
        expected.push_back(speech(lesson.lesson, lesson.family, name));
        expected.push_back(speech(lesson.lesson, lesson.family, name));
        EXPECT_EQ(lesson.words[static_cast<size_t>(word % 4)], name);
    }
    EXPECT_EQ(decoys.size(), 8u) << "the decoy pairs never repeat";
    for (int i = 0; i < 900 && !game->getCompletionNode()->isVisible(); ++i) {
        step();
    }
    ASSERT_TRUE(game->getCompletionNode()->isVisible());
    EXPECT_EQ(spoken(kSpeech), expected);
    EXPECT_EQ(game->getQuestionNumber(), 4);
    EXPECT_EQ(game->getFinishStep(), 4);
    EXPECT_FALSE(game->areBoxesReady());
    EXPECT_EQ(game->getCharacter()->getPosition(), Vec2(321, 139));
    EXPECT_TRUE(ZelkUtil::findFirstChildByTag(game->getPlayField(), "layerParticle", false)->isVisible());
    // The four boxes form the bridge, one in each gap.
    ASSERT_EQ(game->getFinishLayer()->getChildrenCount(), 4u);
    std::set<float> gaps;
    for (Node* box : game->getFinishLayer()->getChildren()) {
        EXPECT_FLOAT_EQ(box->getPosition().y, -65);
        EXPECT_FLOAT_EQ(box->getScale(), 0.765f);
        gaps.insert(box->getPosition().x);
    }
    EXPECT_EQ(gaps, (std::set<float>{-250, -92, 66, 224}));
    EXPECT_EQ(game->getBoxLayer()->getChildrenCount(), 0u);
    const std::vector<std::string> effects = sounds("playEffect");
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/bridge/whistle.mp3"), 4);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/bridge/pop.mp3"), 4);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/bridge/box.mp3"), 4);
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sound/bridge/pop1.mp3"), 1);
    EXPECT_EQ(callsStartingWith("KivGameProperty.setInt(\"GAME_LAST_INDEX\""),
              std::vector<std::string>{"KivGameProperty.setInt(\"GAME_LAST_INDEX\", 1)"});
}

INSTANTIATE_TEST_SUITE_P(Lessons, GameBridgeLessonTest, ::testing::ValuesIn(kLessons),
                         [](const ::testing::TestParamInfo<Lesson>& lesson) {
                             return std::string(lesson.param.family);
                         });

// The finale's steps, 0.3 s and 0.7 s apart: the guide leaves, the treasure opens with its sound, the
// particles start, the character cheers and the completion begins.
TEST_F(GameBridgeTest, TheFinaleOpensTheTreasureStepByStepAfterTheCharacterReachesTheIsland) {
    GameBridge* game = start(0);
    ASSERT_NE(game, nullptr);
    for (int q = 0; q < GameBridge::kQuestionCount; ++q) {
        ASSERT_TRUE(untilBoxesReady(game));
        tapRightBox(game);
    }
    for (int i = 0; i < 600 && game->getQuestionNumber() < 4; ++i) {
        step();
    }
    ASSERT_EQ(game->getQuestionNumber(), 4);
    clearSounds();
    EXPECT_EQ(runningTimeline(game->getCharacter()), "jump");
    stepSeconds(0.32f);
    EXPECT_EQ(game->getFinishStep(), 1);
    EXPECT_EQ(runningTimeline(game->getGuide()), "end");
    EXPECT_TRUE(sounds("playEffect").empty());
    stepSeconds(0.7f);
    EXPECT_EQ(game->getFinishStep(), 2);
    EXPECT_EQ(runningTimeline(game->getTreasure()), "end");
    EXPECT_EQ(sounds("playEffect"), std::vector<std::string>{"sound/bridge/pop1.mp3"});
    Node* particles = ZelkUtil::findFirstChildByTag(game->getPlayField(), "layerParticle", false);
    EXPECT_FALSE(particles->isVisible());
    stepSeconds(0.3f);
    EXPECT_TRUE(particles->isVisible());
    EXPECT_FALSE(game->isCompleting());
    stepSeconds(0.7f);
    EXPECT_EQ(game->getFinishStep(), 4);
    EXPECT_EQ(runningTimeline(game->getCharacter()), "end");
    EXPECT_TRUE(game->isCompleting());
    EXPECT_FALSE(game->getCompletionNode()->isVisible());
    stepSeconds(1.55f);
    EXPECT_TRUE(game->getCompletionNode()->isVisible());
}

// On every screen a box is taken where its picture is drawn, and a tap just beside it is not.
TEST_F(GameBridgeTest, EachBoxIsTakenWhereItsPictureIsDrawnOnEveryScreen) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(screen.name);
        openScreen(screen);
        GameBridge* game = start(0);
        ASSERT_NE(game, nullptr);
        ASSERT_TRUE(untilBoxesReady(game));
        stepSeconds(0.7f);
        const int slot = rightSlot(game);
        Node* box = game->getBox(slot);
        ASSERT_NE(box, nullptr);
        // The box's rectangle is its crate's picture, as drawn on the screen.
        const Vec2 low = box->convertToWorldSpace(Vec2(0, 0));
        const Vec2 high =
            box->convertToWorldSpace(Vec2(box->getContentSize().width, box->getContentSize().height));
        const float middleY = (low.y + high.y) / 2;
        const float gap = 20.0f * windowSize().height / 768;
        // The character is taken where its costume is drawn.
        Node* costume = ZelkUtil::findFirstChildByTag(game->getCharacter(), "layerCharacter", false);
        ASSERT_NE(costume, nullptr);
        ASSERT_EQ(costume->getChildrenCount(), 1u) << "the costume";
        tapAt(glanport::NodeFinder::worldCentre(costume->getChildren().at(0)));
        EXPECT_EQ(runningTimeline(game->getCharacter()), "touch");
        // Below the box's lower edge (in the waves) nothing is taken.
        tapAt(Vec2((low.x + high.x) / 2, low.y - gap));
        EXPECT_TRUE(game->areBoxesReady());
        EXPECT_EQ(game->getQuestionNumber(), 0);
        // Near its left edge, inside the picture of the crate, the box is taken.
        tapAt(Vec2(low.x + (high.x - low.x) * 0.1f, middleY));
        EXPECT_FALSE(game->areBoxesReady());
        EXPECT_EQ(game->getCurrentWord(), game->getChoices()[static_cast<size_t>(slot)]);
    }
}

// Leaving in the middle of a question, by any of the four ways: the game's steps and sounds end with it, the
// next scene hears nothing of it, and nothing keeps the old scene alive.
enum class Leave { Home, Back, Previous, Next };
const Leave kLeaves[] = {Leave::Home, Leave::Back, Leave::Previous, Leave::Next};
std::string leaveName(Leave leave) {
    switch (leave) {
        case Leave::Home:
            return "Home";
        case Leave::Back:
            return "Back";
        case Leave::Previous:
            return "Previous";
        case Leave::Next:
            return "Next";
    }
    return "";
}

class GameBridgeLeaveTest : public GameBridgeTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(GameBridgeLeaveTest, LeavingMidwayStopsEverySoundAndStepAndFreesTheScene) {
    const Leave leave = GetParam();
    const GameBaseScene::GameId neighbour = leave == Leave::Previous
                                                ? GameBaseScene::previousGame({GameBaseScene::kKindBridge, 0})
                                                : GameBaseScene::nextGame({GameBaseScene::kKindBridge, 0});
    if ((leave == Leave::Previous || leave == Leave::Next) &&
        GameBaseScene::create(neighbour.kind, neighbour.index, "main") == nullptr) {
        GTEST_SKIP() << "the neighbouring lesson's game is not part of this build";
    }
    glanport::RetainPtr<GameBridge> game(start(0));
    ASSERT_NE(game.get(), nullptr);
    ASSERT_TRUE(untilBoxesReady(game.get()));
    tapRightBox(game.get());
    // The next question: the bubble is up and has whistled; the family is due a second later.
    for (int i = 0; i < 600 && !endsWith(sounds("playEffect").back(), "whistle.mp3"); ++i) {
        step();
    }
    ASSERT_EQ(sounds("playEffect").back(), "sound/bridge/whistle.mp3");
    stepSeconds(0.5f);
    ASSERT_FALSE(game->areBoxesReady());
    std::vector<unsigned> started;
    for (const glanport::AudioCall& call : _audio->getCalls()) {
        if (call.operation == "playEffect") {
            started.push_back(call.id);
        }
    }
    clearSounds();
    glanport::Scene* from = game.get();
    switch (leave) {
        case Leave::Home:
            ASSERT_TRUE(tapNode("home"));
            break;
        case Leave::Back:
            pressBack();
            break;
        case Leave::Previous:
            ASSERT_TRUE(tapNode("prev"));
            break;
        case Leave::Next:
            ASSERT_TRUE(tapNode("next"));
            break;
    }
    for (int i = 0; i < 180 && (runningScene() == from ||
                                dynamic_cast<glanport::TransitionScene*>(runningScene()) != nullptr);
         ++i) {
        step();
    }
    ASSERT_NE(runningScene(), from);
    if (leave == Leave::Home || leave == Leave::Back) {
        EXPECT_NE(dynamic_cast<MainMenuScene*>(runningScene()), nullptr);
    } else {
        auto* next = dynamic_cast<GameBaseScene*>(runningScene());
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->getGameId(), neighbour);
    }
    stepSeconds(4.0f);
    EXPECT_TRUE(bridgeEffects(sounds("playEffect")).empty()) << "the family is not spoken after leaving";
    // The sounds the game had started are stopped: each by itself, unless the way out stopped every effect.
    std::set<unsigned> stopped;
    bool stoppedAll = false;
    for (const glanport::AudioCall& call : _audio->getCalls()) {
        stoppedAll = stoppedAll || call.operation == "stopAllEffects";
        if (call.operation == "stopEffect") {
            stopped.insert(call.id);
        }
    }
    for (unsigned id : started) {
        EXPECT_TRUE(stoppedAll || stopped.count(id) == 1) << "effect " << id;
    }
    EXPECT_EQ(game->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(game->getReferenceCount(), 1u) << "only this test holds the old scene";
    const long alive = glanport::EngineInspector::liveObjectCount();
    game.reset();
    EXPECT_LT(glanport::EngineInspector::liveObjectCount(), alive) << "letting go frees the old scene";
}

INSTANTIATE_TEST_SUITE_P(Ways, GameBridgeLeaveTest, ::testing::ValuesIn(kLeaves),
                         [](const ::testing::TestParamInfo<Leave>& way) { return leaveName(way.param); });

}  // namespace
}  // namespace gametest
