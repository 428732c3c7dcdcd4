#pragma once

#include <functional>
#include <vector>

namespace glanport {
class Scene;
}
class MainMenuScene;
class ZelkPopupScene;

// The screens the home screen opens, each made by one function. The home screen asks for the screen here and
// then replaces itself with it (or shows it as a popup); a function that makes nothing leaves the home screen
// as it is. Tests put their own functions in to see which screen a tap asked for.
struct MainMenuRoutes {
    // The game of the kind (1 word bubble, 3 to 6 the lesson games) for the index, coming from the home
    // screen.
    std::function<glanport::Scene*(int kind, int index)> game;
    // The movie player over the lessons of the playlist (menu indices), starting at a position in it.
    std::function<glanport::Scene*(const std::vector<int>& playlist, int start)> moviePlayer;
    // Face select, opened from the home screen.
    std::function<glanport::Scene*()> faceSelect;
    // The partner edition's settings popup.
    std::function<ZelkPopupScene*(MainMenuScene* menu)> settings;
    // The account settings popup, told whether the host's account service can be used.
    std::function<ZelkPopupScene*(MainMenuScene* menu, bool serviceAvailable)> accountSettings;

    // The screens of this build.
    static MainMenuRoutes standard();
};
