#include "game/app/ScreenLayer.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"

void ScreenLayer::onKeyReleased(int keyCode) {
    if (keyCode == vk::kKeyBack) setKeyboardEnabled(false);
}

bool ScreenLayer::onTouchesBegan(const vk::Touch& touch) {
    storeTouch(touch);
    return true;
}

void ScreenLayer::onTouchesMoved(const vk::Touch& touch) {
    storeTouch(touch);
}
void ScreenLayer::onTouchesEnded(const vk::Touch& touch) {
    storeTouch(touch);
}

void ScreenLayer::Touch_Enable() {
    vk::Stage::current()->events().setEnabled(true);
    setKeyboardEnabled(true);
}

void ScreenLayer::Touch_Disable() {
    vk::Stage::current()->events().setEnabled(false);
    setKeyboardEnabled(false);
}

void ScreenLayer::KeyBackOn() {
    setKeyboardEnabled(true);
}

void ScreenLayer::Tap_Sound() {
    playEffect(m_tapSound);
}

void ScreenLayer::installTouchAndLock() {
    auto listener = std::make_unique<vk::TouchListener>();
    listener->onBegan = [this](const vk::Touch& t) { return onTouchesBegan(t); };
    listener->onMoved = [this](const vk::Touch& t) { onTouchesMoved(t); };
    listener->onEnded = [this](const vk::Touch& t) { onTouchesEnded(t); };
    setTouchListener(std::move(listener));
    scheduleOnce([this] { KeyBackOn(); }, 2.0f);
    vk::Stage::current()->events().setEnabled(false);
    scheduleOnce([this] { Touch_Enable(); }, 1.0f);
}

void ScreenLayer::storeTouch(const vk::Touch& touch, const vk::Node* space) {
    touchPoint = (space ? space : this)->convertToNodeSpace(touch.location);
}

vk::AudioEngine& ScreenLayer::audio() {
    return vk::Stage::current()->audio();
}

void ScreenLayer::playEffect(const std::string& file) {
    audio().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

vk::ActionPtr ScreenLayer::squeeze(float sx, float sy, std::function<void()> action) {
    return vk::act::sequence(vk::act::scaleTo(0.1f, 0.9f * sx, 0.9f * sy),
                             vk::act::scaleTo(0.1f, sx, sy), vk::act::call(std::move(action)));
}

void ScreenLayer::pressFeedback(vk::Node& button, std::function<void()> action) {
    playEffect(SharedSound::Tap20);
    Touch_Disable();
    button.runAction(squeeze(layoutFx(), layoutFy() * Scale_XY, std::move(action)));
}

void ScreenLayer::leaveThrough(vk::Node& button, std::function<std::unique_ptr<vk::Scene>()> next,
                               vk::TransitionKind kind) {
    button.runAction(squeeze(layoutFx(), layoutFy() * Scale_XY, [next = std::move(next), kind] {
        vk::Stage::current()->replaceScene(next(), kind, 0.5f);
    }));
    Touch_Disable();
}

vk::Sprite* ScreenLayer::addPicture(vk::Node& parent, const std::string& picture, vk::Vec2 at,
                                    float scaleX, float scaleY, int z) {
    vk::Sprite* sprite = parent.addChild(vk::Sprite::create(picture), z);
    sprite->setPosition(at);
    sprite->setScale(scaleX, scaleY);
    return sprite;
}
