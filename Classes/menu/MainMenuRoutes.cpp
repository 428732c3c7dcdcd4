/*
 * Fills the table of functions through which the home screen makes the screens it opens. Each
 * entry passes its arguments to the create function of one screen and returns the result, so the
 * home screen depends on the table and not on those classes.
 */
#include "Classes/menu/MainMenuRoutes.h"

#include "Classes/face/FaceSelect.h"
#include "Classes/game/GameBaseScene.h"
#include "Classes/menu/PopupSettings.h"
#include "Classes/menu/VornSettings.h"
#include "Classes/video/MoviePlayerScene.h"
#include "base/Log.h"

namespace {

constexpr const char* kTag = "MainMenuRoutes";

// A screen this build does not have yet: the home screen stays where it is.
template <class Result, class... Args>
std::function<Result*(Args...)> notInThisBuild(const char* screen) {
    return [screen](Args...) -> Result* {
        glanport::log(glanport::LogPriority::Warn, kTag, "%s is not part of this build", screen);
        return nullptr;
    };
}

}  // namespace

MainMenuRoutes MainMenuRoutes::standard() {
    MainMenuRoutes routes;
    // The origin is fixed here, so callers give just kind and index and the game is told that it
    // was opened from the home screen.
    routes.game = [](int kind, int index) -> glanport::Scene* {
        return GameBaseScene::create(kind, index, GameBaseScene::kOriginMain);
    };
    routes.moviePlayer = [](const std::vector<int>& playlist, int start) -> glanport::Scene* {
        return MoviePlayerScene::create(playlist, start);
    };
    routes.faceSelect = []() -> glanport::Scene* { return FaceSelect::create(); };
    routes.settings = [](MainMenuScene* menu) -> ZelkPopupScene* { return PopupSettings::create(menu); };
    routes.accountSettings = [](MainMenuScene* menu, bool serviceAvailable) -> ZelkPopupScene* {
        return VornSettings::create(menu, serviceAvailable);
    };
    return routes;
}
