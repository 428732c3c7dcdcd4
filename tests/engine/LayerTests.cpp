/*
 * Checks when a layer joins and leaves the touch and keypad dispatchers, and which layer is then
 * given a touch or the back key. The dispatchers are reached through the Director singleton, so
 * what one step registers is still there for the next, until the layer is switched off, leaves the
 * scene or the Director is reset. Recording layers append their names to a vector owned by the
 * test, and the delivery tests compare the content and order of that vector.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "tests/engine/NodeTestSupport.h"

using namespace glanport;
using namespace glanport::scenetest;

namespace {

TouchDispatcher* touchDispatcher() {
    return Director::getInstance()->getTouchDispatcher();
}
KeypadDispatcher* keypadDispatcher() {
    return Director::getInstance()->getKeypadDispatcher();
}

// Lets one test body cover both kinds of input. isOn reads the layer's own flag and isRegistered
// asks the dispatcher; the two differ for a layer that is switched on before it has entered a
// running scene.
struct Switch {
    const char* name;
    std::function<void(Layer*, bool)> set;
    std::function<bool(Layer*)> isOn;
    std::function<bool(Layer*)> isRegistered;
};

const Switch kSwitches[] = {
    {"touch", [](Layer* l, bool on) { l->setTouchEnabled(on); }, [](Layer* l) { return l->isTouchEnabled(); },
     [](Layer* l) { return touchDispatcher()->isDelegateRegistered(l); }},
    {"keypad", [](Layer* l, bool on) { l->setKeypadEnabled(on); },
     [](Layer* l) { return l->isKeypadEnabled(); },
     [](Layer* l) { return keypadDispatcher()->isDelegateRegistered(l); }},
};

// Claims every touch and notes who got it, in order.
class ClaimingLayer : public Layer {
public:
    // The vector is borrowed and must outlive the last input the layer gets. init() is called
    // while only this class's part exists, so an override of it in a subclass would not run from
    // here.
    ClaimingLayer(std::string name, std::vector<std::string>* served)
        : _name(std::move(name)), _served(served) {
        init();
    }
    // Returning true claims the touch. That alone does not stop it from reaching the next layer;
    // the registration must also swallow.
    bool touchBegan(Touch*, Event*) override {
        _served->push_back(_name);
        return true;
    }
    void keyBackClicked() override { _served->push_back(_name + ":back"); }

private:
    std::string _name;
    std::vector<std::string>* _served;
};

// Registers itself in front of everything, swallowing.
class FrontLayer : public ClaimingLayer {
public:
    using ClaimingLayer::ClaimingLayer;
    // -100 comes before the -50 that the subclass test gives to its plain layer, and the final
    // true makes a claimed touch stop here.
    void registerWithTouchDispatcher() override { touchDispatcher()->addTargetedDelegate(this, -100, true); }
};

class LayerTest : public SceneGraphTest {};

}  // namespace

TEST_F(LayerTest, SwitchesRegisterOnlyWhileRunningAndFollowEveryFlip) {
    for (const Switch& s : kSwitches) {
        Scene* scene = runningScene();
        Layer* layer = Layer::create();
        s.set(layer, true);
        EXPECT_TRUE(s.isOn(layer)) << s.name;
        EXPECT_FALSE(s.isRegistered(layer)) << s.name << ": registered off-stage";

        scene->addChild(layer);
        EXPECT_TRUE(s.isRegistered(layer)) << s.name << ": not registered on entering";
        s.set(layer, false);
        EXPECT_FALSE(s.isOn(layer)) << s.name;
        EXPECT_FALSE(s.isRegistered(layer)) << s.name << ": still registered after switching off";
        s.set(layer, true);
        EXPECT_TRUE(s.isRegistered(layer)) << s.name << ": not registered again after switching on";

        // Removal drops the scene's reference, so this one keeps the layer usable for the check
        // and for being added again. It can be given back once the scene holds the layer anew.
        layer->retain();
        layer->removeFromParent();
        EXPECT_FALSE(s.isRegistered(layer)) << s.name << ": registered after leaving";
        scene->addChild(layer);
        layer->release();
        EXPECT_TRUE(s.isRegistered(layer)) << s.name << ": not registered on entering again";
        // Ends this pass's scene, so that the next switch starts again from a newly made running
        // scene.
        Director::getInstance()->reset();
    }
}

TEST_F(LayerTest, SwitchedOffLayerStaysUnregisteredThroughEnterAndExit) {
    for (const Switch& s : kSwitches) {
        Scene* scene = runningScene();
        Layer* layer = Layer::create();
        scene->addChild(layer);
        EXPECT_FALSE(s.isRegistered(layer)) << s.name;
        s.set(layer, false);  // off again while off: nothing to unregister
        EXPECT_FALSE(s.isRegistered(layer)) << s.name;
        Director::getInstance()->reset();
    }
}

TEST_F(LayerTest, DispatcherHoldsARegisteredLayerOnlyWhileItRuns) {
    Scene* scene = runningScene();
    // Made with new instead of create(), so the test owns a reference itself and gives it back
    // with the release() at the end.
    auto* layer = new Layer();
    layer->init();
    layer->setTouchEnabled(true);
    layer->setKeypadEnabled(true);
    // Counted with both switches already on but no parent yet. If it is 1 here, it must be 4 while
    // the layer runs and 1 again after removal; a dispatcher that kept its reference would show up
    // in the last check.
    unsigned int offStage = layer->getReferenceCount();
    scene->addChild(layer);
    EXPECT_EQ(layer->getReferenceCount(), offStage + 3);  // the scene and both dispatchers
    layer->removeFromParent();
    EXPECT_EQ(layer->getReferenceCount(), offStage);
    layer->release();
}

TEST_F(LayerTest, PriorityAndSwallowingDecideWhoGetsATouch) {
    std::vector<std::string> served;
    Scene* scene = runningScene();
    auto* back = makeAutoreleased<ClaimingLayer>("back", &served);
    auto* front = makeAutoreleased<ClaimingLayer>("front", &served);
    for (ClaimingLayer* layer : {back, front}) {
        layer->setTouchEnabled(true);
        // Registration happens on entering the scene, not on enabling, so the order of these calls
        // puts "back" ahead of "front".
        scene->addChild(layer);
    }
    touchDispatcher()->touchesBegan(1, 10, 10);
    touchDispatcher()->touchesEnded(1, 10, 10);
    EXPECT_EQ(served, std::vector<std::string>({"back", "front"}));  // equal priority: order of registration

    served.clear();
    // Both setters act on a layer that is already registered, so the change has to reach the
    // dispatcher without the layer leaving the scene. At -1 "front" is asked before "back", which
    // is still at the default, and swallowing then keeps the touch from "back".
    front->setTouchPriority(-1);
    front->setSwallowsTouches(true);
    touchDispatcher()->touchesBegan(2, 10, 10);
    touchDispatcher()->touchesEnded(2, 10, 10);
    EXPECT_EQ(served, std::vector<std::string>({"front"}));
}

TEST_F(LayerTest, SubclassChoosesItsOwnRegistration) {
    std::vector<std::string> served;
    Scene* scene = runningScene();
    auto* plain = makeAutoreleased<ClaimingLayer>("plain", &served);
    plain->setTouchPriority(-50);
    auto* custom = makeAutoreleased<FrontLayer>("custom", &served);
    // The list needs a single element type to be deduced, hence the cast. "plain" registers first
    // and at -50, yet gets nothing, because the custom registration at -100 is asked earlier and
    // swallows.
    for (ClaimingLayer* layer : {plain, static_cast<ClaimingLayer*>(custom)}) {
        layer->setTouchEnabled(true);
        scene->addChild(layer);
    }
    touchDispatcher()->touchesBegan(1, 10, 10);
    EXPECT_EQ(served, std::vector<std::string>({"custom"}));
}

TEST_F(LayerTest, PlainLayerClaimsNoTouchEvenWhenSwallowing) {
    std::vector<std::string> served;
    Scene* scene = runningScene();
    Layer* plain = Layer::create();
    // At -10 the plain layer is asked before "behind". It swallows only what it claims, and the
    // base class claims nothing, so the touch goes on.
    plain->setTouchPriority(-10);
    plain->setSwallowsTouches(true);
    plain->setTouchEnabled(true);
    scene->addChild(plain);
    auto* behind = makeAutoreleased<ClaimingLayer>("behind", &served);
    behind->setTouchEnabled(true);
    scene->addChild(behind);
    touchDispatcher()->touchesBegan(1, 10, 10);
    EXPECT_EQ(served, std::vector<std::string>({"behind"}));
}

TEST_F(LayerTest, BackKeyReachesTheKeypadEnabledLayer) {
    std::vector<std::string> served;
    Scene* scene = runningScene();
    auto* layer = makeAutoreleased<ClaimingLayer>("layer", &served);
    layer->setKeypadEnabled(true);
    scene->addChild(layer);
    EXPECT_TRUE(keypadDispatcher()->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    layer->setKeypadEnabled(false);
    // With the only keypad layer switched off nobody takes the key, so the result turns false and
    // the list keeps its single entry.
    EXPECT_FALSE(keypadDispatcher()->dispatchKeypadMSG(KeypadMSGType::BackClicked));
    EXPECT_EQ(served, std::vector<std::string>({"layer:back"}));
}

TEST_F(LayerTest, LayersAndScenesCoverTheWindowFromTheirCorner) {
    Layer* layer = Layer::create();
    Scene* scene = Scene::create();
    for (Node* node : {static_cast<Node*>(layer), static_cast<Node*>(scene)}) {
        EXPECT_EQ(node->getContentSize(), Size(1024, 768));
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
        // The local origin must land on the world origin. If an anchor at the centre were counted,
        // it would land at (-512, -384).
        EXPECT_EQ(node->convertToWorldSpace({0, 0}), Vec2(0, 0));
    }
}
