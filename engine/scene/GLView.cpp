/*
 * Maps design points onto a window's frame pixels and back. Both size setters check their input,
 * store it and then recompute the scales and viewport from everything stored so far, so they may
 * be called in either order. The two conversions only read those cached results, so they follow
 * the latest accepted sizes.
 */
#include "engine/scene/GLView.h"

#include <algorithm>

#include "base/Log.h"

namespace glanport {

namespace {

constexpr const char* kLogTag = "GLView";

bool isUsableSize(float width, float height) {
    return width > 0.0f && height > 0.0f;
}

}  // namespace

GLView* GLView::create() {
    auto* view = new GLView();
    view->autorelease();
    return view;
}

void GLView::setFrameSize(float width, float height) {
    if (!isUsableSize(width, height)) {
        log(LogPriority::Error, kLogTag, "frame size %gx%g ignored: both sides must be positive", width,
            height);
        return;
    }
    _frameSize = Size(width, height);
    updateViewport();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!isUsableSize(width, height)) {
        log(LogPriority::Error, kLogTag, "design resolution %gx%g ignored: both sides must be positive",
            width, height);
        return;
    }
    // Unset is refused here, so once a design size is accepted the view cannot go back to
    // following the frame size.
    if (policy == ResolutionPolicy::Unset) {
        log(LogPriority::Error, kLogTag, "design resolution ignored: a fitting policy is required");
        return;
    }
    _designSize = Size(width, height);
    _policy = policy;
    updateViewport();
}

Size GLView::getDesignResolutionSize() const {
    return _policy == ResolutionPolicy::Unset ? _frameSize : _designSize;
}

void GLView::updateViewport() {
    Size design = getDesignResolutionSize();
    if (!isUsableSize(design.width, design.height) || !isUsableSize(_frameSize.width, _frameSize.height)) {
        // Only one of the two sizes is known yet; map one to one until both are.
        _scaleX = _scaleY = 1.0f;
        _viewport = Rect(Vec2::zero(), _frameSize);
        return;
    }
    _scaleX = _frameSize.width / design.width;
    _scaleY = _frameSize.height / design.height;
    // The smaller scale makes both sides fit. A 960x640 design in a 1920x1080 frame gives scales 2
    // and 1.6875; 1.6875 wins, the shown area is 1620x1080 and the viewport starts at x 150.
    if (_policy == ResolutionPolicy::ShowAll) {
        _scaleX = _scaleY = std::min(_scaleX, _scaleY);
    }
    Size shown(design.width * _scaleX, design.height * _scaleY);
    _viewport = Rect((_frameSize.width - shown.width) * 0.5f, (_frameSize.height - shown.height) * 0.5f,
                     shown.width, shown.height);
}

Vec2 GLView::convertViewToDesign(const Vec2& framePixel) const {
    // Flip y before removing the viewport offset, because the viewport is measured from the lower
    // edge. The divisors cannot be zero: they start at 1 and are derived from positive sizes only.
    float yUp = _frameSize.height - framePixel.y;
    return Vec2((framePixel.x - _viewport.getMinX()) / _scaleX, (yUp - _viewport.getMinY()) / _scaleY);
}

Vec2 GLView::convertDesignToView(const Vec2& designPoint) const {
    const float yUp = designPoint.y * _scaleY + _viewport.getMinY();
    return Vec2(designPoint.x * _scaleX + _viewport.getMinX(), _frameSize.height - yUp);
}

}  // namespace glanport
