#pragma once

#include "game/app/Children.hpp"
#include "game/app/ScreenLayer.hpp"

#include <array>
#include <string>
#include <vector>

namespace vk {
class Label;
class Sprite;
} // namespace vk

// The corner's "Children": one row per child who shares the device (her picture, her name or
// her number, and buttons to give her a name, change her picture and remove her), and a button
// that adds a child, up to eight. A new child first gets a picture no other child has, then,
// if the grown-up wants, a name typed on the screen's own letters (shown only here and in the
// corner). Removing asks first, No being the first answer the keys reach and what the back key
// says, and says the child's progress is gone for good. Tapping a child's picture makes her the
// one the corner shows and the one who plays.
class GrownUpsChildren : public ScreenLayer {
public:
    bool isKind(vk::KindTag tag) const override {
        return tag == vk::kindTag<GrownUpsChildren>() || ScreenLayer::isKind(tag);
    }
    static constexpr int kLetters = 26;

    GrownUpsChildren() : ScreenLayer("GrownUpsChildren") {}
    static std::unique_ptr<vk::Scene> createScene();
    bool init() override;
    void onKeyReleased(int keyCode) override;
    bool onTouchesBegan(const vk::Touch& touch) override;
    void onTouchesEnded(const vk::Touch& touch) override;

    // How a child is called in the corner: her name, or "Child N" for her place.
    static std::string callName(const Children::Child& child);

    struct Row {
        int place = 0;
        vk::Sprite* picture = nullptr;
        vk::Label* label = nullptr;
        vk::Sprite* rename = nullptr;
        vk::Sprite* changePicture = nullptr;
        vk::Sprite* remove = nullptr; // null for the only child
    };
    std::vector<Row> rows;
    vk::Sprite* backButton = nullptr;
    vk::Sprite* addButton = nullptr; // null with eight children
    vk::Label* message = nullptr;
    // Moving one child: the playing child saved alone, a file's first child added here. Null
    // where the platform offers no such way.
    vk::Label* movingWords = nullptr;
    vk::Sprite* saveChildButton = nullptr;
    vk::Sprite* loadChildButton = nullptr;

    // The pictures to choose from, over everything.
    vk::Node* picturesLayer = nullptr;
    std::array<vk::Sprite*, Children::kPictures + 1> choices{}; // by picture, 1 to 12
    vk::Sprite* picturesCancel = nullptr;

    // The letters for a name.
    vk::Node* nameLayer = nullptr;
    vk::Label* nameShown = nullptr;
    std::array<vk::Sprite*, kLetters> letters{};
    vk::Sprite* nameSpace = nullptr;
    vk::Sprite* nameDelete = nullptr;
    vk::Sprite* nameDone = nullptr;
    vk::Sprite* nameCancel = nullptr;

    // The question before a child is removed.
    vk::Node* removeLayer = nullptr;
    vk::Label* removeQuestion = nullptr;
    vk::Sprite* removeNo = nullptr;
    vk::Sprite* removeYes = nullptr;

    // What is being done: which child (0: a new one) and the name typed so far.
    enum class Step { List, ChoosePicture, TypeName, ConfirmRemove };
    Step step() const { return m_step; }
    const std::string& typedName() const { return m_typed; }

private:
    vk::Sprite* addTextButton(vk::Node& parent, const std::string& name, const std::string& text,
                              vk::Vec2 at, const std::string& picture, float widthScale = 1.0f,
                              float fontSize = 26);
    vk::Label* addWords(vk::Node& parent, const std::string& name, vk::Vec2 at, float size,
                        vk::Size box);
    vk::Node* addOverlay(const std::string& name);
    void buildRows();
    void buildPictures();
    void buildLetters();
    void buildRemoveQuestion();
    void buildMoving();
    void saveChild();
    void show(Step step);
    void rowPressed(const Row& row);
    void picturePressed(int picture);
    void letterPressed(int letter);
    void finishName();
    void showMessage(const std::string& text);
    void reopen(const std::string& message);

    Step m_step = Step::List;
    int m_place = 0;      // the child worked on; 0 while a new one is being made
    int m_newPicture = 0; // the new child's picture, chosen before her name
    std::string m_typed;
    bool m_leaving = false;
};
