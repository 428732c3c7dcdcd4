#pragma once

#include "engine/actions/ActionInstant.h"

namespace glanport {

// Takes the target out of its parent; with cleanup its actions and schedules stop too, this one included.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    RemoveSelf* clone() const override { return create(_cleanup); }
    void update(float time) override;

    bool isCleanup() const { return _cleanup; }

private:
    bool _cleanup = true;
};

}  // namespace glanport
