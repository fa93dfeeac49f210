#include "game/menus/MainScreen.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Children.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenProfile.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/TitleLayout.hpp"
#include "game/menus/WhoIsPlaying.hpp"

using namespace vk;

std::unique_ptr<Scene> MainScreen::createScene() {
    return sceneOf<MainScreen>();
}

bool MainScreen::init() {
    const float fx = layoutFx(), fy = layoutFy();

    contentLayer = addChild(std::make_unique<Layer>(), 10);

    background = addPicture(*this, TitleLayout::kBackground, windowCentre(), fx, fy);

    // Each word where it starts: the first comes down and the last up, the middle one blinks.
    using TitleLayout::kWords;
    title1 = addPicture(*contentLayer, kWords[0].picture, designPoint(kWords[0].x, kWords[0].y), fx,
                        fy * Scale_XY);
    title1->runAction(
        act::sequence(act::backOut(act::moveTo(0.5f, designPoint(kWords[0].x, 698)))));

    title2 = addPicture(*contentLayer, kWords[1].picture, designPoint(kWords[1].x, kWords[1].y), fx,
                        fy * Scale_XY);
    title2->runAction(act::repeat(
        act::sequence(act::delay(0.5f), act::fadeOut(0.2f), act::fadeIn(0.2f)), 4294967295u));

    title3 = addPicture(*contentLayer, kWords[2].picture, designPoint(kWords[2].x, kWords[2].y), fx,
                        fy * Scale_XY);
    title3->runAction(act::sequence(act::backIn(act::moveTo(0.5f, designPoint(kWords[2].x, 296)))));

    scheduleOnce([this] { ReplaceScreen(); }, 4.0f);

    // Tall phones show the title group a little larger, about the middle of the screen.
    if (ratio >= ScreenProfile::kTallRatio)
        contentLayer->setScale(float(TitleLayout::kTallGrowth * fx),
                               float(TitleLayout::kTallGrowth * fy));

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
