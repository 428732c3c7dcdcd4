#pragma once

#include "engine/actions/MoveBy.h"

namespace glanport {

// Moves the target to an absolute position.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    // An absolute move has no way back: logged, null.
    MoveTo* reverse() const override;

protected:
    Vec2 endPosition(const Vec2&) const override { return _position; }

private:
    Vec2 _position;
};

}  // namespace glanport
