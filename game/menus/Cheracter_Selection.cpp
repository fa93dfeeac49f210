/*
 * Lays the choice of character over the menu and carries it on to a game. The two pictures are
 * menu items whose callbacks meet in select, which stores the choice in SelectedCharcter, repaints
 * both pictures and, once the squeeze is over, runs ReplaceScreen. SelectedLevel must already hold
 * the activity when the overlay opens: it is looked up again at the end to find the game's screen,
 * and nothing opens if that activity asks for no character.
 */
#include "game/menus/Cheracter_Selection.hpp"

#include "engine/core/Log.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/Menu.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/menus/LevelScreen.hpp"

using namespace vk;

std::unique_ptr<Cheracter_Selection> Cheracter_Selection::create() {
    auto layer = std::make_unique<Cheracter_Selection>();
    layer->touchPoint = {0, 0};
    // The move is spelled out because the conditional expression would otherwise try to copy the
    // unique_ptr.
    return layer->init() ? std::move(layer) : nullptr;
}

bool Cheracter_Selection::init() {
    const float fx = layoutFx(), fy = layoutFy();

    auto dim = MenuItemImage::create("BlackBG.png", "BlackBG.png");
    dim->setScale(fx, fy);
    dim->setOpacity(180);
    dimmingMenu = addChild(Menu::create());
    dimmingMenu->setPosition(windowCentre());
    dimmingItem = dimmingMenu->addChild(std::move(dim));

    containerLayer = addChild(std::make_unique<Layer>(), 2);
    // Scale_XY is applied here once for both characters, so the items inside are scaled by fx and
    // fy alone.
    containerLayer->setScale(float(1.3 * fx), float(1.3 * fy * Scale_XY));

    auto one = MenuItemImage::create("CS_1_1.png", "CS_1_1.png", [this] { Select1(); });
    one->setScale(fx, fy);
    one->setPosition(designPoint(230, 555));
    auto two = MenuItemImage::create("CS_2_1.png", "CS_2_1.png", [this] { Select2(); });
    two->setScale(fx, fy);
    // With fx at 1 this is x 538, as far from the right of the 768 width as character 1 is from
    // the left.
    two->setPosition(768 * fx - 230, 555 * fy);
    characterMenu = containerLayer->addChild(Menu::create());
    character1 = characterMenu->addChild(std::move(one));
    character2 = characterMenu->addChild(std::move(two));
    characterMenu->setPosition(0, 0);

    const KeyFocus& keys = Stage::current()->focus();
    if (keys.ringShown()) {
        auto back = MenuItemImage::create("LS_Backbtn.png", "LS_Backbtn.png", [this] {
            playEffect(SharedSound::Tap20);
            // keysBack is filled in after this lambda is built; it is read through this at the
            // press, when it is set.
            leaveThrough(*keysBack, Screen::Menu, TransitionKind::None);
        });
        back->setScale(fx, fy * Scale_XY);
        back->setPosition(designPoint(53, 974));
        back->setFocusOrder(FocusOrder::Back);
        Menu* backMenu = addChild(Menu::create(), 3);
        backMenu->setPosition(0, 0);
        keysBack = backMenu->addChild(std::move(back));
    }

    // Both items were made with their plain pictures, so marking the current choice has to wait
    // until they exist.
    ChangeTexture();
    scheduleOnce([this] { SoundsCall(); }, 0.2f);
    setFocusOnDark(true); // the keys' ring shows its yellow on the deep colours here
    installTouchAndLock();
    return true;
}

void Cheracter_Selection::ChangeTexture() {
    // Any value but 1 marks character 2. Both pictures are set in either case, so the earlier mark
    // goes away.
    if (SelectedCharcter == 1) {
        character1->setNormalImage("CS_1_2.png");
        character2->setNormalImage("CS_2_1.png");
    } else {
        character2->setNormalImage("CS_2_2.png");
        character1->setNormalImage("CS_1_1.png");
    }
}

void Cheracter_Selection::SoundsCall() {
    playEffect("Select your character.mp3");
}

void Cheracter_Selection::Select1() {
    select(1, *character1);
}
void Cheracter_Selection::Select2() {
    select(2, *character2);
}

void Cheracter_Selection::select(int character, MenuItemImage& item) {
    playEffect(SharedSound::Tap20);
    Touch_Disable();
    // Stored before the repaint, which reads it.
    SelectedCharcter = character;
    ChangeTexture();
    // The characters squeeze without Scale_XY: they are drawn at (fx, fy).
    item.runAction(squeeze(layoutFx(), layoutFy(), [this] { ReplaceScreen(); }));
}

namespace {
// The game the selection leads to: the screen of SelectedLevel, when it asks for a character.
const ScreenEntry* chosenGame() {
    const ScreenEntry* game = ScreenTable::forActivity(SelectedLevel);
    return game && game->throughCharacterSelection ? game : nullptr;
}
} // namespace

std::unique_ptr<Scene> Cheracter_Selection::createSceneOverMenu() {
    if (!chosenGame()) {
        Log::warn("Cheracter_Selection",
                  "opened with activity " + std::to_string(SelectedLevel) +
                      ", which needs no character: it leads to the body puzzle (6)");
        SelectedLevel = 6;
    }
    auto scene = LevelScreen::createScene();
    // The overlay is added to the menu, not to the scene, so the list walked here does not change
    // under the loop.
    for (const auto& child : scene->children())
        if (auto* menu = vk::kindCast<LevelScreen>(child.get())) menu->openCharacterSelection();
    return scene;
}

void Cheracter_Selection::ReplaceScreen() {
    if (const ScreenEntry* game = chosenGame())
        Stage::current()->replaceScene(game->createScene(), TransitionKind::Fade, 0.5f);
}
