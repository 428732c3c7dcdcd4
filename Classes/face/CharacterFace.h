#pragma once

namespace glanport {
class Node;
class Sprite;
}  // namespace glanport

// Puts the child's face on a character layout: every character of the app (the home screen's walkers, the
// completion screen, the costume reward and the costume strip) carries a face window "spFace" with its mask
// "spMask" and a sample face "spSample" that marks the face's size. The face is the photo of the selected
// slot when it holds one, else the default face.
class CharacterFace {
public:
    static constexpr const char* kDefaultFace = "facechange/default_face.png";
    // The string tag of the face sprite inside "spMask".
    static constexpr const char* kTagWornFace = "wornFace";

    // The face sprite now worn, or null (logged) when the character has no face window or no picture can be
    // read. A face worn before is replaced, so a removed photo never stays underneath. The sample is removed
    // (it cannot be dressed again) or only hidden.
    static glanport::Sprite* wear(glanport::Node* character, bool removeSample);
};
