#include "game/menus/MainScreen.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Children.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/WhoIsPlaying.hpp"

using namespace vk;

std::unique_ptr<Scene> MainScreen::createScene() {
    return sceneOf<MainScreen>();
}

bool MainScreen::init() {
    const float fx = layoutFx(), fy = layoutFy();

    contentLayer = addChild(std::make_unique<Layer>(), 10);

    background = addPicture(*this, "MS_BG.png", windowCentre(), fx, fy);

    title1 = addPicture(*contentLayer, "MS_Title_1.png", designPoint(379, 1100), fx, fy * Scale_XY);
    title1->runAction(act::sequence(act::backOut(act::moveTo(0.5f, designPoint(379, 698)))));

    title2 = addPicture(*contentLayer, "MS_Title_2.png", designPoint(376, 484), fx, fy * Scale_XY);
    title2->runAction(act::repeat(
        act::sequence(act::delay(0.5f), act::fadeOut(0.2f), act::fadeIn(0.2f)), 4294967295u));

    title3 = addPicture(*contentLayer, "MS_Title_3.png", designPoint(383, -10), fx, fy * Scale_XY);
    title3->runAction(act::sequence(act::backIn(act::moveTo(0.5f, designPoint(383, 296)))));

    scheduleOnce([this] { ReplaceScreen(); }, 4.0f);

    // Tall phones show the title group a little larger, about the middle of the screen.
    if (ratio >= 2.0f) contentLayer->setScale(float(1.15 * fx), float(1.15 * fy));

    installTouchAndLock();
    return true;
}

void MainScreen::ReplaceScreen() {
    // Where children share the device, each says who she is first; one child goes straight on.
    const bool askWho = Children::list().size() >= 2 && !Children::namedAtLaunch();
    // In a browser the next screen's pictures may still be on their way: the title stays, its
    // word still blinking, until they are in.
    if (Assets::screenArriving(askWho ? Screen::WhoIsPlaying : Screen::Menu)) {
        scheduleOnce([this] { ReplaceScreen(); }, 0.1f);
        return;
    }
    if (askWho)
        Stage::current()->replaceScene(WhoIsPlaying::createScene());
    else
        Stage::current()->replaceScene(LevelScreen::createScene());
}
