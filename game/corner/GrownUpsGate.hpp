#pragma once

#include "game/app/ScreenLayer.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The gate in front of the grown-ups' corner. It shows six shapes in a new order each time
// and a written instruction naming two of them in an order, also new each time: "put a
// finger on the star, then another on the moon, and hold both for two seconds". A child who
// cannot read does not know which two, nor in which order (one in 30), and random tapping
// never holds two fingers still for two seconds with nothing else touching the screen.
// Touching a shape out of turn (one the instruction does not name, or the second before the
// first) is a wrong try: the shapes and the instruction change, and the second wrong try
// leaves for the menu. The back button and the back key leave for the menu too.
//
// Keys and switches pass it the same way with their one finger: the shapes are pieces in
// reading order, and each has a place on it; picking up the first named shape and putting it
// on the second holds both, and two seconds without another touch open the corner.
class GrownUpsGate : public ScreenLayer {
public:
    static constexpr int kShapes = 6;
    static constexpr float kHoldSeconds = 2.0f;
    static constexpr int kWrongTries = 2;
    // The shapes' names as the instruction writes them, by shape 1 to 6; their pictures are
    // "GC_Shape_%d.png".
    static constexpr std::array<const char*, kShapes + 1> kShapeNames = {
        "", "star", "moon", "heart", "square", "cloud", "drop"};

    GrownUpsGate() : ScreenLayer("GrownUpsGate") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesMoved(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;
    void onTouchesCancelled(const vk::Touch& touch) override;

    // A new order of the shapes on their four places and a new pair to hold.
    void shuffle();
    // The two shapes (1 to 6) the instruction names, first and second, and the shape at each
    // place.
    std::array<int, 2> namedShapes() const { return m_named; }
    int shapeAt(int place) const { return m_shapeAt[place]; }
    static std::string instructionFor(int first, int second);
    static std::string keysHintFor(int first, int second);

    vk::Sprite* background = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Label* title = nullptr;
    vk::Label* instruction = nullptr;
    vk::Label* keysHint = nullptr;
    vk::Sprite* places[kShapes + 1] = {};  // by place 1 to 6, showing shapeAt(place)
    vk::Node* dropSpots[kShapes + 1] = {}; // where the keys put a shape down, on each place
    int wrongTries = 0;

private:
    int placeUnder(vk::Vec2 point) const;
    bool named(int shape) const { return shape == m_named[0] || shape == m_named[1]; }
    bool holdsShape(int shape) const;
    void noteHeld(int finger, int place);
    static float roundY();
    // Starts or stops the two-second count from what the fingers hold now.
    void judgeHold();
    void wrongTry();
    void leaveToMenu();
    void openCorner();

    std::array<int, 2> m_named{1, 2};
    std::array<int, kShapes + 1> m_shapeAt{0, 1, 2, 3, 4, 5, 6};
    std::map<int, int> m_fingerPlace; // finger id to the place it holds (0: none)
    std::uint32_t m_holdGeneration = 0;
    bool m_keysHoldBoth = false; // the keys' finger put the first shape on the second
    int m_keysPickedFrom = 0;    // the place it was picked up from
    bool m_leaving = false;
    // In front of the alphabet's reset asked for by the keys (AlphabetResetAsked): passed,
    // the gate opens the corner with its question already asked.
    bool m_forAlphabetReset = false;
};
