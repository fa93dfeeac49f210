/*
 * Holds the layout the two body games share and turns it into sprites. Part places and panel slots
 * are kept as design points and converted for the screen whenever they are asked for. The build
 * step uses the same conversion for the whole body, then parks boxes and moving pieces off-screen
 * for the game to bring in.
 */
#include "game/bodygames/BodyBoard.hpp"

#include "engine/scene/Sprite.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"

using namespace vk;

namespace BodyBoard {
namespace {
// By character (1, 2) and part number; index 0 is not used.
constexpr Vec2 kTargets[3][kParts + 1] = {
    {},
    {{},
     {391, 800},
     {389, 645},
     {389, 519},
     {391, 704},
     {232, 642},
     {544, 644},
     {329, 375},
     {445, 372}},
    {{},
     {394, 799},
     {391, 632},
     {389, 524},
     {391, 685},
     {234, 648},
     {550, 646},
     {335, 389},
     {444, 388}},
};

// Each picture takes the layout scale as well as a converted position, so sizes and places stretch
// together.
Sprite* picture(Layer& content, const std::string& file, Vec2 at) {
    Sprite* s = content.addChild(Sprite::create(file));
    s->setPosition(at);
    s->setScale(layoutFx(), layoutFy());
    return s;
}
} // namespace

int character() {
    return SelectedCharcter == 2 ? 2 : 1;
}

// Any character but 2 falls back to row 1. The part is not checked and must be 1 to 8.
Vec2 target(int character, int part) {
    const Vec2 p = kTargets[character == 2 ? 2 : 1][part];
    return designPoint(p.x, p.y);
}

// Slots are 160 design points apart when tall, else 170: slot 4 is centred at x = 143 + 480 = 623
// or at 130 + 510 = 640.
Vec2 slot(int k, bool tall) {
    return tall ? designPoint(143.0f + 160.0f * float(k - 1), 184)
                : designPoint(130.0f + 170.0f * float(k - 1), 184);
}

Sprite* build(Layer& content, int ch, bool partsShown, const Sprites& out) {
    Sprite* shadow = picture(content, numbered("PA4_FullBody_Shadow_%d.png", ch),
                             designPoint(kShadowAt.x, kShadowAt.y));
    for (int n = kParts; n >= 1; --n) {
        out.targetPart[n] =
            picture(content, numbered("PA4_%d_BodyParts_%d.png", ch, n), target(ch, n));
        out.targetPart[n]->setVisible(false);
        // The overlays are placed at the shadow's own position, not at the part's target.
        out.fullPart[n] =
            picture(content, numbered("PA4_%d_Full_BodyParts_%d.png", ch, n), shadow->position());
        out.fullPart[n]->setVisible(partsShown);
    }
    for (int n = 1; n <= kParts; ++n) {
        Sprite* box = picture(content, "PA4_Panel_Box.png", kOffScreen);
        box->setTag(0);
        out.panelBox[n] = box;
        out.piece[n] = picture(content, numbered("PA4_%d_BodyParts_%d.png", ch, n), kOffScreen);
        const Size s = box->contentSize();
        // As a child the icon travels with its box, yet can be hidden alone, leaving the empty box
        // in the panel.
        out.panelIcon[n] =
            box->addChild(Sprite::create(numbered("PA4_%d_Panel_BodyParts_%d.png", ch, n)));
        out.panelIcon[n]->setPosition(s.width / 2, s.height / 2);
    }
    return shadow;
}

} // namespace BodyBoard
