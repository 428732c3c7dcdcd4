#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/base/Vec2.h"

namespace glanport {

// Moves the target by an offset from wherever it is when the action starts.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    // Interpolated so that time 1 lands on the end position exactly, without float residue.
    void update(float time) override;

protected:
    virtual Vec2 endPosition(const Vec2& start) const { return start + _delta; }

    Vec2 _delta;

private:
    Vec2 _start;
    Vec2 _end;
};

}  // namespace glanport
