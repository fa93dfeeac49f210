#include "game/learning/PlayArea_1_LevelScreen.hpp"

#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"

using namespace vk;

namespace {
// Three categories in the upper row, two in the lower.
constexpr Vec2 kCategoryAt[PlayArea_1_LevelScreen::kCategories + 1] = {
    {0, 0}, {127, 715}, {368, 714}, {628, 713}, {256, 398}, {550, 398}};
} // namespace

std::unique_ptr<Scene> PlayArea_1_LevelScreen::createScene() {
    return sceneOf<PlayArea_1_LevelScreen>();
}

bool PlayArea_1_LevelScreen::init() {
    const float fx = layoutFx(), fy = layoutFy();

    for (int k = 1; k <= kCategories; ++k)
        categoryPositions[k] = designPoint(kCategoryAt[k].x, kCategoryAt[k].y);

    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY);

    for (int k = 1; k <= kCategories; ++k) {
        categories[k] = addPicture(*this, numbered("PA1_LS_Item_%d.png", k), categoryPositions[k],
                                   fx, fy * Scale_XY);
    }

    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    for (int k = 1; k <= kCategories; ++k)
        categories[k]->setFocusRole(FocusRole::Press);
    // Back from a category, the keys start on the one the child just looked at.
    if (SelectedPlayarea >= 1 && SelectedPlayarea <= kCategories)
        categories[SelectedPlayarea]->setFocusFirst(true);
    installTouchAndLock();
    return true;
}

bool PlayArea_1_LevelScreen::onTouchesBegan(const Touch& touch) {
    return ScreenLayer::onTouchesBegan(touch);
}

void PlayArea_1_LevelScreen::onTouchesMoved(const Touch& touch) {
    storeTouch(touch);
}

void PlayArea_1_LevelScreen::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    for (int k = 1; k <= kCategories; ++k) {
        if (!touched(*categories[k])) continue;
        playEffect(SharedSound::Tap20);
        SelectedPlayarea = k;
        // Input goes off with the press, like every other button's: a second quick tap
        // would otherwise open a second deck over the first.
        leaveThrough(*categories[k], "PlayArea_1", TransitionKind::TilesUpRight);
        return;
    }

    if (touched(*backButton)) {
        leaveThrough(*backButton, Screen::Menu, TransitionKind::None);
    }
}
