/*
 * Starts the whole game on a headless platform and checks what a launch writes to the settings,
 * which screen and music follow, and how it copes with going to the background, damaged or missing
 * files and a sudden kill. Building a GameFixture performs the launch, so most tests prepare a
 * settings file first, build the fixture and then look at the platform. Where the saved result
 * matters, the fixture is destroyed first and the file is read again through a new FileStore.
 */
#include "../engine/TestSupport.hpp"
#include "GameFixture.hpp"
#include "engine/store/FileStore.hpp"
#include "game/app/GameApplication.hpp"
#include "game/menus/MainScreen.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using Value = vk::SettingsStore::Value;
using Type = vk::SettingsStore::Type;

TEST(Launch, FirstLaunchWritesTheDefaultsAndStartsTheTitleScreenWithMusic) {
    GameFixture game;
    const auto& e = game.platform.settings().entries();
    // The whole map is compared, so an extra key fails as surely as a missing one. FirstTimeCome
    // is stored as false, which is not the same as being absent.
    const std::map<std::string, Value> expected = {
        {"PG_FirstTimeLaunch", {Type::Bool, 1}},
        {"FirstTimeCome", {Type::Bool, 0}},
        {"PG_FirstTimeLaunch2", {Type::Bool, 1}},
        {"PA8_Open_Level", {Type::Int, 1}},
    };
    EXPECT_EQ(e, expected);
    EXPECT_EQ(game.platform.screenName(), "MainScreen");
    EXPECT_EQ(game.platform.stage().viewTitle(), "Vantorik");
    EXPECT_EQ(game.platform.stage().winSize(), (vk::Size{768, 1024}));
    EXPECT_EQ(game.platform.audio().music(), "Ostrelin_BGMusic.mp3");
    EXPECT_TRUE(game.platform.audio().musicLooping());
    EXPECT_FLOAT_EQ(game.platform.audio().musicVolume(), 0.1f);
    EXPECT_FLOAT_EQ(game.platform.audio().effectsVolume(), 1.0f);
    EXPECT_DOUBLE_EQ(game.platform.stage().animationInterval(), 1.0 / 60.0);
    EXPECT_FALSE(game.platform.stage().displayStats());
    EXPECT_TRUE(game.logged("vantorik_app_init"));
    const auto attrs = vk::Application::contextAttributes();
    EXPECT_EQ(
        (std::array{attrs.red, attrs.green, attrs.blue, attrs.alpha, attrs.depth, attrs.stencil}),
        (std::array{8, 8, 8, 8, 24, 8}));
}

// Each launch step is guarded by its own flag. In the second case PG_FirstTimeLaunch is already
// set, so FirstTimeCome stays absent, while the missing PG_FirstTimeLaunch2 makes its step run and
// puts the level back from 5 to 1.
TEST(Launch, LaterLaunchesWriteOnlyWhatIsMissing) {
    struct Case {
        const char* name;
        std::map<std::string, Value> before;
        std::map<std::string, Value> after;
    };
    const Case cases[] = {
        {"second launch keeps the alphabet progress",
         {{"PG_FirstTimeLaunch", {Type::Bool, 1}},
          {"FirstTimeCome", {Type::Bool, 0}},
          {"PG_FirstTimeLaunch2", {Type::Bool, 1}},
          {"PA8_Open_Level", {Type::Int, 9}}},
         {{"PG_FirstTimeLaunch", {Type::Bool, 1}},
          {"FirstTimeCome", {Type::Bool, 0}},
          {"PG_FirstTimeLaunch2", {Type::Bool, 1}},
          {"PA8_Open_Level", {Type::Int, 9}}}},
        {"an older install gets only the second step",
         {{"PG_FirstTimeLaunch", {Type::Bool, 1}}, {"PA8_Open_Level", {Type::Int, 5}}},
         {{"PG_FirstTimeLaunch", {Type::Bool, 1}},
          {"PG_FirstTimeLaunch2", {Type::Bool, 1}},
          {"PA8_Open_Level", {Type::Int, 1}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        vk::test::TempDir dir;
        const std::string path = dir.file("settings");
        {
            // The store lives in its own block, so it is flushed and gone before the game opens
            // the same path.
            vk::FileStore seed(path);
            for (const auto& [k, v] : c.before) {
                // The type is part of the later comparison, so a flag must be seeded as a Bool and
                // not as an Int.
                if (v.type == Type::Bool)
                    seed.setBool(k, v.value);
                else
                    seed.setInt(k, v.value);
            }
            seed.flush();
        }
        { GameFixture game({1080, 2340}, path); }
        // Read from disk after the game has ended, so this proves what was saved and not only what
        // was in memory.
        EXPECT_EQ(vk::FileStore(path).entries(), c.after);
    }
}

// The ratio is height over width: 2340 / 1080 gives 2.1667. Ratios of 2.0 and above here get a
// Scale_XY of 0.65, while 1.3333 and below get 0.8.
TEST(Launch, TheScreenProfileFollowsTheFrame) {
    struct Case {
        vk::Size frame;
        float ratio;
        float scaleXY;
    };
    const Case cases[] = {
        {{1080, 2340}, 2.1667f, 0.65f},                              // tall phone
        {{1536, 2048}, 1.3333f, 0.8f},                               // tablet
        {{768, 1024}, 1.3333f, 0.8f},   {{1000, 2000}, 2.0f, 0.65f}, // exactly twice as tall
        {{2340, 1080}, 0.4615f, 0.8f},                               // landscape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        GameFixture game(c.frame);
        // The expected ratios are rounded to four places, so the tolerance has to cover that:
        // 1.33333 against 1.3333 is off by about 0.00003.
        EXPECT_NEAR(ratio, c.ratio, 1e-4);
        EXPECT_FLOAT_EQ(Scale_XY, c.scaleXY);
        EXPECT_TRUE(isIphon5);
    }
}

TEST(Launch, BackgroundStopsFramesAndPausesSoundUntilForeground) {
    GameFixture game;
    game.platform.wait(0.5);
    game.platform.enterBackground();
    EXPECT_FALSE(game.platform.stage().isAnimating());
    EXPECT_TRUE(game.platform.audio().musicPaused());
    EXPECT_TRUE(game.platform.audio().effectsPaused());
    game.platform.wait(10); // the title screen does not move on while away
    EXPECT_EQ(game.platform.screenName(), "MainScreen");
    game.platform.enterForeground();
    EXPECT_FALSE(game.platform.audio().musicPaused());
    EXPECT_FALSE(game.platform.audio().effectsPaused());
    EXPECT_EQ(game.platform.audio().music(), "Ostrelin_BGMusic.mp3");
    // 0.5 s before the pause and 3.5 s after it make the title's 4.0 s. Had the 10 s away counted,
    // the menu would have come at once.
    game.platform.wait(3.5);
    EXPECT_EQ(game.platform.screenName(), "LevelScreen");
}

TEST(Launch, ADamagedSettingsFileIsLoggedAndTheGameStarts) {
    vk::test::TempDir dir;
    const std::string path = dir.file("settings");
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before the launch reads it.
    std::ofstream(path) << "\x01\x02 not settings";
    GameFixture game({1080, 2340}, path);
    EXPECT_TRUE(game.logged("damaged settings file"));
    EXPECT_EQ(game.platform.screenName(), "MainScreen");
    // The launch also leaves a readable file behind, with the default level in it.
    EXPECT_EQ(vk::FileStore(path).getInt("PA8_Open_Level"), 1);
}

TEST(Launch, AMissingPictureAndMissingMusicAreLoggedAndTheGameGoesOn) {
    vk::test::TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(vk::defaultAssetsDir())) {
        const std::string name = entry.path().filename().string();
        // Everything but these two files is copied, so any change in behaviour comes from them
        // alone.
        if (name != "MS_Title_2.png" && name != "Ostrelin_BGMusic.mp3")
            std::filesystem::copy_file(entry.path(), dir.path / name);
    }
    auto options = GameFixture::options({1080, 2340}, {});
    options.assetsDir = dir.path.string();
    vk::HeadlessPlatform platform(options);
    platform.launch();
    platform.wait(5.0);
    EXPECT_EQ(platform.screenName(), "LevelScreen");
    EXPECT_TRUE(platform.audio().music().empty()); // silent, nothing else changes
    int picture = 0, music = 0;
    for (const auto& line : platform.logLines()) {
        // Each comparison adds 1 for a line that names the file, so the totals count log lines; a
        // file reported on every use would exceed 1.
        picture += line.message.find("MS_Title_2.png") != std::string::npos;
        music += line.message.find("Ostrelin_BGMusic.mp3") != std::string::npos;
    }
    EXPECT_EQ(picture, 1);
    EXPECT_EQ(music, 1);
}

// A first launch killed at any moment (a dying battery) leaves each launch step all written or
// not at all, so the next start still finishes it: the alphabet never loses its first level.
TEST(Launch, AKillDuringTheFirstLaunchNeverLeavesAFlagWithoutItsValue) {
    const auto launchOnce = [](const std::string& path) { GameFixture game({1080, 2340}, path); };
    vk::test::TempDir timing;
    const auto t0 = std::chrono::steady_clock::now();
    launchOnce(timing.file("settings"));
    // The length of one complete launch in microseconds, used below to spread the kills over it.
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    for (int trial = 0; trial < 60; ++trial) {
        SCOPED_TRACE(trial);
        vk::test::TempDir dir;
        const std::string path = dir.file("settings");
        // A real process is needed because SIGKILL runs no destructors and no final flush, just as
        // when the power goes.
        const pid_t child = fork();
        // A failed fork returns -1, and kill with -1 would signal every process it is allowed to
        // reach, so the test must stop here.
        ASSERT_GE(child, 0);
        if (child == 0) {
            launchOnce(path);
            // The child ends here without running exit handlers or going on into the parent's
            // remaining trials.
            _exit(0);
        }
        // The delay grows by a fiftieth of the window per trial: with a window of 20000, trial 0
        // waits 0, trial 25 waits 10000 and trial 59 waits 23600, past the measured end.
        usleep(useconds_t(window * trial / 50));
        kill(child, SIGKILL);
        // Waits until the child is gone, so nothing writes to the file while it is read. Until
        // then an exited child keeps its process id, so the kill cannot hit another process.
        waitpid(child, nullptr, 0);
        {
            vk::FileStore left(path);
            // Only a flag that is set promises anything; without it the next launch runs the step
            // again.
            if (left.getBool("PG_FirstTimeLaunch2")) {
                EXPECT_EQ(left.getInt("PA8_Open_Level"), 1);
            }
            if (left.getBool("PG_FirstTimeLaunch")) {
                // Presence is checked, not the value, because the stored value is false.
                EXPECT_TRUE(left.has("FirstTimeCome"));
            }
        }
        launchOnce(path);
        EXPECT_EQ(vk::FileStore(path).getInt("PA8_Open_Level"), 1);
    }
}
