#pragma once

namespace glanport {

// Passed with every touch call so delegates keep the classic two-argument shape; it carries nothing yet
// because no delegate of ours needs more than the touch itself.
class Event {};

}  // namespace glanport
