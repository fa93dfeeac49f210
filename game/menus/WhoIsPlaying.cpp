/*
 * Builds one picture for each listed child, spreads them over centred rows and turns a release on
 * one of them into the pick of that child. `children` and `pictures` are filled in the same order,
 * so one index serves both. While the screen is up, the stage's shared key focus scans at a common
 * pace and taps are not switch presses. A pick plays the child's voice, squeezes the picture and,
 * in the squeeze's callback, restores the tap setting, applies the child and fades to the level
 * screen.
 */
#include "game/menus/WhoIsPlaying.hpp"

#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/AccessOptions.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/menus/LevelScreen.hpp"
#include "game/menus/ObjClass.hpp"

#include <algorithm>

using namespace vk;

namespace {
constexpr const char* kQuestion = "Who is playing.mp3";

// The scanning the screen offers: the slowest pace of the children who scan, with two
// switches when any of them uses two.
void scanForEveryone(const std::vector<Children::Child>& children) {
    // Paces are in milliseconds, so the slowest is the largest: 1200 and 2000 give 2000. With no
    // children the scan is set to 0 and one switch.
    int slowest = 0;
    bool two = false;
    for (const Children::Child& c : children) {
        const AccessOptions o = loadAccessOptionsOf(c.place);
        slowest = std::max(slowest, o.scanMillis);
        two = two || o.twoSwitches;
    }
    KeyFocus& focus = Stage::current()->focus();
    focus.setScan(slowest, two);
    focus.setTapsAreSwitch(false);
}
} // namespace

std::unique_ptr<Scene> WhoIsPlaying::createScene() {
    return sceneOf<WhoIsPlaying>();
}

WhoIsPlaying::~WhoIsPlaying() {
    // Covers leaving without a pick as well; the focus belongs to the stage and outlives this
    // screen, unless the stage itself has gone.
    if (Stage* stage = Stage::current()) stage->focus().setTapsAreSwitch(true);
}

Vec2 WhoIsPlaying::placeOf(int i, int n) {
    // Two columns up to four children, three beyond: rows from the top down.
    const int columns = n <= 4 ? 2 : 3;
    // Rounds up, so five children in three columns take (5 + 2) / 3 = 2 rows.
    const int rows = (n + columns - 1) / columns;
    const float stepX = columns == 2 ? 330.0f : 240.0f;
    const float stepY = columns == 2 ? 300.0f : 250.0f;
    const int row = i / columns, column = i % columns;
    // A short last row is centred on its own count: of five children, the last two stand at x 264
    // and 504, y 345.
    const int inRow = std::min(columns, n - row * columns);
    const float x = 384 + (float(column) - float(inRow - 1) / 2) * stepX;
    const float y = 470 + (float(rows - 1) / 2 - float(row)) * stepY;
    return {x, y};
}

float WhoIsPlaying::scaleFor(int n) {
    return n <= 4 ? 1.2f : 1.0f;
}

bool WhoIsPlaying::init() {
    const float fx = layoutFx(), fy = layoutFy();
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);

    Label::Style heading;
    heading.font = "Font.ttf";
    heading.size = 64;
    heading.outlineWidth = 4;
    heading.outlineColor = {59, 42, 74};
    heading.hAlign = HAlign::Center;
    heading.vAlign = VAlign::Center;
    title = addChild(std::make_unique<Label>("Who is playing?", heading), 1);
    title->setPosition(designPoint(384, 930));
    title->setScale(fx, fy * Scale_XY);

    children = Children::list();
    const int n = int(children.size());
    for (int i = 0; i < n; ++i) {
        const Children::Child& c = children[std::size_t(i)];
        const Vec2 at = placeOf(i, n);
        Sprite* picture =
            addPicture(*this, numbered("CH_Picture_%d.png", c.picture), designPoint(at.x, at.y),
                       fx * scaleFor(n), fy * scaleFor(n), 1);
        // `place` identifies the child to the rest of the game, while `picture` only numbers her
        // image and voice files.
        picture->setName("child_" + std::to_string(c.place));
        picture->setTag(c.place);
        picture->setFocusRole(FocusRole::Press);
        picture->setFocusVoice(numbered("CH_Voice_%d.mp3", c.picture));
        pictures.push_back(picture);
    }
    scanForEveryone(children);
    // The question said aloud, for the children who cannot read it yet.
    scheduleOnce([] { playEffect(kQuestion); }, 0.2f);
    installTouchAndLock();
    return true;
}

void WhoIsPlaying::onKeyReleased(int keyCode) {
    // The first screen a child meets after the title, like the menu: back asks to leave.
    if (keyCode == kKeyBack) ObjClass::exitGame();
}

bool WhoIsPlaying::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    return true;
}

void WhoIsPlaying::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    // The squeeze takes time, and a second release during it must not start another pick.
    if (m_chosen) return;
    for (std::size_t i = 0; i < pictures.size(); ++i)
        if (touched(*pictures[i])) {
            choose(i);
            return;
        }
}

void WhoIsPlaying::choose(std::size_t index) {
    m_chosen = true;
    const Children::Child child = children[index];
    playEffect(numbered("CH_Voice_%d.mp3", child.picture));
    Touch_Disable();
    // The same factor as in init(), so the squeeze works from the size the picture was drawn at.
    const float s = scaleFor(int(pictures.size()));
    // The callback runs after this method has returned, so it holds its own copy of the place.
    pictures[index]->runAction(squeeze(layoutFx() * s, layoutFy() * s, [place = child.place] {
        Stage::current()->focus().setTapsAreSwitch(true);
        // If that place cannot be picked, the first one is tried instead, and the level screen
        // opens either way.
        if (!Children::pickAndApply(place)) Children::pickAndApply(1);
        Stage::current()->replaceScene(LevelScreen::createScene(), TransitionKind::Fade, 0.5f);
    }));
}
