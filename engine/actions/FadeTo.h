#pragma once

#include <cstdint>

#include "engine/actions/ActionInterval.h"

namespace glanport {

// Changes the target's opacity from the one it has at the start to a given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);

    FadeTo* clone() const override;
    // An absolute opacity has no way back: logged, null.
    FadeTo* reverse() const override;
    void startWithTarget(Node* target) override;
    // Rounded to the nearest step and kept within 0..255 when an ease overshoots.
    void update(float time) override;

    uint8_t getToOpacity() const { return _toOpacity; }

protected:
    uint8_t _toOpacity = 255;

private:
    uint8_t _fromOpacity = 255;
};

}  // namespace glanport
