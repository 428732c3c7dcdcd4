/*
 * Declares an instant action that hides its target; it holds no settings, so a clone is simply a
 * new one.
 */
#pragma once

#include "engine/actions/ActionInstant.h"

namespace glanport {

// Makes the target invisible.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    Hide* clone() const override { return create(); }
    ActionInstant* reverse() const override;
    void update(float time) override;
};

}  // namespace glanport
