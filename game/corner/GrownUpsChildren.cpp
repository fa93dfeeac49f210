#include "game/corner/GrownUpsChildren.hpp"

#include "engine/host/Profiles.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/Numbered.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/corner/CornerLook.hpp"
#include "game/corner/GrownUpsCorner.hpp"
#include "game/corner/SettingsTransfer.hpp"

using namespace vk;

namespace {
constexpr float kTopRow = 850;
constexpr float kRowStep = 88;
constexpr float kRowPictureScale = 0.38f;
constexpr float kChoiceScale = 0.7f;
constexpr int kLetterColumns = 7;

// A layer of its own for the keys: while it shows, they reach only what is on it.
class Overlay : public Layer {
public:
    bool isFocusScope() const override { return true; }
};

std::string placeText(int place) {
    return "Child " + std::to_string(place);
}
} // namespace

std::unique_ptr<Scene> GrownUpsChildren::createScene() {
    return sceneOf<GrownUpsChildren>();
}

std::string GrownUpsChildren::callName(const Children::Child& child) {
    return child.name.empty() ? placeText(child.place) : child.name;
}

Label* GrownUpsChildren::addWords(Node& parent, const std::string& name, Vec2 at, float size,
                                  Size box) {
    Label::Style style;
    style.font = "arial.ttf";
    style.size = size;
    style.color = kCornerInk;
    style.dimensions = box;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Center;
    Label* label = parent.addChild(std::make_unique<Label>("", style), 1);
    label->setName(name);
    label->setAnchor({0, 0.5f});
    label->setPosition(designPoint(at.x, at.y));
    label->setScale(layoutFx(), layoutFy() * Scale_XY);
    return label;
}

Sprite* GrownUpsChildren::addTextButton(Node& parent, const std::string& name,
                                        const std::string& text, Vec2 at,
                                        const std::string& picture, float widthScale,
                                        float fontSize) {
    Sprite* button = addPicture(parent, picture, designPoint(at.x, at.y), layoutFx() * widthScale,
                                layoutFy() * Scale_XY, 1);
    button->setName(name);
    button->setFocusRole(FocusRole::Press);
    Label::Style style;
    style.font = "Font.ttf";
    style.size = fontSize;
    style.outlineWidth = 2;
    style.outlineColor = kCornerInk;
    style.dimensions = {button->contentSize().width - 16, button->contentSize().height - 8};
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Center;
    Label* label = button->addChild(std::make_unique<Label>(text, style));
    label->setPosition({button->contentSize().width / 2, button->contentSize().height / 2});
    // The words keep their shape on a plate drawn narrower.
    label->setScale(1.0f / widthScale, 1.0f);
    return button;
}

Node* GrownUpsChildren::addOverlay(const std::string& name) {
    Node* layer = addChild(std::make_unique<Overlay>(), 10);
    layer->setName(name);
    Sprite* shade = addPicture(*layer, "BlackBG.png", windowCentre(), layoutFx(), layoutFy());
    shade->setOpacity(235);
    addPicture(*layer, "GC_Sheet.png", designPoint(384, 500), layoutFx(), layoutFy());
    layer->setVisible(false);
    return layer;
}

bool GrownUpsChildren::init() {
    const float fx = layoutFx(), fy = layoutFy();
    addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    addPicture(*this, "GC_Sheet.png", designPoint(384, 500), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY, 1);
    backButton->setFocusRole(FocusRole::Press);
    addCornerTitle(*this, "Children", 1);

    buildRows();
    buildMoving();
    message = addWords(*this, "message", {50, 62}, 22, {668, 56});
    message->setTextColor({200, 30, 60});
    buildPictures();
    buildLetters();
    buildRemoveQuestion();
    installTouchAndLock();
    return true;
}

void GrownUpsChildren::buildRows() {
    const float fx = layoutFx(), fy = layoutFy();
    const std::vector<Children::Child> children = Children::list();
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Children::Child& c = children[i];
        const float y = kTopRow - kRowStep * float(i);
        Row row;
        row.place = c.place;
        const std::string id = std::to_string(c.place);
        row.picture =
            addPicture(*this, numbered("CH_Picture_%d.png", c.picture), designPoint(92, y),
                       fx * kRowPictureScale, fy * kRowPictureScale, 1);
        row.picture->setName("child_" + id);
        row.picture->setTag(c.place);
        row.picture->setFocusRole(FocusRole::Press);
        row.picture->setFocusVoice(numbered("CH_Voice_%d.mp3", c.picture));
        row.label = addWords(*this, "child_name_" + id, {145, y}, 22, {215, 80});
        row.label->setText(callName(c) +
                           (c.place == Children::current() ? "\n(shown, plays now)" : ""));
        row.rename =
            addTextButton(*this, "rename_" + id, "Name", {420, y}, "GC_Small_Btn.png", 0.72f, 22);
        row.changePicture = addTextButton(*this, "picture_" + id, "Picture", {540, y},
                                          "GC_Small_Btn.png", 0.72f, 22);
        if (children.size() > 1)
            row.remove = addTextButton(*this, "remove_" + id, "Remove", {660, y},
                                       "GC_Small_Btn.png", 0.72f, 22);
        rows.push_back(row);
    }
    if (children.size() < std::size_t(Children::kMost)) {
        const float y = kTopRow - kRowStep * float(children.size()) - 10;
        addButton = addTextButton(*this, "add_child", "Add a child", {384, y}, "GC_Button.png");
    }
}

void GrownUpsChildren::buildMoving() {
    const SettingsTransfer transfer = SettingsTransfer::offered();
    const bool toFile = transfer.canSaveChild || !transfer.filePath.empty();
    if (!toFile && !transfer.canLoadChild) return;
    std::string who = placeText(Children::current());
    for (const Children::Child& c : Children::list())
        if (c.place == Children::current()) who = callName(c);
    movingWords = addWords(*this, "moving_child", {50, 230}, 20, {668, 70});
    movingWords->setText(
        transfer.canLoadChild
            ? "To move one child: save that child to a file on one device and add the child from "
              "the file on the other. All children move with the corner's save and load."
            : "To move one child: save that child to a file and start the game on the other "
              "computer with --import-child FILE. All children move with the settings file.");
    if (toFile)
        saveChildButton = addTextButton(*this, "save_child", "Save " + who + " to a file",
                                        {214, 160}, "GC_Button.png", 1.0f, 22);
    if (transfer.canLoadChild && Children::list().size() < std::size_t(Children::kMost))
        loadChildButton = addTextButton(*this, "load_child", "Add a child from a file", {554, 160},
                                        "GC_Button.png", 1.0f, 22);
}

void GrownUpsChildren::saveChild() {
    const SettingsTransfer transfer = SettingsTransfer::offered();
    if (transfer.canSaveChild) {
        SettingsTransfer::saveChild();
        return;
    }
    // Beside the settings file, as a settings file of that child alone, replaced whole.
    const std::string path = transfer.filePath + ".child-" + std::to_string(Children::current());
    const std::optional<std::string> failure = vk::Profiles::writeFile(
        path, Children::fileOf(Stage::current()->settings(), Children::current()));
    if (!failure)
        showMessage("This device cannot save to a file.");
    else if (failure->empty())
        showMessage("Saved as " + path + ".");
    else
        showMessage("Could not save " + path + ": " + *failure);
}

void GrownUpsChildren::buildPictures() {
    picturesLayer = addOverlay("choose_picture");
    Label* heading = addWords(*picturesLayer, "choose_heading", {60, 880}, 30, {648, 60});
    heading->setText("Choose a picture the child will know as theirs");
    for (int p = 1; p <= Children::kPictures; ++p) {
        const int column = (p - 1) % 4, row = (p - 1) / 4;
        Sprite* choice = addPicture(*picturesLayer, numbered("CH_Picture_%d.png", p),
                                    designPoint(156 + 152 * float(column), 720 - 170 * float(row)),
                                    layoutFx() * kChoiceScale, layoutFy() * kChoiceScale, 1);
        choice->setName("choice_" + std::to_string(p));
        choice->setTag(p);
        choice->setFocusRole(FocusRole::Press);
        choice->setFocusVoice(numbered("CH_Voice_%d.mp3", p));
        choices[std::size_t(p)] = choice;
    }
    picturesCancel =
        addTextButton(*picturesLayer, "choose_cancel", "Cancel", {384, 200}, "GC_Button.png");
}

void GrownUpsChildren::buildLetters() {
    nameLayer = addOverlay("type_name");
    Label* heading = addWords(*nameLayer, "name_heading", {60, 880}, 30, {648, 60});
    heading->setText("The child's name (only grown-ups see it)");
    nameShown = addWords(*nameLayer, "name_typed", {90, 790}, 40, {600, 70});
    for (int k = 0; k < kLetters; ++k) {
        const int column = k % kLetterColumns, row = k / kLetterColumns;
        const std::string letter(1, char('A' + k));
        letters[std::size_t(k)] = addTextButton(*nameLayer, "letter_" + letter, letter,
                                                {114 + 90 * float(column), 680 - 90 * float(row)},
                                                "GC_Small_Btn.png", 0.5f, 30);
    }
    nameSpace = addTextButton(*nameLayer, "name_space", "Space", {214, 300}, "GC_Button.png");
    nameDelete =
        addTextButton(*nameLayer, "name_delete", "Delete a letter", {554, 300}, "GC_Button.png");
    nameCancel = addTextButton(*nameLayer, "name_cancel", "Cancel", {214, 200}, "GC_Button.png");
    nameDone = addTextButton(*nameLayer, "name_done", "Done", {554, 200}, "GC_Button.png");
}

void GrownUpsChildren::buildRemoveQuestion() {
    removeLayer = addOverlay("confirm_remove");
    removeQuestion = addCornerBoard(*removeLayer, "", 560, 28);
    // No comes first, so it is what the keys reach first.
    removeNo = addTextButton(*removeLayer, "remove_no", "No", {214, 400}, "GC_Button.png");
    removeYes =
        addTextButton(*removeLayer, "remove_yes", "Yes, remove", {554, 400}, "GC_Button.png");
}

void GrownUpsChildren::show(Step step) {
    m_step = step;
    picturesLayer->setVisible(step == Step::ChoosePicture);
    nameLayer->setVisible(step == Step::TypeName);
    removeLayer->setVisible(step == Step::ConfirmRemove);
    if (step == Step::ChoosePicture) {
        // Another child's picture cannot be chosen: it shows faint.
        const std::vector<Children::Child> children = Children::list();
        for (int p = 1; p <= Children::kPictures; ++p) {
            bool taken = false;
            for (const Children::Child& c : children)
                taken = taken || (c.picture == p && c.place != m_place);
            choices[std::size_t(p)]->setOpacity(taken ? 70 : 255);
            choices[std::size_t(p)]->setFocusRole(taken ? FocusRole::None : FocusRole::Press);
        }
    }
    if (step == Step::TypeName) {
        nameShown->setText(m_typed + "_");
        // A new child may go without a name; a rename may be left as it was.
        if (auto* words = vk::kindCast<Label>(nameCancel->children().front().get()))
            words->setText(m_place == 0 ? "No name" : "Cancel");
    }
    holdInput(0.3f);
}

void GrownUpsChildren::showMessage(const std::string& text) {
    message->setText(text);
}

void GrownUpsChildren::reopen(const std::string& text) {
    // The rows are built again from the store: a new screen, without a transition.
    m_leaving = true;
    Touch_Disable();
    auto scene = createScene();
    for (const auto& child : scene->children())
        if (auto* screen = vk::kindCast<GrownUpsChildren>(child.get())) screen->showMessage(text);
    Stage::current()->replaceScene(std::move(scene));
}

void GrownUpsChildren::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack || m_leaving) return;
    if (m_step != Step::List) {
        show(Step::List); // back answers every question with no
        return;
    }
    m_leaving = true;
    Touch_Disable();
    Stage::current()->replaceScene(GrownUpsCorner::createScene(), TransitionKind::Fade, 0.5f);
}

bool GrownUpsChildren::onTouchesBegan(const Touch& touch) {
    storeTouch(touch);
    return true;
}

void GrownUpsChildren::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    if (m_leaving) return;
    switch (m_step) {
    case Step::ChoosePicture:
        if (touched(*picturesCancel)) {
            playEffect(SharedSound::Tap20);
            show(Step::List);
            return;
        }
        for (int p = 1; p <= Children::kPictures; ++p)
            if (choices[std::size_t(p)]->focusRole() == FocusRole::Press &&
                touched(*choices[std::size_t(p)])) {
                picturePressed(p);
                return;
            }
        return;
    case Step::TypeName:
        for (int k = 0; k < kLetters; ++k)
            if (touched(*letters[std::size_t(k)])) {
                letterPressed(k);
                return;
            }
        if (touched(*nameSpace)) {
            playEffect(SharedSound::Tap20);
            if (!m_typed.empty() && m_typed.back() != ' ' &&
                m_typed.size() < Children::kLongestName)
                m_typed += ' ';
            nameShown->setText(m_typed + "_");
        } else if (touched(*nameDelete)) {
            playEffect(SharedSound::Tap20);
            if (!m_typed.empty()) m_typed.pop_back();
            nameShown->setText(m_typed + "_");
        } else if (touched(*nameCancel)) {
            playEffect(SharedSound::Tap20);
            // A new child is still made, without a name; a rename changes nothing.
            if (m_place == 0) {
                m_typed.clear();
                finishName();
            } else {
                show(Step::List);
            }
        } else if (touched(*nameDone)) {
            playEffect(SharedSound::Tap20);
            finishName();
        }
        return;
    case Step::ConfirmRemove:
        if (touched(*removeNo)) {
            playEffect(SharedSound::Tap20);
            show(Step::List);
        } else if (touched(*removeYes)) {
            playEffect(SharedSound::Tap20);
            std::string who;
            for (const Children::Child& c : Children::list())
                if (c.place == m_place) who = callName(c);
            if (Children::remove(Stage::current()->settings(), m_place))
                reopen(who + " is removed; that child's progress is gone.");
            else
                show(Step::List);
        }
        return;
    case Step::List:
        break;
    }
    if (touched(*backButton)) {
        playEffect(SharedSound::Tap20);
        m_leaving = true;
        leaveThrough(*backButton, Screen::Corner, TransitionKind::None);
        return;
    }
    if (saveChildButton && touched(*saveChildButton)) {
        playEffect(SharedSound::Tap20);
        holdInput(0.5f);
        saveChild();
        return;
    }
    if (loadChildButton && touched(*loadChildButton)) {
        playEffect(SharedSound::Tap20);
        holdInput(0.5f);
        SettingsTransfer::loadChild();
        return;
    }
    if (addButton && touched(*addButton)) {
        playEffect(SharedSound::Tap20);
        m_place = 0;
        m_typed.clear();
        show(Step::ChoosePicture);
        return;
    }
    for (const Row& row : rows) {
        if (touched(*row.picture)) {
            rowPressed(row);
            return;
        }
        if (touched(*row.rename)) {
            playEffect(SharedSound::Tap20);
            m_place = row.place;
            m_typed.clear();
            for (const Children::Child& c : Children::list())
                if (c.place == row.place) m_typed = c.name;
            show(Step::TypeName);
            return;
        }
        if (touched(*row.changePicture)) {
            playEffect(SharedSound::Tap20);
            m_place = row.place;
            show(Step::ChoosePicture);
            return;
        }
        if (row.remove && touched(*row.remove)) {
            playEffect(SharedSound::Tap20);
            m_place = row.place;
            std::string who = placeText(row.place);
            for (const Children::Child& c : Children::list())
                if (c.place == row.place) who = callName(c);
            removeQuestion->setText("Remove " + who +
                                    "? Everything this child has done is gone for good; it "
                                    "cannot be brought back.");
            show(Step::ConfirmRemove);
            return;
        }
    }
}

void GrownUpsChildren::rowPressed(const Row& row) {
    // The corner shows this child's progress and options, and she plays next.
    for (const Children::Child& c : Children::list())
        if (c.place == row.place) playEffect(numbered("CH_Voice_%d.mp3", c.picture));
    if (!Children::pickAndApply(row.place)) return;
    m_leaving = true;
    leaveThrough(*row.picture, Screen::Corner, TransitionKind::None);
}

void GrownUpsChildren::picturePressed(int picture) {
    playEffect(numbered("CH_Voice_%d.mp3", picture));
    if (m_place == 0) {
        // A new child: her name comes next.
        m_newPicture = picture;
        m_typed.clear();
        show(Step::TypeName);
        return;
    }
    if (Children::setPicture(Stage::current()->settings(), m_place, picture))
        reopen("The picture is changed.");
    else
        show(Step::List);
}

void GrownUpsChildren::letterPressed(int letter) {
    playEffect(SharedSound::Tap20);
    if (m_typed.size() >= Children::kLongestName) return;
    // A name starts with a capital, as do its later words; the rest is small.
    const bool capital = m_typed.empty() || m_typed.back() == ' ';
    m_typed += char((capital ? 'A' : 'a') + letter);
    nameShown->setText(m_typed + "_");
}

void GrownUpsChildren::finishName() {
    SettingsStore& store = Stage::current()->settings();
    if (m_place == 0) {
        const int place = Children::add(store, m_newPicture, m_typed);
        reopen(place != 0 ? "A new child is added." : "No child could be added.");
        return;
    }
    Children::rename(store, m_place, m_typed);
    reopen(m_typed.empty() ? "The name is taken away." : "The name is changed.");
}
