#include "engine/host/Host.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/audio/DeferredAudio.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/PlatformBridge.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/StateFields.hpp"
#include "engine/host/Presenter.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/input/Keys.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"

#include <algorithm>

namespace vk {
namespace {
constexpr const char* kTag = "host";
} // namespace

// Defined here, with the destructor, because the header only forward-declares the classes its
// unique_ptr members must be able to destroy.
Host::Host() = default;

Host::~Host() {
    stop();
}

bool Host::start(HostServices services) {
    stop();
    Random::seed(services.seed.value_or(0));
    Arc4Source::seed(services.seed.value_or(0));
    Assets::setRoot(std::move(services.assetsRoot));
    Assets::setReader(std::move(services.readAsset));

    if (services.openSound) {
        auto deferred = std::make_unique<DeferredAudio>();
        m_deferredAudio = deferred.get();
        m_openSound = std::move(services.openSound);
        m_audio = std::move(deferred);
    } else {
        m_audio = services.audio ? std::move(services.audio) : std::make_unique<AudioState>();
    }
    m_settings = services.settings ? std::move(services.settings) : std::make_unique<MemoryStore>();
    m_stage = std::make_unique<Stage>();
    m_stage->setFrameSize(services.frame);
    m_stage->setAudio(m_audio.get());
    m_stage->setSettings(m_settings.get());
    // The child named at launch: the game takes her when it launches.
    if (services.child > 0) Profiles::requestAtLaunch(services.child);
    // Two switches alone (no pace) still ask for switch control.
    if (services.scanMillis >= 0 || services.twoSwitches)
        m_stage->focus().requestScan(std::max(services.scanMillis, 0), services.twoSwitches);

    vantorik_app_init();
    m_app = Application::instance();
    if (!m_app) {
        Log::error(kTag, "vantorik_app_init made no application");
        stop();
        return false;
    }
    // The game registered its state at app init: it starts from its values at process start.
    StateFields::reset();
    m_confirmExit = std::move(services.confirmExit);
    m_leave = std::move(services.leave);
    m_drawsQuestion = services.exitQuestion;
    m_asks = 0;
    if (const char* activity = m_app->exitActivityClass();
        activity && (m_confirmExit || m_drawsQuestion))
        PlatformBridge::registerStaticMethod(activity, "exitpopup", "()V",
                                             [this] { askToLeave(); });

    m_app->requestDrawingContext();
    if (services.prepareDrawing && !services.prepareDrawing(Application::contextAttributes())) {
        stop();
        return false;
    }
    m_app->onLaunch();
    m_stage->applyFrameBoundary();
    return true;
}

void Host::askToLeave() {
    ++m_asks;
    if (m_confirmExit) m_confirmExit();
    if (m_drawsQuestion && m_stage && m_app)
        m_question.ask(*m_stage, m_app->exitQuestionLook(), [this] {
            if (m_leave) m_leave();
        });
}

bool Host::toQuestion(const HostEvent& event) {
    const bool open = m_drawsQuestion && m_question.isOpen(*m_stage);
    if (!open) m_switchFingers.clear();
    if (event.kind == HostEvent::Kind::KeyLifted) {
        if (open) {
            m_stage->dispatchInput(); // what came before it first
            m_question.lift(*m_stage);
            m_policy.requestRedraw();
        }
        return true; // only the question hears keys let go
    }
    if (!open) return false;
    // The question answers what came before this event first; what it does is drawn.
    m_stage->dispatchInput();
    m_policy.requestRedraw();
    const KeyFocus& focus = m_stage->focus();
    switch (event.kind) {
    case HostEvent::Kind::Touch: {
        // While scanning a tap is the switch: down starts a hold on leave, up ends it.
        const auto it = std::find(m_switchFingers.begin(), m_switchFingers.end(), event.touch.id);
        if (it != m_switchFingers.end()) {
            if (event.touch.phase == TouchPhase::Ended ||
                event.touch.phase == TouchPhase::Cancelled) {
                m_switchFingers.erase(it);
                m_question.lift(*m_stage);
            }
            return true;
        }
        if (event.touch.phase != TouchPhase::Began || !focus.scanning()) return false;
        m_switchFingers.push_back(event.touch.id);
        m_question.press(*m_stage);
        return true;
    }
    case HostEvent::Kind::KeyPressed:
        if (event.key == kKeyEnter || (event.key == kKeySpace && !focus.twoSwitches())) {
            m_question.press(*m_stage);
            return true;
        }
        if (event.key != kKeyEscape && event.key != kKeyBackspace) return false;
        [[fallthrough]];
    case HostEvent::Kind::KeyReleased: {
        // The back key keeps the game: the screen beneath asks again, which closes the
        // question; where it does not (its keys are off), the question closes all the same.
        const int asks = m_asks;
        apply(event, false);
        m_stage->dispatchInput();
        if (m_asks == asks) m_question.close(*m_stage);
        return true;
    }
    case HostEvent::Kind::Wheel:
        return true; // nothing scrolls beneath the question
    case HostEvent::Kind::EnterBackground:
        m_question.lift(*m_stage);
        m_switchFingers.clear();
        return false;
    default:
        return false;
    }
}

void Host::apply(const HostEvent& event, bool now) {
    switch (event.kind) {
    case HostEvent::Kind::KeyLifted:
        return;
    case HostEvent::Kind::Touch:
        m_stage->queueTouch(event.touch);
        break;
    case HostEvent::Kind::KeyReleased:
        m_stage->queueKeyReleased(event.key);
        break;
    case HostEvent::Kind::KeyPressed:
        m_stage->queueKey(event.key);
        break;
    case HostEvent::Kind::Wheel:
        m_stage->queueWheel(event.wheel);
        break;
    case HostEvent::Kind::EnterBackground:
        // Nothing stays held while the game is away: what came first is heard, then every
        // finger still down is let go before the game pauses.
        m_stage->dispatchInput();
        m_stage->cancelHeldTouches();
        m_app->onEnterBackground();
        return;
    case HostEvent::Kind::EnterForeground:
        m_app->onEnterForeground();
        return;
    }
    if (now) m_stage->dispatchInput();
}

FrameResult Host::frame(double dt, std::span<const HostEvent> events) {
    if (!running()) return {};
    for (const HostEvent& e : events)
        if (!toQuestion(e)) apply(e, false);
    m_stage->frame(float(dt > 0 ? std::min(dt, kMaxStep) : 0.0));
    if (!m_presenter || !running()) return {};
    const FrameResult result = m_policy.run(*m_stage, *m_presenter);
    afterPicture();
    return result;
}

void Host::setPresenter(Presenter* presenter) {
    m_presenter = presenter;
}

void Host::presentNow() {
    if (!running() || !m_presenter) return;
    m_policy.presentNow(*m_stage, *m_presenter);
    afterPicture();
}

void Host::afterPicture() {
    // takeFirstShown is asked first, so the flag is used up even when no sound is waiting.
    if (!m_policy.takeFirstShown() || !m_deferredAudio) return;
    // The first picture is on screen: now the sound device may take its time to open.
    std::unique_ptr<AudioEngine> device = m_openSound ? m_openSound() : nullptr;
    m_deferredAudio->attach(std::move(device));
    // Only the observing pointer goes: m_audio still owns the DeferredAudio, so the pointer given
    // to the stage stays valid.
    m_deferredAudio = nullptr;
    m_openSound = nullptr;
}

void Host::deliver(std::span<const HostEvent> events) {
    if (!running()) return;
    for (const HostEvent& e : events)
        if (!toQuestion(e)) apply(e, true);
}

void Host::stop() {
    if (!m_stage && !m_audio && !m_settings) return;
    m_stage.reset(); // every node goes while audio and settings still exist
    if (m_settings) m_settings->flush();
    PlatformBridge::clear();
    m_deferredAudio = nullptr;
    m_openSound = nullptr;
    m_question = ExitQuestion();
    m_confirmExit = nullptr;
    m_leave = nullptr;
    m_switchFingers.clear();
    m_audio.reset();
    m_settings.reset();
    m_app = nullptr;
    m_presenter = nullptr;
    m_policy = FramePolicy();
}

} // namespace vk
