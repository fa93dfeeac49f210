#pragma once

#include "engine/action/Action.hpp"
#include "engine/input/Touch.hpp"
#include "engine/scene/Node.hpp"
#include "engine/scene/Stage.hpp"

#include <functional>
#include <memory>
#include <string>

namespace vk {
class Scene;
class AudioEngine;
class Sprite;
} // namespace vk

// The skeleton every screen of the game is built on: a layer that records the last touch,
// locks input for its first second, handles the back key and answers button presses the
// same way everywhere.
class ScreenLayer : public vk::Layer {
public:
    // The last touch, in the layer's coordinates (or its content layer's, where a screen
    // says so).
    vk::Vec2 touchPoint;

    ~ScreenLayer() override;

    // Builds the screen; every screen ends it with installTouchAndLock(). Never fails.
    virtual bool init() = 0;
    // The back key only switches this layer's key handling off; nothing else happens.
    void onKeyReleased(int keyCode) override;

    virtual bool onTouchesBegan(const vk::Touch& touch);
    virtual void onTouchesMoved(const vk::Touch& touch);
    virtual void onTouchesEnded(const vk::Touch& touch);
    // The touch will not end: input went off under it, the window lost focus, or a new scene
    // came. Touch.id tells which finger it was. A screen puts back whatever the finger held.
    virtual void onTouchesCancelled(const vk::Touch& touch);

    // Event dispatch on (for every layer) and this layer's keys on.
    void Touch_Enable();
    // Event dispatch off (for every layer) and this layer's keys off.
    void Touch_Disable();
    void KeyBackOn();
    void Tap_Sound();

    // No input for `seconds` from now: event dispatch and this layer's keys go off now and
    // come back when the latest of all holds in force ends, so a short hold never cuts a
    // longer one short. A hold dies with the screen that made it.
    void holdInput(float seconds);
    // The key switch that init schedules for 2.0 s will not run (an overlay took over).
    void cancelPendingKeyBackOn() { m_keyBackOnPending = false; }

    // Each screen keeps the keys' focus to itself, and an overlay screen takes it over.
    bool isFocusScope() const override { return true; }

    std::string className() const override { return m_className; }
    const char* typeName() const override { return "layer"; }

protected:
    explicit ScreenLayer(const char* className, const char* tapSound = "tap button.mp3")
        : m_className(className), m_tapSound(tapSound) {}

    // A new scene that holds one new, initialised screen of class T.
    template <class T> static std::unique_ptr<vk::Scene> sceneOf();

    // The end of every init: the touch listener, keys after 2.0 s, input held for 1.0 s.
    void installTouchAndLock();
    // The last touch lies on the node (a child of the space touchPoint was stored in).
    bool touched(const vk::Node& node) const { return node.boundingBox().contains(touchPoint); }
    // Stores the touch, converted into the given node's space, in touchPoint.
    void storeTouch(const vk::Touch& touch, const vk::Node* space = nullptr);

    // A picture added to `parent` (at z-order z) at a point of the parent, with a scale: the
    // one line of a screen's element table.
    static vk::Sprite* addPicture(vk::Node& parent, const std::string& picture, vk::Vec2 at,
                                  float scaleX, float scaleY, int z = 0);
    // Every effect of the game: no loop, pitch 1, pan 0, gain 1.
    static void playEffect(const std::string& file);
    static vk::AudioEngine& audio();
    // The common answer to a hit button: the tap sound, input off, a 0.2 s squeeze, then
    // the button's action.
    void pressFeedback(vk::Node& button, std::function<void()> action);
    // The squeeze alone: to 0.9 of the given scale and back in 0.1 s each, then the action.
    static vk::ActionPtr squeeze(float scaleX, float scaleY, std::function<void()> action);
    // The answer of a back button: input off, the squeeze (to 0.9 of the button's own scale
    // and back), then the running scene replaced by a new screen of class `next` through
    // `kind` (at once for None). The caller plays the tap sound, where the button has one.
    void leaveThrough(vk::Node& button, const char* next, vk::TransitionKind kind);
    // The back button of an activity: the tap sound, the activity's figures written (its
    // number from this screen's row of the screen table), then leaveThrough to `next`.
    void leaveActivity(vk::Node& button, vk::TransitionKind kind, const char* next = "LevelScreen");

private:
    std::string m_className;
    const char* m_tapSound;
    bool m_keyBackOnPending = false;
};

template <class T> std::unique_ptr<vk::Scene> ScreenLayer::sceneOf() {
    auto scene = std::make_unique<vk::Scene>();
    auto layer = std::make_unique<T>();
    layer->touchPoint = {0, 0};
    if (layer->init()) scene->addChild(std::move(layer), 0);
    return scene;
}
