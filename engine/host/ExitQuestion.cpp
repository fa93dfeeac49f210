/*
 * Lays a question with a stay and a leave button over the running scene, where leaving takes a
 * hold of kHoldSeconds. ask() builds the layer, or closes it when it is already open. Touches
 * reach the buttons directly, while press() and lift() turn a key into a made-up touch on the
 * leave button, so both ways of holding end in holdLeave(). The scene owns the layer and all its
 * children; the members here only point at them, so ask(), press() and close() begin with
 * isOpen(), which clears those pointers once the layer has gone.
 */
#include "engine/host/ExitQuestion.hpp"

#include "engine/action/Action.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/scene/Label.hpp"
#include "engine/scene/Sprite.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/ui/Button.hpp"

#include <algorithm>
#include <limits>

namespace vk {
namespace {
// Above every screen and its overlays; below the keys' ring, which shows on its buttons.
constexpr int kQuestionZ = std::numeric_limits<int>::max() - 16;

class QuestionLayer : public Layer {
public:
    bool isFocusScope() const override { return true; }
};

Vec2 centreOf(const Node& n) {
    const Size s = n.contentSize();
    const Rect box = n.nodeToWorld().applyToRect({0, 0, s.width, s.height});
    return {box.x + box.w / 2, box.y + box.h / 2};
}

// Scales a picture to `w` by `h` design points (0: keep its shape from the other side).
void fit(Node& n, float w, float h, float squash) {
    const Size s = n.contentSize();
    if (s.width <= 0 || s.height <= 0) return;
    // A side given as 0 borrows the other side's factor: a 200 by 100 picture fitted to w 0, h 50
    // gets 0.5 on both axes before the squash.
    const float sx = w > 0 ? w / s.width : h / s.height;
    const float sy = h > 0 ? h / s.height : w / s.width;
    n.setScale(sx, sy * squash);
}
} // namespace

bool ExitQuestion::shows(const Stage& stage) const {
    if (!m_layer) return false;
    const Scene* scene = stage.runningScene();
    const bool there = scene && std::any_of(scene->children().begin(), scene->children().end(),
                                            [this](const auto& c) { return c.get() == m_layer; });
    // The order matters: until the search finds m_layer among the scene's children it may point at
    // a destroyed layer, so it is compared there and not followed.
    return there && !m_layer->isDetached();
}

bool ExitQuestion::isOpen(const Stage& stage) {
    if (!m_layer) return false;
    if (!shows(stage)) {
        // The screen beneath went, and the question with it.
        m_layer = nullptr;
        m_stay = m_leave = nullptr;
        m_fill = nullptr;
        m_hint = nullptr;
        // Left set, this would make press() on the next question's leave button return without
        // starting a hold.
        m_keyHolds = false;
    }
    return m_layer != nullptr;
}

void ExitQuestion::ask(Stage& stage, const ExitQuestionLook& look, std::function<void()> leave) {
    if (isOpen(stage)) {
        close(stage);
        return;
    }
    Scene* scene = stage.runningScene();
    if (!scene) return;
    m_onLeave = std::move(leave);
    const Size win = stage.winSize();
    const float fx = win.width / 768.0f, fy = win.height / 1024.0f;
    // The canvas is stretched over the frame: pictures are squashed back to their own shape.
    const Size frame = stage.frameSize();
    // A 768 by 1024 canvas in a 1024 by 1024 frame is drawn 1.33 times wider but no taller, so
    // heights are multiplied by 1.33 to match.
    const float squash =
        frame.width > 0 && frame.height > 0
            ? std::clamp((frame.width / win.width) / (frame.height / win.height), 0.3f, 3.0f)
            : 1.0f;
    auto at = [&](float x, float y) { return Vec2{x * fx, y * fy}; };

    auto layer = std::make_unique<QuestionLayer>();
    layer->setName("ExitQuestion");
    auto swallow = std::make_shared<TouchListener>();
    swallow->swallow = true;
    swallow->onBegan = [](const Touch&) { return true; }; // nothing beneath hears a touch
    layer->setTouchListener(std::move(swallow));
    m_layer = scene->addChild(std::move(layer), kQuestionZ);

    Sprite* shade = m_layer->addChild(Sprite::create(look.shade));
    shade->setPosition(at(384, 512));
    fit(*shade, 768 * fx, 1024 * fy, 1.0f);
    shade->setOpacity(220);
    // The board covers the screen but for a margin, whatever the screen's shape; its picture
    // lets a little through, so it is laid twice.
    for (int i = 0; i < 2; ++i) {
        Sprite* sheet = m_layer->addChild(Sprite::create(look.sheet));
        sheet->setPosition(at(384, 512));
        fit(*sheet, 720 * fx, 960 * fy, 1.0f);
    }

    Label::Style words;
    words.font = look.font;
    words.hAlign = HAlign::Center;
    words.vAlign = VAlign::Center;
    words.color = look.ink;
    words.size = 58;
    Label* question = m_layer->addChild(std::make_unique<Label>(look.question, words));
    question->setPosition(at(384, 512 + 300 * squash));
    question->setScale(fx, fx * squash);

    words.color = {255, 255, 255};
    words.outlineWidth = 4;
    words.outlineColor = look.ink;
    struct Row {
        Button** button;
        const std::string& picture;
        const std::string& face;
        const std::string& text;
        float y;
        const char* name;
    };
    // The rows hold references into `look` and the addresses of m_stay and m_leave, so they must
    // not outlive this call.
    const Row rows[] = {
        {&m_stay, look.stayButton, look.stayPicture, look.stayWords, 512 + 95 * squash, "stay"},
        {&m_leave, look.leaveButton, look.leavePicture, look.leaveWords, 512 - 190 * squash,
         "leave"},
    };
    for (const Row& row : rows) {
        Button* button = m_layer->addChild(Button::create(row.picture, row.picture));
        button->setName(row.name);
        button->setPosition(at(384, row.y));
        // Both sides use fx, so that one factor sizes the picture and the squash alone corrects
        // the frame's stretch.
        fit(*button, 560 * fx, 200 * fx, squash);
        Sprite* face = m_layer->addChild(Sprite::create(row.face), 1);
        face->setPosition(at(200, row.y));
        fit(*face, 0, 165 * fx, squash);
        words.size = 64;
        Label* label = m_layer->addChild(std::make_unique<Label>(row.text, words), 1);
        // The leave text sits 30 points higher to make room for the hint and the fill bar below
        // it.
        label->setPosition(at(430, row.y + (row.button == &m_leave ? 30 * squash : 0)));
        label->setScale(fx, fx * squash);
        *row.button = button;
    }
    words.size = 30;
    words.outlineWidth = 3;
    m_hint = m_layer->addChild(std::make_unique<Label>(look.holdWords, words), 1);
    m_hint->setPosition(at(430, 512 - 222 * squash));
    m_hint->setScale(fx, fx * squash);

    // The hold fills the leave button from the left.
    m_fill = m_layer->addChild(Sprite::create(look.holdFill), 2);
    m_fill->setAnchor({0, 0.5f});
    m_fill->setPosition(at(150, 512 - 250 * squash));
    fit(*m_fill, 470 * fx, 22 * fx, squash);
    // The full width has to be saved before the bar is emptied, because holdLeave() grows it back
    // to this scale.
    m_fillScaleX = m_fill->scaleX();
    m_fill->setScaleX(0);

    m_stay->addTouchEventListener([this, &stage](Button&, TouchEventType type) {
        if (type == TouchEventType::Ended) close(stage);
    });
    m_leave->addTouchEventListener([this](Button&, TouchEventType type) {
        if (type == TouchEventType::Began) holdLeave(true);
        // A canceled touch counts as letting go; otherwise the bar would fill to its end with
        // nobody holding.
        if (type == TouchEventType::Ended || type == TouchEventType::Canceled) holdLeave(false);
    });
    // Starting on the stay button means a key pressed straight away closes the question instead of
    // beginning to leave.
    stage.focus().moveFocusTo(*m_stay);
}

void ExitQuestion::holdLeave(bool on) {
    if (!m_fill) return;
    // The bar's action is also the timer: m_onLeave is the last step of its sequence, so stopping
    // it halfway cancels the leaving, and the next hold starts from empty.
    m_fill->stopAllActions();
    m_fill->setScaleX(0);
    if (!on) return;
    m_fill->runAction(
        act::sequence(act::scaleTo(kHoldSeconds, m_fillScaleX, m_fill->scaleY()), act::call([this] {
                          if (m_onLeave) m_onLeave();
                      })));
}

void ExitQuestion::close(Stage& stage) {
    if (!isOpen(stage)) return;
    // A key still held gets its Ended touch first, while the leave button is there to receive it.
    if (m_keyHolds) lift(stage);
    m_layer->removeFromParent();
    m_layer = nullptr;
    m_stay = m_leave = nullptr;
    m_fill = nullptr;
    m_hint = nullptr;
}

void ExitQuestion::press(Stage& stage) {
    if (!isOpen(stage)) return;
    // Any focus other than the leave button, including none, closes the question.
    if (stage.focus().focused() != m_leave) {
        close(stage);
        return;
    }
    // A key that repeats while down must not send a second Began, which would restart the hold.
    if (m_keyHolds) return;
    Scene* scene = stage.runningScene();
    Touch t;
    t.id = kHoldFinger;
    t.location = t.previous = t.start = centreOf(*m_leave);
    m_keyHolds = true;
    stage.events().dispatchTouch(*scene, TouchPhase::Began, t);
}

void ExitQuestion::lift(Stage& stage) {
    if (!m_keyHolds) return;
    // Cleared before the checks below, so the key counts as released even when there is no button
    // left to tell.
    m_keyHolds = false;
    Scene* scene = stage.runningScene();
    if (!scene || !m_leave) return;
    Touch t;
    // The same finger id as in press(), so that this ends the touch begun there.
    t.id = kHoldFinger;
    t.location = t.previous = t.start = centreOf(*m_leave);
    stage.events().dispatchTouch(*scene, TouchPhase::Ended, t);
}

} // namespace vk
