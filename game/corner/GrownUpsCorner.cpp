/*
 * Builds the corner's screen out of labels and picture buttons, fills its figures from the
 * settings store and turns released touches and the back key into actions. init lays everything
 * out once and then calls refresh, which turns the stored numbers into sentences through the
 * static line functions and runs again after the alphabet is reset. The reset question and the
 * voices' page are layers over the same screen, and whether they are visible decides where a touch
 * or the back key goes. A flag shared by the ways out lets only the first of them change the
 * scene.
 */
#include "game/corner/GrownUpsCorner.hpp"
#include "game/app/Children.hpp"

#include "engine/core/PlatformBridge.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/FileStore.hpp"
#include "game/app/Globals.hpp"
#include "game/app/Layout.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/corner/CalendarText.hpp"
#include "game/corner/CornerLook.hpp"
#include "game/corner/GrownUpsChildren.hpp"
#include "game/corner/SettingsTransfer.hpp"
#include "game/tables/AlphabetLevels.hpp"
#include "game/tables/CardSets.hpp"

#include <utility>

using namespace vk;

namespace {
constexpr Color3 kInk = kCornerInk;
constexpr float kLeft = 50;
// Design units: 50 + 668 = 718, which leaves the same margin of 50 at the right of a canvas 768
// wide.
constexpr float kRowWidth = 668;

// Indexed by the category number itself, which counts from 1; slot 0 only fills the gap.
constexpr std::array<const char*, ActivityProgress::kCategories + 1> kCategoryNames = {
    "", "Face", "Leg & Foot", "Arm & Hand", "Body", "Fingers"};

// The caller gives both whole phrases because the plural is not always at the end: 1 gives "1 deck
// seen to the end", 3 gives "3 decks seen to the end". Zero takes the plural.
std::string times(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}
} // namespace

std::unique_ptr<Scene> GrownUpsCorner::createScene() {
    return sceneOf<GrownUpsCorner>();
}

// Two figures make four cases. Neither set gives "not played yet"; a time without a finish gives
// "not finished yet, last played ..."; a finish without a time ends in "at an unknown time"; both
// give the count and the date.
std::string GrownUpsCorner::activityLine(const ActivityProgress& progress, int activity) {
    const ActivityProgress::Figures f = progress.figures(activity);
    const ScreenEntry* row = ScreenTable::forActivity(activity);
    // Either the table's row or its name may be null, and a std::string must not be made from a
    // null pointer, so the line then starts with just the colon.
    std::string line = std::string(row && row->cornerName ? row->cornerName : "") + ": ";
    if (f.finished == 0 && f.lastPlayed == 0) return line + "not played yet";
    if (f.finished == 0) {
        line += activity == 3 ? "no word finished yet" : "not finished yet";
    } else {
        switch (activity) {
        case 1:
            line += times(f.finished, "deck seen to the end", "decks seen to the end");
            break;
        case 2:
            line += times(f.finished, "time seen to the end", "times seen to the end");
            break;
        case 3:
            line += times(f.finished, "word finished", "words finished");
            break;
        default:
            line += times(f.finished, "game finished", "games finished");
            break;
        }
    }
    line += ", last played ";
    // A zero time can get here only with a finish counted, since the case of both being zero has
    // already returned.
    line += f.lastPlayed != 0 ? calendarText(f.lastPlayed) : "at an unknown time";
    return line;
}

// Categories never opened are listed too, so the line keeps its shape: "Flash-card decks opened:
// Face 2, Leg & Foot 0, ...".
std::string GrownUpsCorner::categoriesLine(const ActivityProgress& progress) {
    std::string line = "Flash-card decks opened:";
    for (int c = 1; c <= ActivityProgress::kCategories; ++c) {
        line += c == 1 ? " " : ", ";
        line += std::string(kCategoryNames[c]) + " " + std::to_string(progress.categoryOpens(c));
    }
    return line;
}

std::string GrownUpsCorner::alphabetLevelLine(int stored) {
    // The board starts over at A for a level outside 1 to 26, so that is what it shows next.
    const int level = stored >= 1 && stored <= Alphabet::kLevels ? stored : 1;
    // Levels count from 1 and the word table from 0. A stored 0 becomes level 1 and reads entry 0;
    // a stored 5 reads entry 4. The range check above must come first, or a bad stored value would
    // index outside the table.
    return "Alphabet: next word " + std::to_string(level) + " of " +
           std::to_string(Alphabet::kLevels) + ", \"" + std::string(_partsName[level - 1]) + "\"";
}

// Makes an empty label owned by the parent; the pointer returned is only for setting its text
// later and lives no longer than the parent does.
Label* GrownUpsCorner::addLineTo(Node& parent, const std::string& name, Vec2 at, float size,
                                 Size box) {
    Label::Style style;
    style.font = "arial.ttf";
    style.size = size;
    style.color = kInk;
    style.dimensions = box;
    style.hAlign = HAlign::Left;
    style.vAlign = VAlign::Center;
    Label* label = parent.addChild(std::make_unique<Label>("", style), 1);
    label->setName(name);
    // Anchored at the middle of its left edge, so `at` gives where the text starts and the height
    // its box is centred on.
    label->setAnchor({0, 0.5f});
    label->setPosition(designPoint(at.x, at.y));
    label->setScale(layoutFx(), layoutFy() * Scale_XY);
    return label;
}

Sprite* GrownUpsCorner::addTextButton(Node& parent, const std::string& name,
                                      const std::string& text, Vec2 at,
                                      const std::string& picture) {
    return addCornerButton(parent, name, text, at, picture);
}

// The order matters: labels and buttons come first, then the question's layer, and refresh near
// the end, because it writes into labels without checking that they exist.
bool GrownUpsCorner::init() {
    const float fx = layoutFx(), fy = layoutFy();
    background = addPicture(*this, "PA1_LS_BG.png", windowCentre(), fx, fy);
    addPicture(*this, "GC_Sheet.png", designPoint(384, 500), fx, fy);
    backButton = addPicture(*this, "LS_Backbtn.png", designPoint(53, 974), fx, fy * Scale_XY, 1);
    backButton->setFocusRole(FocusRole::Press);
    backButton->setFocusOrder(FocusOrder::Back); // reached on purpose only

    title = addCornerTitle(*this, "Grown-ups' corner", 1);

    figuresHeading = addLine("heading_figures", {kLeft, 910}, 30, {kRowWidth, 44});
    figuresHeading->setText("What the child has done");
    // One slot more than there are activities, so an activity's number is its index; slot 0 stays
    // null and loops start at 1.
    activityLines.assign(ScreenTable::activityCount() + 1, nullptr);
    // Lines go down by 38 from 870: activity 1 is at 870, activity 2 at 832 and activity 7 at 642,
    // above the categories' line at 600.
    for (int a = 1; a < int(activityLines.size()); ++a)
        activityLines[a] = addLine("figures_" + std::to_string(a),
                                   {kLeft, 870 - 38.0f * float(a - 1)}, 22, {kRowWidth, 38});
    categoriesLabel = addLine("figures_categories", {kLeft, 600}, 22, {kRowWidth, 56});
    alphabetLevel = addLine("alphabet_level", {kLeft, 548}, 22, {420, 50});
    alphabetReset = addTextButton(*this, "alphabet_reset", "Start again at A", {590, 548});

    addLine("heading_options", {kLeft, 496}, 30, {kRowWidth, 44})
        ->setText("Options (kept for the next start)");
    options.build(optionLabels(*this), optionButtons(*this), 456, 42);

    addLine("heading_moving", {kLeft, 236}, 30, {kRowWidth, 44})->setText("Moving progress");
    settingsPlace = addLine("settings_place", {kLeft, 180}, 20, {kRowWidth, 90});
    // Three cases, tried in this order: a known file path is shown with no buttons; otherwise
    // saving and loading each get a button if offered; otherwise the progress cannot be moved.
    const SettingsTransfer transfer = SettingsTransfer::offered();
    if (!transfer.filePath.empty()) {
        settingsPlace->setText("The progress is kept in " + transfer.filePath +
                               ". To move it, copy that file to the other computer, or start "
                               "the game there with --import-settings FILE.");
    } else if (transfer.canSave || transfer.canLoad) {
        settingsPlace->setText("Save the progress to a file and load it on the other device.");
        // Raised by 10 to leave more room for the buttons at 125.
        settingsPlace->setPosition(designPoint(kLeft, 190));
        if (transfer.canSave)
            saveButton = addTextButton(*this, "save_progress", "Save to a file", {214, 125});
        if (transfer.canLoad)
            loadButton = addTextButton(*this, "load_progress", "Load a file", {554, 125});
    } else {
        settingsPlace->setText("The progress is kept on this device only.");
    }

    message = addLine("message", {kLeft, 62}, 22, {kRowWidth, 56});
    message->setTextColor({200, 30, 60});
    // The exchange empties the global as it reads it, so a message left for the corner is shown
    // once and not again at the next visit. The label must already exist, or showMessage would
    // drop the text.
    if (!CornerMessage.empty()) showMessage(std::exchange(CornerMessage, {}));

    // Has to run before the next step, which uses confirmLayer.
    buildConfirmation();
    // Through the gate the keys' reset asked for: the question is up from the start.
    if (std::exchange(AlphabetResetAsked, false)) confirmLayer->setVisible(true);
    // Last, so that everything above keeps its place: the way to the children's list.
    childrenButton = addTextButton(*this, "children", "Children", {672, 965}, "GC_Small_Btn.png");
    // One below the voices' page at 11, so the page covers this button.
    childrenButton->setZOrder(10);
    refresh();
    installTouchAndLock();
    return true;
}

CornerOptions::LabelMaker GrownUpsCorner::optionLabels(Node& parent) {
    // The function returned keeps `parent` by reference and `this` by pointer, so it must not be
    // called once either is gone.
    return [this, &parent](const std::string& name, float y) {
        return addLineTo(parent, name, {kLeft, y}, 22, {520, 40});
    };
}

CornerOptions::ButtonMaker GrownUpsCorner::optionButtons(Node& parent) {
    return [this, &parent](const std::string& name, float y) {
        return addTextButton(parent, name, "Change", {640, y}, "GC_Small_Btn.png");
    };
}

// Called once from init. The layer is built whole and then only shown and hidden.
void GrownUpsCorner::buildConfirmation() {
    const float fx = layoutFx(), fy = layoutFy();
    auto layer = std::make_unique<Layer>();
    confirmLayer = addChild(std::move(layer), 10);
    confirmLayer->setName("confirm_reset");
    confirmLayer->setFocusScope(true); // while it asks, the keys reach its two buttons only
    confirmLayer->setFocusOnDark(true);
    Sprite* shade = addPicture(*confirmLayer, "BlackBG.png", windowCentre(), fx, fy);
    shade->setOpacity(150);
    addCornerBoard(*confirmLayer,
                   "Start the alphabet again at A? The words finished so far stay counted.", 560,
                   32);
    confirmYes = addTextButton(*confirmLayer, "confirm_yes", "Yes, start again", {214, 400});
    confirmNo = addTextButton(*confirmLayer, "confirm_no", "No", {554, 400});
    // No is where the keys start; Yes is reached on purpose.
    confirmYes->setFocusOrder(FocusOrder::Last);
    // The layer's visibility is the only record that the question is being asked; the touch and
    // key handlers both read it.
    confirmLayer->setVisible(false);
}

void GrownUpsCorner::buildVoicePage() {
    const float fx = layoutFx(), fy = layoutFy();
    voicePage = addChild(std::make_unique<Layer>(), 11);
    voicePage->setName("voice_page");
    voicePage->setFocusScope(true); // while it shows, the keys reach its buttons only
    // A page of its own over the whole corner (the sheet lets what is under it show through).
    addPicture(*voicePage, "PA1_LS_BG.png", windowCentre(), fx, fy);
    addPicture(*voicePage, "GC_Sheet.png", designPoint(384, 500), fx, fy);
    addCornerTitle(*voicePage, "Voices and sounds", 1);
    addLineTo(*voicePage, "voice_about", {kLeft, 860}, 22, {kRowWidth, 100})
        ->setText("How loud the voices and sounds are, and whether a body part says its name "
                  "when the ring of the keys, a gamepad or switches comes to it. While scanning "
                  "it always does, unless never is chosen.");
    // The page has its own CornerOptions with just these two rows, apart from the full list on the
    // corner.
    constexpr CornerOptions::Row kRows[] = {CornerOptions::Voice, CornerOptions::Names};
    voiceOptions.build(optionLabels(*voicePage), optionButtons(*voicePage), 760, 60, kRows,
                       "page_");
    voiceDone = addTextButton(*voicePage, "voice_done", "Done", {384, 600});
    voicePage->setVisible(false);
}

// Serves both opening and closing. The first call builds the page, and its lines are read again
// each time, since the settings may have changed since it was last shown.
void GrownUpsCorner::showVoicePage(bool shown) {
    if (!voicePage) buildVoicePage();
    voiceOptions.refresh();
    voicePage->setVisible(shown);
    // A press on the page may have changed a setting that the corner's own list shows as well, so
    // that list is read again on closing.
    if (!shown) options.refresh();
    holdInput(0.3f);
}

void GrownUpsCorner::refresh() {
    options.refresh();
    // Where children share the device, the figures and options are the playing child's.
    const std::vector<Children::Child> children = Children::list();
    // With a single child the heading keeps the general words set in init.
    if (children.size() >= 2)
        for (const Children::Child& c : children)
            if (c.place == Children::current())
                figuresHeading->setText("What " + GrownUpsChildren::callName(c) + " has done");
    const ActivityProgress progress = ActivityProgress::current();
    for (int a = 1; a < int(activityLines.size()); ++a)
        activityLines[a]->setText(activityLine(progress, a));
    categoriesLabel->setText(categoriesLine(progress));
    // The key is made for the playing child by Children::key; the reset writes through the same
    // key, so both must change together.
    alphabetLevel->setText(alphabetLevelLine(
        Stage::current()->settings().getInt(Children::key(SettingsKey::PA8_Open_Level))));
}

void GrownUpsCorner::showMessage(const std::string& text) {
    // Does nothing until init has made the label.
    if (message) message->setText(text);
}

void GrownUpsCorner::askReset(bool shown) {
    confirmLayer->setVisible(shown);
    childrenButton->setVisible(!shown); // it lies above the question's shade
    holdInput(0.3f);
}

// Undoes one layer at a time, topmost first: with the voices' page open, one press closes it and
// the next leaves the corner.
void GrownUpsCorner::onKeyReleased(int keyCode) {
    if (keyCode != kKeyBack) return;
    if (voicePageShown())
        showVoicePage(false); // back closes the page, every step on it already kept
    else if (confirmLayer->isVisible())
        askReset(false); // back answers the question with no
    else
        leaveToMenu();
}

bool GrownUpsCorner::onTouchesBegan(const Touch& touch) {
    // Only notes where the finger is; the buttons act when it is lifted.
    storeTouch(touch);
    return true;
}

void GrownUpsCorner::onTouchesEnded(const Touch& touch) {
    storeTouch(touch);
    // A scene change is already under way, so a further touch must not start a second one.
    if (m_leaving) return;
    if (voicePageShown()) {
        if (touched(*voiceDone)) {
            playEffect(SharedSound::Tap20);
            showVoicePage(false);
        } else if (voiceOptions.press(touchPoint)) {
            playEffect(SharedSound::Tap20);
            holdInput(0.3f);
        }
        return; // the page covers everything else
    }
    // Tested after the page and before the corner's own buttons, with a return at the end, so a
    // touch beside Yes and No cannot reach a button underneath.
    if (confirmLayer->isVisible()) {
        if (touched(*confirmYes)) {
            playEffect(SharedSound::Tap20);
            SettingsStore& store = Stage::current()->settings();
            // Only the level is written, so the finish counts stay as they were. It is stored
            // before refresh runs, which then reads 1 back and shows the first word.
            store.setInt(Children::key(SettingsKey::PA8_Open_Level), 1);
            store.flush();
            askReset(false);
            refresh();
            showMessage("The alphabet starts again at A.");
        } else if (touched(*confirmNo)) {
            playEffect(SharedSound::Tap20);
            askReset(false);
        }
        return; // the question covers everything else
    }
    if (touched(*backButton)) {
        playEffect(SharedSound::Tap20);
        m_leaving = true;
        leaveThrough(*backButton, Screen::Menu, TransitionKind::None);
    } else if (touched(*childrenButton)) {
        playEffect(SharedSound::Tap20);
        m_leaving = true;
        leaveThrough(*childrenButton, Screen::Children, TransitionKind::None);
    } else if (touched(*alphabetReset)) {
        playEffect(SharedSound::Tap20);
        askReset(true);
    } else if (touched(*options.buttons[CornerOptions::Voice])) {
        playEffect(SharedSound::Tap20);
        // Voice is tested ahead of options.press, so its Change opens the page instead of being
        // handled as an ordinary option.
        showVoicePage(true);
    } else if (options.press(touchPoint)) {
        playEffect(SharedSound::Tap20);
        holdInput(0.3f);
    } else if (saveButton && touched(*saveButton)) {
        // The button is null where saving is not offered, hence the null test before the touch
        // test; loading below works the same way.
        playEffect(SharedSound::Tap20);
        holdInput(0.5f);
        SettingsTransfer::save();
    } else if (loadButton && touched(*loadButton)) {
        playEffect(SharedSound::Tap20);
        holdInput(0.5f);
        SettingsTransfer::load();
    }
}

// The back key's way out. It shares m_leaving with the touch handler, so pressing back twice, or
// back after a tap on a leaving button, replaces the scene once.
void GrownUpsCorner::leaveToMenu() {
    if (m_leaving) return;
    m_leaving = true;
    Touch_Disable();
    Stage::current()->replaceScene(ScreenTable::scene(Screen::Menu), TransitionKind::Fade, 0.5f);
}
