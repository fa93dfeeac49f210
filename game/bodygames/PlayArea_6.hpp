#pragma once

#include "game/app/OneFingerDrag.hpp"
#include "game/app/ScreenLayer.hpp"

#include <array>
#include <string_view>

class Hand_Indication;

namespace vk {
class Button;
class Label;
class ScrollView;
class Sprite;
} // namespace vk

// Single and paired parts: sixteen body parts shown one at a time in the middle, each with
// its name on the title board. The child drags the picture onto the board at the top (parts
// the body has once) or the one at the bottom (parts it has twice). On the right board the
// name shows on the next plate of that board's list and the next part comes; anywhere else
// the picture goes back to the middle. After the sixteenth the level-complete popup opens.
// The very first single part and the very first paired part ever shown bring a sliding hand
// that points to their board; two settings keys remember that they were shown.
//
// The game lives in contentLayer, drawn 1.2 times larger about the middle of the screen (and
// Scale_XY times flatter); touches on it are converted into it.
class PlayArea_6 : public ScreenLayer {
public:
    enum class Kind { None, Paired, Single };
    struct Item {
        std::string_view name;
        const char* picture;
    };
    static constexpr int kItems = 16;
    static constexpr int kPaired = 9; // items 1 to 9 are paired, 10 to 16 single
    static constexpr int kSingle = kItems - kPaired;
    // By item number; entry 0 is no item.
    static constexpr std::array<Item, kItems + 1> kItemTable{{
        {"", ""},
        {"Arm", "PA1_Parts_3_5.png"},
        {"Ear", "PA1_Parts_1_9.png"},
        {"Eye", "PA1_Parts_1_8.png"},
        {"Foot", "PA1_Parts_2_2.png"},
        {"Hand", "PA1_Parts_3_1.png"},
        {"Kidney", "PA1_Parts_4_9.png"},
        {"Knee", "PA1_Parts_2_6.png"},
        {"Leg", "PA1_Parts_2_7.png"},
        {"Lungs", "PA1_Parts_4_13.png"},
        {"Brain", "PA1_Parts_4_12.png"},
        {"Lips", "PA1_Parts_1_4.png"},
        {"Liver", "PA1_Parts_4_11.png"},
        {"Mouth", "PA1_Parts_1_5.png"},
        {"Nose", "PA1_Parts_1_2.png"},
        {"Stomach", "PA1_Parts_4_10.png"},
        {"Tongue", "PA1_Parts_4_7.png"},
    }};
    // Which board an item belongs on; None for anything outside 1 to 16 (no item on show).
    static constexpr Kind kindOf(int item) {
        if (item < 1 || item > kItems) return Kind::None;
        return item <= kPaired ? Kind::Paired : Kind::Single;
    }

    PlayArea_6() : ScreenLayer("PlayArea_6") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    // The back button, and picking up the picture with one finger.
    bool onTouchesBegan(const vk::Touch& touch) override;
    // The picture follows the finger that picked it up; other fingers move nothing.
    void onTouchesMoved(const vk::Touch& touch) override;
    // The carrying finger lifted: the drop is judged.
    void onTouchesEnded(const vk::Touch& touch) override;
    // The carrying finger's touch will not end: the picture goes back to the middle.
    void onTouchesCancelled(const vk::Touch& touch) override;

    // Makes itemOrder[1..16] a random order of the items (each entry logged as a number).
    void CheckDUPVal();
    // Shows an item: its picture and name, and the hint of its board the first time ever.
    // 0 (after the last item) only clears the picture's item number.
    void CheckName(int item);
    // The popup, through a 0.5 s fade.
    void LevelComplete();
    bool isDragging() const { return drag.isHolding(); }

    int singleCount = 0;
    int pairedCount = 0;
    int itemIndex = 1; // position in itemOrder of the item on show
    vk::Layer* contentLayer = nullptr;
    int itemOrder[kItems + 2] = {}; // 1 to 16 a permutation of the items; 17 stays 0 (no item)
    vk::Sprite* background = nullptr;
    vk::Sprite* arrow = nullptr;
    vk::Sprite* titleBoard = nullptr;
    vk::Sprite* singleBoard = nullptr;
    vk::Sprite* pairedBoard = nullptr;
    vk::Sprite* circleMark = nullptr;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* partPicture = nullptr; // its tag is the item on show
    vk::Sprite* singleTarget = nullptr;
    vk::Sprite* pairedTarget = nullptr;
    vk::ScrollView* singleList = nullptr;
    vk::ScrollView* pairedList = nullptr;
    vk::Button* singlePlate[kSingle + 1] = {};
    vk::Label* singleLabel[kSingle + 1] = {};
    vk::Button* pairedPlate[kPaired + 1] = {};
    vk::Label* pairedLabel[kPaired + 1] = {};
    vk::Label* titleLabel = nullptr;
    Hand_Indication* hint = nullptr; // also in _hndL6

private:
    vk::ScrollView* addList(vk::Vec2 at, vk::Size view, vk::Button** plates, vk::Label** labels,
                            int count, vk::Color3 colour, const char* firstText);
    void showHintOnce(const char* key, const vk::Sprite& target);
    void judgeDrop();
    void place(Kind kind);
    void sendHome();

    OneFingerDrag drag;
};
