#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/actions/Action.h"
#include "engine/base/RetainPtr.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadEnable.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchEnable.h"
#include "engine/layout/MemberVariableAssigner.h"
#include "engine/layout/SelectorResolver.h"
#include "engine/scene/Scene.h"

namespace glanport {
class AnimationManager;
}

class ZelkCommand;
class ZelkCommandSet;

// The base of every scene and popup. It owns the layout files it reads and treats the member names and
// callback keyframe names they carry as command texts: the commands tag nodes, make them touchable and
// attach click, touch-down and fling commands to them. The scene then finds the topmost touchable node
// under a finger and reports touch-down, click and fling events for it through the hooks below.
class ZelkScene : public glanport::Scene,
                  public glanport::SelectorResolver,
                  public glanport::MemberVariableAssigner,
                  public glanport::TouchDelegate,
                  public glanport::TouchEnable,
                  public glanport::KeypadDelegate,
                  public glanport::KeypadEnable {
public:
    // The phase onTouchEvent hears. The hook takes the phase as its number, so the names convert to it:
    // `if (phase == TouchPhase::Began)`.
    enum TouchPhase : int { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

    // How the main layout is read and placed (see getLayoutReadingSize and placeLayoutRoot). The layout
    // functions take the kind as its number, so the names convert to it:
    // `initWithLayoutFile("main/ui.ccbi", LayoutKind::LandscapeNarrow)`.
    enum LayoutKind : int {
        // Read at the scene's content size and left where it is.
        Full = 0,
        // 1366 x 768, centred across.
        LandscapeWide = 1,
        // 1024 x 768, scaled to the design width and centred up and down.
        LandscapeNarrow = 2,
        // 768 x 1366, centred up and down.
        PortraitWide = 3,
        // 768 x 1024, scaled to the design height and centred across.
        PortraitNarrow = 4,
    };

    // Below every popup and menu, which register with lower numbers.
    static constexpr int kTouchPriority = 1;
    // A finger that moves less than this many points between down and up still clicks.
    static constexpr float kClickSlopPoints = 12.0f;

    static constexpr const char* kTagTouchable = "#touchable#";
    static constexpr const char* kTagRoot = "#root#";
    static constexpr const char* kUserObjectOnClick = "#onClick";
    static constexpr const char* kUserObjectOnTouchDown = "#onTouchDown";
    static constexpr const char* kUserObjectOnFling = "#onFling";
    // A ZelkString with the command text a menu item runs through onMenuItemSector2ZelkCommandAction.
    static constexpr const char* kUserObjectSelectorCommand = "#Selector2ZelkCmd";

    static ZelkScene* create();
    // A scene showing `file` as its main layout, placed by `kind`; null when the file cannot be read.
    static ZelkScene* create(const std::string& file, int kind);
    ~ZelkScene() override;
    bool init() override;
    virtual bool initWithLayoutFile(const std::string& file, int kind);

    // --- layouts --------------------------------------------------------------------------------------
    // How the main layout is read and placed: 1 landscape 1366x768, 2 landscape 1024x768, 3 portrait
    // 768x1366, 4 portrait 768x1024; anything else reads at the scene's size and leaves the layout in place.
    int getLayoutKind() const { return _layoutKind; }
    void setLayoutKind(int kind) { _layoutKind = kind; }
    glanport::Size getLayoutReadingSize() const;
    // Anchors the root at its lower-left corner and fits it into the design area by the layout kind.
    void placeLayoutRoot(glanport::Node* root) const;
    glanport::Node* getMainRootLayoutNode() const { return _mainRootLayoutNode; }
    glanport::AnimationManager* getRootAnimationManager() const;

    // Replaces the main layout (and every other child of the scene) with `file`, placed by `kind`, and
    // tags its root "#root#". False when the file cannot be read; the scene then has no main layout.
    virtual bool setMainLayoutFile(const std::string& file, int kind);
    // Reads `file`, places it by the stored layout kind (not by `kind`), and adds it to the scene inside
    // a clipping layer of the scene's size. Returns the layout's root, or null (nothing added).
    virtual glanport::Node* addLayoutFile(const std::string& file, int kind);
    // Reads `file` with this scene as owner at the reading size of the stored layout kind.
    virtual glanport::Node* loadLayoutFile(const std::string& file);

    // Lives exactly as long as the scene; actions that must not keep the scene alive watch it.
    std::weak_ptr<const void> getLifeToken() const { return _life; }

    // --- reader callbacks -----------------------------------------------------------------------------
    // A member name is a command text bound to the node; true when it held commands (they ran at once).
    bool onAssignMember(glanport::Ref* target, const std::string& memberName, glanport::Node* node) override;
    // A callback keyframe named with a command text runs those commands when the timeline reaches it; the
    // object the reader names as target is the commands' node.
    // The action does not keep the scene alive, since the scene's own layout keeps the action.
    glanport::Action* onResolveCallbackKeyframe(glanport::Ref* target,
                                                const std::string& callbackName) override;
    // The base resolves no selectors; subclasses map their buttons' selector names to methods.
    glanport::SEL_MenuHandler onResolveMenuItemSelector(glanport::Ref* target,
                                                        const std::string& selectorName) override;
    glanport::SEL_MenuHandler onResolveControlSelector(glanport::Ref* target,
                                                       const std::string& selectorName) override;

    // --- commands -------------------------------------------------------------------------------------
    virtual void runZelkCommandSet(ZelkCommandSet* set);
    virtual void runZelkCommand(ZelkCommand* command);
    // The selector of ZelkCommandAction: the object is the command set to run.
    virtual void onCallBackRunZelkCommand(glanport::Ref* object);
    // A menu item's handler: runs the command text the sender carries under "#Selector2ZelkCmd", with the
    // sender as the commands' node.
    virtual void onMenuItemSector2ZelkCommandAction(glanport::Ref* sender);

    virtual void registerTouchableNode(glanport::Node* node);
    // The same as a layout text "@onClick(name)" (respectively onTouchDown, onFling) on the node.
    virtual void registerClickEvent(glanport::Node* node, const std::string& name);
    virtual void registerTouchDownEvent(glanport::Node* node, const std::string& name);
    virtual void registerFlingEvent(glanport::Node* node, const std::string& name);

    // Every diagnostic of the framework comes here; the base drops them.
    virtual void showLog(const std::string& text);

    // --- input switches -------------------------------------------------------------------------------
    bool isTouchEnabled() const override { return _touchEnabled; }
    // Switching off forgets the tracked finger; while the scene runs it registers or unregisters at once.
    void setTouchEnabled(bool enabled) override;
    bool isKeypadEnabled() const override { return _keypadEnabled; }
    void setKeypadEnabled(bool enabled) override;
    virtual void setMultiTouchEnabled(bool enabled) { _multiTouchEnabled = enabled; }
    virtual bool isMultiTouchEnabled() const { return _multiTouchEnabled; }

    // The Back key leaves the scene; subclasses that have something else to close first override it.
    void keyBackClicked() override;

    bool touchBegan(glanport::Touch* touch, glanport::Event* event) override;
    void touchMoved(glanport::Touch* touch, glanport::Event* event) override;
    void touchEnded(glanport::Touch* touch, glanport::Event* event) override;
    void touchCancelled(glanport::Touch* touch, glanport::Event* event) override;

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;

    // The topmost visible touchable node under a point given in `node`'s space: a touchable descendant on
    // top wins over its touchable ancestor, a hit on any visible descendant answers its nearest touchable
    // ancestor (or `candidate`), and a point hidden by a clipping area finds nothing.
    static glanport::Node* findTouchableTopObject(glanport::Node* node, const glanport::Vec2& localPoint,
                                                  glanport::Node* candidate);
    // The click slop in view pixels for the device's density.
    static float getClickSlopInPixels();

protected:
    // Hooks for subclasses; phase is one of the kTouch* values.
    virtual void onTouchEvent(glanport::Node* node, glanport::Touch* touch, int phase);
    virtual void onTouchDownEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch);
    virtual void onClickEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch);
    virtual void onFlingEvent(glanport::Node* node, ZelkCommand* command, glanport::Touch* touch);

    // The verbs of the command language.
    virtual void _zelkcmd_tag(ZelkCommand* command);
    virtual void _zelkcmd_motion(ZelkCommand* command);
    virtual void _zelkcmd_onclick(ZelkCommand* command);
    virtual void _zelkcmd_onfling(ZelkCommand* command);
    virtual void _zelkcmd_ontouchdown(ZelkCommand* command);
    virtual void _zelkcmd_play(ZelkCommand* command);
    virtual void _zelkcmd_removeself(ZelkCommand* command);

    static ZelkCommand* commandOf(glanport::Node* node, const char* userObjectName);

    glanport::Node* _mainRootLayoutNode = nullptr;

private:
    void attachEventCommand(ZelkCommand* command, const char* userObjectName);
    // False when the motion cannot serve any further node either.
    bool playMotion(glanport::Node* node, const std::string& file, const std::string& timelineName,
                    const std::string& fileParam);
    void registerEvent(glanport::Node* node, const char* verb, const std::string& name);
    bool isIgnoredFinger(const glanport::Touch* touch) const;
    glanport::Node* nodeForTouch(glanport::Touch* touch) const;
    void rememberTouch(glanport::Touch* touch, glanport::Node* node);
    void forgetTouch(glanport::Touch* touch);
    void forgetAllTouches();

    void registerTouch();
    void unregisterTouch();
    void registerKeypad();
    void unregisterKeypad();

    std::map<glanport::Touch*, glanport::RetainPtr<glanport::Node>> _touchMap;
    int _layoutKind = 0;
    bool _touchEnabled = true;
    bool _keypadEnabled = true;
    bool _multiTouchEnabled = false;
    int _trackedTouchId = -1;
    // Set between the end of the entering transition and the start of the exit transition.
    bool _entered = false;
    std::shared_ptr<const int> _life = std::make_shared<const int>(0);
};
