#include "engine/scene/Stage.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/input/Keys.hpp"
#include "engine/store/SettingsStore.hpp"

#include <algorithm>
#include <cassert>

namespace vk {
namespace {
Stage* g_current = nullptr;

// Keeps the stage marked busy for a scope, so removals inside callbacks wait.
struct BusyScope {
    explicit BusyScope(int& counter) : m_counter(counter) { ++m_counter; }
    ~BusyScope() { --m_counter; }
    int& m_counter;
};

// A stand-in until the platform plugs in real services: silent audio, a store in memory.
AudioState& silentAudio() {
    static AudioState audio;
    return audio;
}
MemoryStore& scratchStore() {
    static MemoryStore store;
    return store;
}

void picturesArrivedIn(Node& node) {
    node.picturesArrived();
    for (const auto& child : node.children())
        picturesArrivedIn(*child);
}

void collectPreOrder(Node& node, std::vector<Node*>& out) {
    out.push_back(&node);
    for (const auto& c : node.children())
        collectPreOrder(*c, out);
}

// The soonest change in a tree: 0 as soon as one node changes every frame.
void soonestChange(const Node& node, std::optional<double>& next) {
    if (next && *next <= 0.0) return;
    if (node.needsFrames()) {
        next = 0.0;
        return;
    }
    if (const auto mine = node.nextChange(); mine && (!next || *mine < *next)) next = *mine;
    for (const auto& c : node.children())
        soonestChange(*c, next);
}
} // namespace

const char* transitionName(TransitionKind kind) {
    switch (kind) {
    case TransitionKind::None:
        return "none";
    case TransitionKind::Fade:
        return "fade";
    case TransitionKind::TilesUpRight:
        return "tilesUpRight";
    case TransitionKind::TilesDownLeft:
        return "tilesDownLeft";
    }
    return "none";
}

Stage::Stage() {
    assert(!g_current && "one stage per process");
    g_current = this;
}

Stage::~Stage() {
    // Scenes go first, while the stage (and its dispatcher) still exist for their nodes.
    m_pending.reset();
    m_transition.reset();
    m_running.reset();
    m_graveyard.clear();
    g_current = nullptr;
}

Stage* Stage::current() {
    return g_current;
}

AudioEngine& Stage::audio() {
    return m_audio ? *m_audio : silentAudio();
}
SettingsStore& Stage::settings() {
    return m_settings ? *m_settings : scratchStore();
}

const std::string& Stage::viewTitle() const {
    static const std::string none;
    return m_viewTitle ? *m_viewTitle : none;
}

void Stage::setDesignResolution(Size design) {
    m_designSize = design;
}

Vec2 Stage::viewToCanvas(Vec2 view) const {
    const Size win = winSize();
    const float sx = m_frameSize.width > 0 ? win.width / m_frameSize.width : 1.0f;
    const float sy = m_frameSize.height > 0 ? win.height / m_frameSize.height : 1.0f;
    return {view.x * sx, (m_frameSize.height - view.y) * sy};
}

Vec2 Stage::canvasToView(Vec2 canvas) const {
    const Size win = winSize();
    const float sx = win.width > 0 ? m_frameSize.width / win.width : 1.0f;
    const float sy = win.height > 0 ? m_frameSize.height / win.height : 1.0f;
    return {canvas.x * sx, m_frameSize.height - canvas.y * sy};
}

Scene* Stage::runningScene() const {
    if (m_transition) return m_transition->incoming.get();
    return m_running.get();
}

std::optional<Stage::TransitionView> Stage::transition() const {
    if (!m_transition) return std::nullopt;
    const float p = m_transition->seconds > 0 ? m_transition->elapsed / m_transition->seconds : 1;
    return TransitionView{m_transition->kind, p > 1 ? 1 : p, m_transition->outgoing.get(),
                          m_transition->incoming.get()};
}

void Stage::runWithScene(std::unique_ptr<Scene> scene) {
    if (m_running || m_transition) {
        replaceScene(std::move(scene));
        return;
    }
    m_running = std::move(scene);
}

void Stage::replaceScene(std::unique_ptr<Scene> scene, TransitionKind kind, float seconds) {
    if (!scene) return;
    // A second replacement before the boundary wins; the first scene is never shown.
    if (m_pending) m_graveyard.push_back(std::move(m_pending->scene));
    m_pending = PendingScene{std::move(scene), kind, seconds};
}

void Stage::startScene(PendingScene pending) {
    // A transition still running ends at once: its incoming scene becomes the old one.
    if (m_transition) finishTransition();
    m_events.cancelAll();
    m_touches.clear();
    if (pending.kind == TransitionKind::None || pending.seconds <= 0.0f || !m_running) {
        if (m_running) m_graveyard.push_back(std::move(m_running));
        m_running = std::move(pending.scene);
        return;
    }
    m_events.setEnabled(false);
    m_transition = Transition{pending.kind, pending.seconds, 0.0f, std::move(m_running),
                              std::move(pending.scene)};
}

void Stage::finishTransition() {
    if (!m_transition) return;
    m_graveyard.push_back(std::move(m_transition->outgoing));
    m_running = std::move(m_transition->incoming);
    m_transition.reset();
    m_events.setEnabled(true);
}

void Stage::deferDestruction(std::unique_ptr<Node> node) {
    if (node) m_graveyard.push_back(std::move(node));
}

void Stage::applyFrameBoundary() {
    BusyScope busy(m_busy); // destructors may remove further nodes
    if (m_pending) {
        PendingScene pending = std::move(*m_pending);
        m_pending.reset();
        startScene(std::move(pending));
    }
    // Destroying a node may defer more (a destructor that removes a sibling): drain fully.
    while (!m_graveyard.empty()) {
        auto dead = std::move(m_graveyard);
        m_graveyard.clear();
        dead.clear();
    }
}

void Stage::dispatchInput() {
    BusyScope busy(m_busy);
    m_inputsArrived += m_touchQueue.size() + m_keyQueue.size() + m_wheelQueue.size();
    auto touches = std::move(m_touchQueue);
    m_touchQueue.clear();
    for (const TouchInput& in : touches) {
        Scene* root = runningScene();
        if (in.phase == TouchPhase::Began) m_focus.noteTouch();
        if (takenAsSwitch(in)) continue;
        const Vec2 p = viewToCanvas(in.viewPoint);
        Touch& t = m_touches[in.id];
        t.id = in.id;
        if (in.phase == TouchPhase::Began)
            t.start = t.previous = p;
        else
            t.previous = t.location;
        t.location = p;
        const Touch copy = t;
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled)
            m_touches.erase(in.id);
        if (root) m_events.dispatchTouch(*root, in.phase, copy);
    }
    auto keys = std::move(m_keyQueue);
    m_keyQueue.clear();
    for (int code : keys) {
        Scene* root = runningScene();
        if (!root) continue;
        if (isFocusKey(code))
            m_focus.handleKey(*root, m_events, audio(), code);
        else
            m_events.dispatchKeyReleased(*root, code);
    }
    auto wheels = std::move(m_wheelQueue);
    m_wheelQueue.clear();
    for (const WheelInput& in : wheels)
        if (Scene* root = runningScene())
            m_events.dispatchWheel(*root, {viewToCanvas(in.viewPoint), in.notches});
}

bool Stage::takenAsSwitch(const TouchInput& in) {
    const auto it = std::find(m_switchTouches.begin(), m_switchTouches.end(), in.id);
    if (it != m_switchTouches.end()) {
        // The rest of a tap that was a switch press reaches no screen.
        if (in.phase == TouchPhase::Ended || in.phase == TouchPhase::Cancelled)
            m_switchTouches.erase(it);
        return true;
    }
    if (in.phase != TouchPhase::Began || !m_focus.scanning() || !m_focus.tapsAreSwitch())
        return false;
    // While scanning, a tap anywhere is the switch: it acts on the focused item.
    m_switchTouches.push_back(in.id);
    if (Scene* root = runningScene()) m_focus.handleKey(*root, m_events, audio(), kKeyEnter);
    return true;
}

void Stage::cancelHeldTouches() {
    BusyScope busy(m_busy);
    m_events.cancelAll();
}

bool Stage::stepTree(Node& root, float dt) {
    std::vector<Node*>& nodes = m_stepOrder;
    nodes.clear();
    collectPreOrder(root, nodes);
    bool changed = false;
    // Actions first, then scheduled calls, then per-frame updates. Nodes added by a callback
    // start with the next frame; nodes removed by one are skipped.
    for (Node* n : nodes)
        if (!n->isDetached()) changed |= n->stepActions(dt);
    for (Node* n : nodes)
        if (!n->isDetached()) changed |= n->stepTimers(dt);
    for (Node* n : nodes) {
        if (n->isUpdateScheduled() && !n->isDetached()) {
            changed |= n->needsFrames();
            n->update(dt);
        }
    }
    nodes.clear();
    return changed;
}

std::optional<double> Stage::nextChange() const {
    if (!m_animating) return std::nullopt;
    if (m_transition || m_pending || !m_touchQueue.empty() || !m_keyQueue.empty()) return 0.0;
    std::optional<double> next;
    if (m_running) soonestChange(*m_running, next);
    if (const auto step = m_focus.nextStep(); step && (!next || *step < *next)) next = *step;
    return next;
}

void Stage::frame(float dt) {
    m_lastFrameChanged = false;
    if (!m_animating) return;
    bool changed = !m_touchQueue.empty() || !m_keyQueue.empty() || !m_wheelQueue.empty();
    {
        BusyScope busy(m_busy);
        m_time += dt;
        ++m_frameNumber;
        dispatchInput();
        if (Assets::arrivals() != m_arrivals) {
            // Pictures asked for before their pack came are in now: their nodes take their size.
            m_arrivals = Assets::arrivals();
            for (Node* root :
                 {m_running.get(), m_transition ? m_transition->incoming.get() : nullptr})
                if (root) picturesArrivedIn(*root);
            changed = true;
        }
        m_stepping = true;
        if (m_transition) {
            // Both scenes live during a transition: the old one fading out, the new one in.
            changed = true;
            stepTree(*m_transition->outgoing, dt);
            stepTree(*m_transition->incoming, dt);
            m_transition->elapsed += dt;
            if (m_transition->elapsed >= m_transition->seconds - 1e-5f) finishTransition();
        } else if (m_running) {
            changed |= stepTree(*m_running, dt);
        }
        m_stepping = false;
        if (Scene* root = runningScene()) {
            changed |= m_focus.advance(*root, m_events, audio(), dt);
            // The ring follows the tree: a frame that changed nothing leaves it where it is.
            if (changed || m_pending || !m_graveyard.empty() || m_focus.wantsRefresh())
                changed |= m_focus.refreshRing(*root, m_events);
        }
    }
    changed |= m_pending.has_value() || !m_graveyard.empty();
    applyFrameBoundary();
    m_lastFrameChanged = changed;
}

} // namespace vk
