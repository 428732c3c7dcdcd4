/*
 * Reads small layouts and checks that the framework's node classes come out with the property
 * values written there. The first fixture builds its own loader library and reader for each test;
 * its tests pass a fixture file name or JSON text, look nodes up by the integer tag in the layout
 * and cast them to the expected class. The later tests call ZelkUtil::loadLayout instead and
 * depend on the shared library being filled along the way. The Director and the autorelease pool
 * outlive a single test, so the first fixture clears both in its TearDown.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "framework/ZelkClipLayer.h"
#include "framework/ZelkClipNode.h"
#include "framework/ZelkMaskSprite.h"
#include "framework/ZelkNodeLoaders.h"
#include "framework/ZelkScrollView.h"
#include "framework/ZelkUtil.h"
#include "tests/framework/ZelkLayoutTestSupport.h"

using glanport::LayoutReader;
using glanport::Node;
using glanport::NodeLoaderLibrary;
using glanport::Size;

namespace {

// Reads layout files from the fixture directory through a library holding the engine's and the
// framework's loaders.
class ZelkNodeLoadersTest : public ::testing::Test {
protected:
    void SetUp() override {
        glanport::Director::getInstance()->reset();
        _library = NodeLoaderLibrary::createWithDefaults();
        // The fixture takes a reference of its own, given back in TearDown, so the raw pointer
        // stays valid for as long as the test runs.
        _library->retain();
        ZelkNodeLoaders::registerAll(*_library);
        _reader = LayoutReader::create(_library);
        _reader->retain();
        // A name such as "views.ccbi" is joined to the fixture directory. A file that can't be
        // opened gives back empty text together with an empty path, so the caller isn't left with
        // a path from before the call.
        _reader->setFileLoader([](const std::string& name, std::string* resolvedPath) {
            const std::string path = std::string(PHONICS_FRAMEWORK_LAYOUTS) + "/" + name;
            std::ifstream in(path);
            if (!in) {
                resolvedPath->clear();
                return std::string();
            }
            *resolvedPath = path;
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        });
    }
    // The reader goes before the library it was created with. The pool is cleared once both
    // references are given back, so objects that only the pool still holds are freed here and not
    // during the next test.
    void TearDown() override {
        _reader->release();
        _library->release();
        glanport::AutoreleasePool::getInstance()->clear();
        glanport::Director::getInstance()->reset();
    }

    // Null means that no owner is passed. The node comes back without a reference for the caller,
    // so a test uses it before TearDown clears the pool.
    Node* read(const std::string& file) {
        return _reader->readNodeGraphFromFile(file, nullptr, Size(400, 300));
    }

    NodeLoaderLibrary* _library = nullptr;
    LayoutReader* _reader = nullptr;
};

TEST_F(ZelkNodeLoadersTest, AllFourClassNamesAreRegistered) {
    // "Node" is an engine class: finding it beside the four others shows that registerAll adds to
    // the default loaders and doesn't replace them.
    for (const char* name : {"ZelkScrollView", "ZelkClipLayer", "ZelkMaskSprite", "ZelkClipNode", "Node"}) {
        EXPECT_NE(_library->getNodeLoader(name), nullptr) << name;
    }
}

TEST_F(ZelkNodeLoadersTest, AScrollViewTakesItsViewSizeContainerAndScaleAndIgnoresTheRest) {
    Node* root = read("views.ccbi");
    ASSERT_NE(root, nullptr);
    auto* view = dynamic_cast<ZelkScrollView*>(root->getChildByTag(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), Size(200, 100));
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(200, 500)) << "the container is list.ccbi";
    EXPECT_EQ(view->getContainer()->getParent(), view);
    // The scale from the layout lands on the view alone. If the container took it as well, its
    // content would be drawn at 2 x 2 = 4 times its size.
    EXPECT_FLOAT_EQ(view->getScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(view->getContainer()->getScaleX(), 1.0f);
    EXPECT_EQ(view->getDirection(), ZelkScrollView::kVertical);
    EXPECT_TRUE(view->isClippingToBounds());
    EXPECT_EQ(view->getPosition(), glanport::Vec2(10, 20));
}

TEST_F(ZelkNodeLoadersTest, TheClippersTakeTheirOwnSwitchesAndTheCommonProperties) {
    Node* root = read("views.ccbi");
    ASSERT_NE(root, nullptr);
    auto* layer = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(2));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getUseBackgroundColor());
    EXPECT_EQ(layer->getContentSize(), Size(50, 60));
    EXPECT_EQ(layer->getColor(), glanport::Color3B(255, 0, 0));
    // The sprite is looked up on the layer, not on the root, so this also shows that children
    // nested in a clip layer are read.
    auto* sprite = dynamic_cast<ZelkMaskSprite*>(layer->getChildByTag(3));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->getUseMask());
    auto* clip = dynamic_cast<ZelkClipNode*>(root->getChildByTag(4));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getContentSize(), Size(30, 30));
}

// Each property here has a value its loader can't use: text for a size, a file that doesn't exist,
// a number and a word for switches. The tags beside them still apply, which is how the nodes are
// found below.
TEST_F(ZelkNodeLoadersTest, BadValuesAreIgnoredAndTheNodesKeepTheirDefaults) {
    const std::string text = R"({
      "version": 1,
      "root": { "class": "Node", "children": [
        { "class": "ZelkScrollView",
          "properties": { "tag": 1, "contentSize": "wide", "container": "missing.ccbi" } },
        { "class": "ZelkClipLayer", "properties": { "tag": 2, "useBackgroundColor": 3 } },
        { "class": "ZelkMaskSprite", "properties": { "tag": 3, "useMask": "yes" } }
      ] }
    })";
    Node* root = _reader->readNodeGraphFromString(text, nullptr, Size(400, 300));
    ASSERT_NE(root, nullptr);
    auto* view = dynamic_cast<ZelkScrollView*>(root->getChildByTag(1));
    ASSERT_NE(view, nullptr);
    // 200 x 200 is the view's own default; the 400 x 300 reading size plays no part in it.
    EXPECT_EQ(view->getViewSize(), Size(200, 200));
    // A container that can't be loaded doesn't leave the view without one.
    EXPECT_NE(view->getContainer(), nullptr);
    auto* layer = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(2));
    ASSERT_NE(layer, nullptr);
    // The 3 in the layout is not taken as true: a number doesn't count as a switch value.
    EXPECT_FALSE(layer->getUseBackgroundColor());
    auto* sprite = dynamic_cast<ZelkMaskSprite*>(root->getChildByTag(3));
    ASSERT_NE(sprite, nullptr);
    EXPECT_FALSE(sprite->getUseMask());
}

TEST_F(ZelkNodeLoadersTest, AClipLayerReadsAsAColourLayer) {
    // A layer without a size in the layout takes the window's, so a view must be in place before
    // the read. It is 320 x 240 while the reading size is 400 x 300, so the two sources can't be
    // confused below.
    glanport::GLView* view = glanport::GLView::create();
    view->setFrameSize(320, 240);
    view->setDesignResolutionSize(320, 240, glanport::ResolutionPolicy::ExactFit);
    glanport::Director::getInstance()->setOpenGLView(view);
    const std::string text = R"({
      "version": 1,
      "root": { "class": "Node", "children": [
        { "class": "ZelkClipLayer", "properties": { "tag": 1 } },
        { "class": "ZelkClipLayer",
          "properties": { "tag": 2, "size": [40, 20], "color": [0, 0, 128], "opacity": 100,
                          "blendFunc": "additive", "touchEnabled": true } }
      ] }
    })";
    Node* root = _reader->readNodeGraphFromString(text, nullptr, Size(400, 300));
    ASSERT_NE(root, nullptr);
    auto* plain = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(1));
    ASSERT_NE(plain, nullptr);
    // A colour layer's defaults in a layout: white, opaque, as big as the window.
    EXPECT_EQ(plain->getColor(), glanport::Color3B::white());
    EXPECT_EQ(plain->getOpacity(), 255);
    EXPECT_EQ(plain->getContentSize(), Size(320, 240));
    EXPECT_EQ(plain->getBlendFunc(), glanport::BlendFunc::premultiplied());
    auto* styled = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(2));
    ASSERT_NE(styled, nullptr);
    EXPECT_EQ(styled->getContentSize(), Size(40, 20));
    EXPECT_EQ(styled->getColor(), glanport::Color3B(0, 0, 128));
    EXPECT_EQ(styled->getOpacity(), 100);
    EXPECT_EQ(styled->getBlendFunc(), glanport::BlendFunc::additive());
    EXPECT_TRUE(styled->isTouchEnabled());
    // The background switch is separate from the colour: giving a colour and an opacity doesn't
    // turn it on.
    EXPECT_FALSE(styled->getUseBackgroundColor());
}

TEST_F(ZelkNodeLoadersTest, AMaskSpriteReadsAsASprite) {
    const std::string text = R"({
      "version": 1,
      "root": { "class": "Node", "children": [
        { "class": "ZelkMaskSprite", "properties": { "tag": 1, "flipX": true, "flipY": true, "useMask": true } }
      ] }
    })";
    Node* root = _reader->readNodeGraphFromString(text, nullptr, Size(400, 300));
    ASSERT_NE(root, nullptr);
    auto* sprite = dynamic_cast<ZelkMaskSprite*>(root->getChildByTag(1));
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_TRUE(sprite->isFlipY());
    EXPECT_TRUE(sprite->getUseMask());
    // The layout names no anchor point, so the centre comes from the sprite's own defaults.
    EXPECT_EQ(sprite->getAnchorPoint(), glanport::Vec2(0.5f, 0.5f));
}

// Layouts read the way the app reads them, through the shared loader library that nobody has set up.
using ZelkSharedLoaders = zelktest::ZelkLayoutTest;

TEST_F(ZelkSharedLoaders, AFrameworkLayoutLoadsItsClassesWithoutManualRegistration) {
    Node* root = ZelkUtil::loadLayout("views.ccbi", nullptr, Size(400, 300));
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<ZelkScrollView*>(root->getChildByTag(1)), nullptr);
    auto* layer = dynamic_cast<ZelkClipLayer*>(root->getChildByTag(2));
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->getUseBackgroundColor());
    EXPECT_NE(dynamic_cast<ZelkMaskSprite*>(layer->getChildByTag(3)), nullptr);
    EXPECT_NE(dynamic_cast<ZelkClipNode*>(root->getChildByTag(4)), nullptr);
    EXPECT_FALSE(engineLogged("unknown class")) << "the reader knew every class";
}

TEST_F(ZelkSharedLoaders, TheSharedLibraryKeepsTheEngineClassesBesideTheFrameworkOnes) {
    // The load comes first so that the lookups below see the shared library as a layout read
    // leaves it.
    ASSERT_NE(ZelkUtil::loadLayout("views.ccbi", nullptr, Size(400, 300)), nullptr);
    NodeLoaderLibrary* shared = NodeLoaderLibrary::getInstance();
    for (const char* name : {"ZelkScrollView", "ZelkClipLayer", "ZelkMaskSprite", "ZelkClipNode", "Node",
                             "Sprite", "LayerColor", "SubLayout"}) {
        EXPECT_NE(shared->getNodeLoader(name), nullptr) << name;
    }
}

}  // namespace
