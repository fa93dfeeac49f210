#include "game/app/GameApplication.hpp"

#include "engine/audio/AudioEngine.hpp"
#include "engine/core/Log.hpp"
#include "engine/host/Profiles.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/AccessOptions.hpp"
#include "game/app/Children.hpp"
#include "game/app/Globals.hpp"
#include "game/app/ScreenProfile.hpp"
#include "game/app/ScreenTable.hpp"
#include "game/app/SoundLevels.hpp"

#include <memory>

GameApplication::~GameApplication() = default;

void GameApplication::requestDrawingContext() {
    setContextAttributes({8, 8, 8, 8, 24, 8});
}

const char* GameApplication::exitActivityClass() const {
    return AppActivityClassName;
}

vk::ExitQuestionLook GameApplication::exitQuestionLook() const {
    vk::ExitQuestionLook look;
    look.shade = "BlackBG.png";
    look.sheet = "GC_Sheet.png";
    look.stayButton = "GC_Small_Btn.png";
    look.leaveButton = "GC_Button.png";
    look.stayPicture = "CS_1_1.png";
    look.leavePicture = "LS_Backbtn.png";
    look.holdFill = "GC_Small_Btn.png";
    look.font = "Font.ttf";
    return look;
}

void GameApplication::applyScreenProfile(float w, float h) {
    ratio = w > 0 ? h / w : 0.0f;
    Scale_XY = ratio >= ScreenProfile::kTallRatio ? ScreenProfile::kTallScale_XY
                                                  : ScreenProfile::kScale_XY;
    isIphon5 = true;
}

bool GameApplication::onLaunch() {
    vk::Stage& stage = *vk::Stage::current();
    vk::SettingsStore& store = stage.settings();

    // Each step's values go to disk in one flush, so a kill in between leaves all or none of
    // them: a flag written without its value would skip the step for good.
    if (!store.getBool(SettingsKey::PG_FirstTimeLaunch)) {
        store.setBool(SettingsKey::PG_FirstTimeLaunch, true);
        store.setBool(SettingsKey::FirstTimeCome, false);
        store.flush();
    }
    // Independent of the step above: an older install may have only the first key.
    if (!store.getBool(SettingsKey::PG_FirstTimeLaunch2)) {
        store.setBool(SettingsKey::PG_FirstTimeLaunch2, true);
        store.setInt(SettingsKey::PA8_Open_Level, 1);
        store.flush();
    }

    if (!stage.hasView()) stage.createView("Vantorik");
    const vk::Size frame = stage.frameSize();
    applyScreenProfile(frame.width, frame.height);
    stage.setDesignResolution({768, 1024});

    stage.audio().playMusic(SharedSound::Music, true);
    stage.audio().setMusicVolume(0.1f);

    stage.focus().setRingPicture(SharedPicture::White);
    // A child brought from another device joins the children here.
    if (const auto brought = vk::Profiles::takeAddRequest()) {
        const int place = Children::addFrom(store, *brought);
        if (place != 0)
            vk::Log::write(vk::LogLevel::Info, "Children",
                           "the child from the file is child " + std::to_string(place));
        else
            vk::Log::warn("Children", "no room for the child from the file; nothing was changed");
    }
    // A child named at launch plays from the start, with her own options.
    if (const auto named = vk::Profiles::takeLaunchRequest()) Children::pickAtLaunch(*named);
    AccessOptions access = loadAccessOptions();
    if (const auto asked = stage.focus().takeScanRequest()) {
        // Scanning asked for at launch is kept, so the next start scans the same way.
        access.scanMillis = asked->millis;
        access.twoSwitches = asked->twoSwitches;
        saveAccessOptions(access);
        access = loadAccessOptions();
    }
    applyAccessOptions(access);
    // The grown-ups' sound levels scale what the switches set; at 100 % nothing changes.
    if (access.musicPercent != 100) stage.audio().setMusicVolume(SoundLevels::music());
    if (access.voicePercent != 100) stage.audio().setEffectsVolume(SoundLevels::effects());

    stage.setDisplayStats(false);
    stage.setAnimationInterval(1.0 / 60.0);
    stage.runWithScene(ScreenTable::scene(Screen::Title));
    return true;
}

void GameApplication::onSettingsImported(bool accepted, const std::string& message) {
    // The options that came with the file take effect at once, the playing child's (or the
    // first child's, when the file has no child at her place).
    if (accepted) {
        Children::keepCurrentValid(vk::Stage::current()->settings());
        applyAccessOptions(loadAccessOptions());
        SoundLevels::apply();
    }
    // Accepted or not, a new corner reads every figure again and says what happened; the
    // loader is only ever reached from the corner.
    CornerMessage = message;
    vk::Stage::current()->replaceScene(ScreenTable::scene(Screen::Corner));
}

void GameApplication::onEnterBackground() {
    vk::Stage& stage = *vk::Stage::current();
    stage.stopAnimation();
    stage.audio().pauseMusic();
    stage.audio().pauseAllEffects();
}

void GameApplication::onEnterForeground() {
    vk::Stage& stage = *vk::Stage::current();
    stage.startAnimation();
    stage.audio().resumeMusic();
    stage.audio().resumeAllEffects();
}
