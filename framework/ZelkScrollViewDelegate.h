#pragma once

class ZelkScrollView;

// Told about every change of a scroll view's offset and zoom. Not owned by the view: an implementer
// clears itself from the view (setDelegate(nullptr)) before it goes away first.
class ZelkScrollViewDelegate {
public:
    virtual ~ZelkScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ZelkScrollView* view) = 0;
    virtual void scrollViewDidZoom(ZelkScrollView* /*view*/) {}
};
