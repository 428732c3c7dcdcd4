#pragma once

#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RetainPtr.h"

// An object a popup switched off beneath itself (its touches or its Back key), held while it is off when it
// is reference-counted, so that it is still there to be switched back on.
template <class Enable>
struct ZelkSwitchedOff {
    Enable* object = nullptr;
    glanport::RetainPtr<glanport::Ref> hold;
};

template <class Enable>
using ZelkSwitchedOffList = std::vector<ZelkSwitchedOff<Enable>>;
