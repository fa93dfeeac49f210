#pragma once

#include "game/app/ScreenLayer.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <utility>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The gate in front of the grown-ups' corner. It shows six shapes in a new order each time
// and written words that name four of them and a number, also new each time: "touch the
// moon, the drop, the star. Then hold the heart until four small hearts show, and let go."
// A child who cannot read knows neither the shapes, nor their order, nor the number.
//
// Every touch counts: one that begins on the shape next in the words moves on, one anywhere
// else (another shape, or none) is a wrong try; a finger that bounces on the shape it just
// touched is forgiven. The last shape is held while small copies of it appear, one a second;
// letting go while exactly the written number shows opens the corner, letting go sooner, holding on
// past it or touching anything while holding is a wrong try. After a wrong try the shapes go away
// until nothing has touched the screen, pressed a key or a switch for three seconds, and come
// back in a new order with new words; the second wrong try leaves for the menu, as do the
// back button and the back key.
//
// Keys and switches go the same way with their one finger: pressing a shape touches it,
// pressing the last one picks it up (the count runs), and the next press, wherever the focus
// is, lets it go.
class GrownUpsGate : public ScreenLayer {
public:
    static constexpr int kShapes = 6;
    static constexpr int kCodeLength = 4;        // shapes named; the last is held
    static constexpr int kFewest = 3, kMost = 5; // the number to count to
    static constexpr float kWrongWait = 3.0f;
    static constexpr int kWrongTries = 2;
    // The shapes' names as the words write them, by shape 1 to 6; their pictures are
    // "GC_Shape_%d.png".
    static constexpr std::array<const char*, kShapes + 1> kShapeNames = {
        "", "star", "moon", "heart", "square", "cloud", "drop"};
    using Code = std::array<int, kCodeLength>;

    GrownUpsGate() : ScreenLayer("GrownUpsGate") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    void onTouchesCancelled(const vk::Touch& touch) override;

    // A new order of the shapes on their six places, new shapes to name and a new number.
    void shuffle();
    // The shapes (1 to 6) the words name, in their order; the number to count to; the shape
    // at each place; how many of the named shapes have been touched (the last: being held).
    const Code& code() const { return m_code; }
    int countTo() const { return m_countTo; }
    int shapeAt(int place) const { return m_shapeAt[place]; }
    int step() const { return m_step; }
    bool waiting() const { return m_waiting; }
    static std::string instructionFor(const Code& code, int countTo);
    static std::string keysHintFor(const Code& code, int countTo);
    static const char* numberWord(int n);

    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Label* title = nullptr;
    vk::Label* instruction = nullptr;
    vk::Label* keysHint = nullptr;
    vk::Sprite* places[kShapes + 1] = {}; // by place 1 to 6, showing shapeAt(place)
    vk::Node* letGoSpot = nullptr;        // where the keys' finger goes while it holds a shape
    vk::Sprite* counted[kMost + 1] = {};  // the small copies, 1 to kMost
    int wrongTries = 0;

private:
    int placeUnder(vk::Vec2 point) const;
    static float roundY();
    void startHold(int finger, int place);
    // The held shape is let go: opens the corner when the number shows, else a wrong try.
    void letGo();
    void stopHold();
    void countOne(std::uint32_t generation, int shown);
    void wrongTry();
    void waitForQuiet();
    void comeBack();
    void leaveToMenu();
    void openCorner();

    Code m_code{};
    int m_countTo = kFewest;
    std::array<int, kShapes + 1> m_shapeAt{0, 1, 2, 3, 4, 5, 6};
    int m_step = 0;        // named shapes touched so far
    int m_holdFinger = -1; // the finger on the last shape, -1: none
    int m_heldPlace = 0;
    int m_shown = 0; // small copies showing
    std::uint32_t m_holdGeneration = 0;
    bool m_waiting = false;
    std::uint64_t m_inputsSeen = 0;
    double m_quietFrom = 0;
    std::pair<int, double> m_lastTouch{-1, 0}; // the finger and time of the last shape touched
    bool m_leaving = false;
    // In front of the alphabet's reset asked for by the keys (AlphabetResetAsked): passed,
    // the gate opens the corner with its question already asked.
    bool m_forAlphabetReset = false;
};
