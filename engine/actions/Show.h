/*
 * An instant action without settings, so a clone is simply a new instance and init has nothing to
 * reject.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace glanport {

// Makes the target visible.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    Show* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float time) override;
};

}  // namespace glanport
