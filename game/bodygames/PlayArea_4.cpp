/*
 * Runs the body puzzle: pieces wait in boxes in a four-slot panel, and a finger or the keys carry
 * them to their places on the body. init() draws a random order and fills the slots; the touch
 * handlers pass one held piece through `drag` and end in place() or putBack(). place() swaps the
 * piece for the drawn-in part, brings the next box into the free slot and counts, and the eighth
 * piece leads to the praise screen. `leaving` keeps the finished puzzle from replacing the scene
 * once the back button has been pressed.
 */
#include "game/bodygames/PlayArea_4.hpp"

#include "engine/core/DistinctDraws.hpp"
#include "engine/core/Random.hpp"
#include "engine/scene/KeyFocus.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/ActivityProgress.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/feedback/Hand_Indication.hpp"

#include <span>

using namespace vk;

namespace {
constexpr const char* kDone = "Done";     // the name of a piece that has found its place
constexpr float kLandTime = 0.3f;         // the jump onto the body, and the pause after a drop
constexpr std::uint8_t kLitOpacity = 110; // the lit place: a pale picture of its part
} // namespace

std::unique_ptr<Scene> PlayArea_4::createScene() {
    return sceneOf<PlayArea_4>();
}

bool PlayArea_4::init() {
    const float fx = layoutFx(), fy = layoutFy();
    CheckDUPVal();

    contentLayer = addChild(std::make_unique<Layer>(), 2);
    auto hint = std::make_unique<Hand_Indication>();
    hint->init();
    _hndL4 = contentLayer->addChild(std::move(hint), 1000);
    // Only the content layer is stretched: with fx and fy 1 and Scale_XY 0.65 it is drawn at 1.2
    // across and 0.78 down, while the background and the back button stay in the screen's own
    // space.
    if (isIphon5)
        contentLayer->setScale(BodyBoard::kTallScale * fx, BodyBoard::kTallScale * fy * Scale_XY);

    background = addPicture(*this, "PA4_BackGround.png", windowCentre(), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png",
                            designPoint(BodyBoard::kBackButtonAt.x, BodyBoard::kBackButtonAt.y), fx,
                            fy * Scale_XY);
    bodyShadow = BodyBoard::build(*contentLayer, BodyBoard::character(), false,
                                  {targetPart, fullPart, panelBox, panelIcon, dragPiece});

    for (int k = 1; k <= kParts; ++k)
        slotPosition[k] = BodyBoard::slot(k, isIphon5);
    for (int k = 1; k <= BodyBoard::kPanelSlots; ++k)
        panelBox[pieceOrder[k]]->setPosition(slotPosition[k]);
    panelShown = BodyBoard::kPanelSlots;
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only
    for (int n = 1; n <= kParts; ++n) {
        panelBox[n]->setFocusRole(FocusRole::Piece);
        panelBox[n]->setDropsOnOnlyPlace(true);
        panelBox[n]->setFocusVoice(numbered("PA4_Sound_%d.mp3", n));
        targetPart[n]->setFocusRole(FocusRole::Place);
        // The keys fill the body in turn: a pressed piece goes to the lit place.
        targetPart[n]->setPlaceInTurn(true);
    }
    markWaitingPlaces();
    scheduleUpdate();

    installTouchAndLock();
    return true;
}

void PlayArea_4::CheckDUPVal() {
    // Eight distinct numbers from 1 to 8 make a shuffle of all the pieces. The span starts at
    // index 1 because pieces are counted from 1.
    drawDistinct(std::span(pieceOrder + 1, kParts), [] { return Random::between(1, kParts); });
}

bool PlayArea_4::onTouchesBegan(const Touch& touch) {
    storeTouch(touch, contentLayer);
    if (drag.isHolding()) return true;
    for (int n = 1; n <= kParts; ++n) {
        // A hidden icon means the piece has already left this box.
        if (!touched(*panelBox[n]) || !panelIcon[n]->isVisible()) continue;
        playEffect(SharedSound::Tap20);
        dragPiece[n]->setZOrder(10);
        panelIcon[n]->setVisible(false);
        dragIndex = n;
        drag.pickUp(touch, *dragPiece[n], n);
        dragPiece[n]->setPosition(touchPoint);
        break;
    }
    return true;
}

void PlayArea_4::onTouchesMoved(const Touch& touch) {
    storeTouch(touch, contentLayer);
    drag.follow(touch, touchPoint);
}

void PlayArea_4::onTouchesEnded(const Touch& touch) {
    storeTouch(touch, contentLayer);
    // The back button is a child of the screen, not of contentLayer, so the touch is converted
    // again instead of using touchPoint.
    if (!leaving && backButton->boundingBox().contains(convertToNodeSpace(touch.location))) {
        // Whichever finger it is, and whatever is held: the screen goes.
        leaving = true;
        leaveActivity(*backButton, TransitionKind::None);
        return;
    }
    if (!drag.drop(touch)) return;
    const int n = dragIndex;
    // The keys drop a piece on the lit place's middle: only that place judges it, not a
    // neighbour the piece overlaps. A finger's piece counts wherever it touches its place.
    const bool onItsPlace =
        touch.id == KeyFocus::kKeyFinger
            ? nearestOpenPlace(touchPoint) == n
            : dragPiece[n]->boundingBox().intersects(targetPart[n]->boundingBox());
    if (onItsPlace && dragPiece[n]->name() != kDone)
        place(n);
    else
        putBack(n);
}

void PlayArea_4::onTouchesCancelled(const Touch& touch) {
    if (drag.cancel(touch)) putBack(dragIndex);
}

void PlayArea_4::update(float) {
    KeyFocus& keys = Stage::current()->focus();
    // A finger's play never sees the light: it is made only once the keys have shown.
    if (!keys.ringShown() && !litPlace) return;
    Scene* scene = Stage::current()->runningScene();
    const Node* lit = keys.ringShown() && scene && !leaving ? keys.placeInTurn(*scene) : nullptr;
    int part = 0;
    for (int n = 1; n <= kParts; ++n)
        if (targetPart[n] == lit) part = n;
    if (!litPlace) {
        if (!part) return;
        litPlace = contentLayer->addChild(Sprite::create(targetPart[part]->texture()), 1);
        litPlace->setName("lit_place");
        litPlace->setScale(layoutFx(), layoutFy());
        litPlace->setOpacity(kLitOpacity);
    }
    litPlace->setVisible(part != 0);
    // The tag remembers the part last lit, so the texture and position change only when the place
    // does.
    if (!part || litPlace->tag() == part) return;
    litPlace->setTag(part);
    litPlace->setTexture(targetPart[part]->texture());
    litPlace->setPosition(targetPart[part]->position());
}

// Skips places already filled and returns 0 when none is left; of two equally near places the
// lower number wins.
int PlayArea_4::nearestOpenPlace(Vec2 at) const {
    int best = 0;
    float bestDistance = 0;
    for (int n = 1; n <= kParts; ++n) {
        if (dragPiece[n]->name() == kDone) continue;
        const float d = (targetPart[n]->position() - at).length();
        if (!best || d < bestDistance) {
            best = n;
            bestDistance = d;
        }
    }
    return best;
}

// Box 1's tag counts the placed pieces of the whole puzzle, which works because boxes are moved
// off-screen and never removed.
int PlayArea_4::placedCount() const {
    return panelBox[1]->tag();
}

void PlayArea_4::putBack(int n) {
    panelIcon[n]->setVisible(true);
    dragPiece[n]->setPosition(BodyBoard::kOffScreen);
}

void PlayArea_4::place(int n) {
    holdInput(kLandTime);
    dragPiece[n]->setName(kDone);
    targetPart[n]->setFocusRole(FocusRole::None);
    // The moving piece hides after the same 0.3 s that the drawn-in part waits before it shows, so
    // one takes over from the other.
    dragPiece[n]->runAction(
        act::sequence(act::jumpTo(kLandTime, targetPart[n]->position(), 20, 1), act::hide()));
    fullPart[n]->runAction(act::sequence(act::delay(kLandTime), act::show()));
    // Must run before the box is sent off-screen, since the next box takes over its position.
    PanelObjChange(n);
    panelBox[n]->setPosition(BodyBoard::kOffScreen);
    panelBox[1]->setTag(panelBox[1]->tag() + 1);
    if (_hndL4) _hndL4->Particle(targetPart[n]->position(), kLandTime, false);

    if (placedCount() > kParts - 1) {
        Touch_Disable();
        if (_hndL4) _hndL4->Particle(windowCentre(), 0.5f, true);
        scheduleOnce([this] { LevelComplete(); }, 1.5f);
    }
}

// The first piece placed raises panelShown from 4 to 5, and the box of pieceOrder[5] moves into
// the free slot. From the fifth piece on it exceeds 8 and the slot stays empty.
void PlayArea_4::PanelObjChange(int n) {
    ++panelShown;
    if (panelShown <= kParts)
        panelBox[pieceOrder[panelShown]]->setPosition(panelBox[n]->position());
    markWaitingPlaces();
}

// A place waits while its piece's box is not yet in the panel: at the start, those of
// pieceOrder[5] to pieceOrder[8].
void PlayArea_4::markWaitingPlaces() {
    for (int k = 1; k <= kParts; ++k)
        targetPart[pieceOrder[k]]->setPlaceWaiting(k > panelShown);
}

void PlayArea_4::LevelComplete() {
    // The back button may have been pressed during the 1.5 s before this runs.
    if (leaving) return;
    leaving = true;
    ActivityProgress::current().activityEnded(6, true);
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Praise), TransitionKind::Fade, 0.5f);
}
