/*
 * Drives a pointing hand and two kinds of particle burst, all as timed actions on two sprites.
 * Both sprites start at zero scale, transparent and far off the screen. The hand carries its own
 * slide and the cheer sound, while the unseen timer carries the delayed starts of the bursts, so
 * stopping the hand leaves bursts still to come alone. init has to run first, because every other
 * method uses those sprites.
 */
#include "game/feedback/Hand_Indication.hpp"

#include "engine/action/Action.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"

using namespace vk;

namespace {
const Vec2 kOff{Hand_Indication::kOffScreen, Hand_Indication::kOffScreen};

void playEffect(const char* file) {
    Stage::current()->audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}
float meanScale() {
    // One factor for both axes keeps the hand and the bursts from being stretched: layout factors
    // of 1.0 and 1.5 give 1.25.
    return (layoutFx() + layoutFy()) / 2;
}
} // namespace

Hand_Indication::~Hand_Indication() {
    forgetHintLayer(this);
}

bool Hand_Indication::init() {
    hand = addChild(Sprite::create("Hand_Indication.png"));
    hand->setScale(0, 0);
    hand->setAnchor({0.3f, 1.0f}); // the fingertip marks the hand's position
    hand->setPosition(kOff);
    hand->setOpacity(0);

    timer = addChild(Sprite::create("arrow.png"));
    timer->setScale(0, 0);
    timer->setPosition(kOff);
    timer->setOpacity(0);
    timer->setAnchor({0.5f, 0});
    return true;
}

void Hand_Indication::OneWayMove(Vec2 from, Vec2 to, int rotation, float delay, float moveTime,
                                 float scale, int repeat) {
    hand->setPosition(from);
    hand->setRotation(float(rotation));
    hand->setScale(meanScale() * scale);
    // The zero-length steps act as resets: the hand turns opaque before each glide and returns to
    // the start only once it has faded out. With moveTime 1, a cycle lasts 1.5 s, so three repeats
    // take 4.5 s after the delay.
    auto cycle = act::sequence(act::fadeTo(0, 255), act::moveTo(moveTime, to), act::fadeTo(0.5f, 0),
                               act::moveTo(0, from));
    hand->runAction(act::sequence(act::delay(delay),
                                  act::repeat(std::move(cycle), std::uint32_t(repeat)),
                                  act::fadeTo(0, 0), act::moveTo(0, kOff)));
}

void Hand_Indication::HideHand() {
    // The actions stop first, since a running fade or glide would overwrite the opacity and
    // position set here.
    hand->stopAllActions();
    hand->setOpacity(0);
    hand->setPosition(kOff);
}

void Hand_Indication::Particle(Vec2 position, float time, bool big) {
    const float s = meanScale();
    if (!big) {
        auto burst = ParticleSystem::create("Tool_Completion.plist");
        burst->setScale(s);
        burst->setPosition(position);
        // Held stopped until the delayed resetSystem, so that no particles show before their time.
        burst->stopSystem();
        smallBurst = addChild(std::move(burst));
        timer->runAction(act::sequence(act::delay(time), act::call([this] {
                                           playEffect("tool_particle.mp3");
                                           smallBurst->resetSystem();
                                       })));
        return;
    }
    // The cheer rides on the hand, so hiding the hand silences a cheer still to come.
    hand->runAction(act::sequence(act::delay(time), act::call([] { playEffect("cheer.mp3"); })));
    auto burst = ParticleSystem::create("PhaseCompleteParticle.plist");
    burst->setScale(s);
    burst->setPosition(position);
    burst->stopSystem();
    bigBurst = addChild(std::move(burst));
    timer->runAction(
        act::sequence(act::delay(time), act::call([this] { bigBurst->resetSystem(); })));
}
