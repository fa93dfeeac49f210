// The desktop player's own pieces: input translation, settings location, window fitting,
// SDL_mixer sound and the scripted screenshot.
#include "RenderSupport.hpp"

#include "engine/assets/Assets.hpp"
#include "engine/input/Keys.hpp"
#include "platform/desktop/DesktopPlatform.hpp"
#include "platform/desktop/FrameBox.hpp"
#include "platform/desktop/InputTranslator.hpp"
#include "platform/desktop/MixerAudio.hpp"
#include "platform/desktop/SettingsPath.hpp"
#include "platform/driver/HeadlessPlatform.hpp"

#include <SDL.h>
#include <SDL_mixer.h>
#include <stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace vk::test {
namespace {

TEST(SettingsPathTest, FollowsTheXdgRules) {
    // A null `xdg` or `home` stands for a variable that is not set, which must give the same
    // result as an empty or a relative one.
    struct Case {
        const char* xdg;
        const char* home;
        const char* path;
    };
    const Case cases[] = {
        {"/data", "/home/kid", "/data/vantorik/settings"},
        {"/data/", "/home/kid", "/data/vantorik/settings"},
        {nullptr, "/home/kid", "/home/kid/.local/share/vantorik/settings"},
        {"", "/home/kid", "/home/kid/.local/share/vantorik/settings"},
        {"relative/dir", "/home/kid", "/home/kid/.local/share/vantorik/settings"},
        // No usable home: no path at all, never one under the current folder.
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
        {"", "relative/home", ""},
        {"relative/dir", nullptr, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(settingsPathFor(c.xdg, c.home), c.path)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

// Started without a home, from any folder: the settings live in memory, said once, and nothing
// is written where the game happened to be started.
TEST(SettingsPathTest, WithoutAHomeTheSettingsStayInMemory) {
    // The optional keeps a variable that was unset apart from one that was set but empty, so that
    // each can be put back as it was.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"HOME", "XDG_DATA_HOME"}) {
        const char* v = std::getenv(name);
        // The text is copied because the pointer from getenv may no longer hold once setenv or
        // unsetenv has run.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    TempDir dir;
    const auto before = std::filesystem::current_path();
    // From an empty folder, a settings file written under a relative path would show up in the
    // check at the end of each round.
    std::filesystem::current_path(dir.path);
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile in this loop.
    for (const char* home : {static_cast<const char*>(nullptr), "", "relative"}) {
        SCOPED_TRACE(home ? home : "(unset)");
        ::unsetenv("XDG_DATA_HOME");
        if (home)
            ::setenv("HOME", home, 1);
        else
            ::unsetenv("HOME");
        std::vector<std::string> lines;
        Log::setEcho(false);
        // The sink writes into `lines`, which lives for one round only, so it has to be taken off
        // again before the round ends.
        Log::setSink(
            [&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        auto store = openSettings("");
        store->setInt("PA8_Open_Level", 3);
        // The flush comes before the folder is looked at, so that a store which writes late would
        // be caught too.
        store->flush();
        Log::setSink({});
        Log::setEcho(true);
        // The type shows that the store is the one in memory; the value read back shows that it
        // still works as a store after the flush.
        EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
        EXPECT_EQ(store->getInt("PA8_Open_Level"), 3);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("in memory"), std::string::npos) << lines[0];
        EXPECT_TRUE(std::filesystem::is_empty(dir.path)) << "nothing in the current folder";
    }
    std::filesystem::current_path(before);
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

// On a 1050 high screen the window gets 92 per cent of the height, 966. The phone's width is then
// 966 * 1080 / 2340 = 445.8, cut to 445, and the tablet's 724.5 becomes 724.
TEST(WindowTest, PhoneAndTabletFramesFitTheScreenKeepingTheirShape) {
    struct Case {
        Size frame, usable, window;
    };
    const Case cases[] = {
        {{1080, 2340}, {1920, 1050}, {445, 966}},
        {{1536, 2048}, {1920, 1050}, {724, 966}},
        {{1080, 2340}, {4000, 4000}, {1080, 2340}}, // never enlarged
        {{1080, 2340}, {0, 0}, {1080, 2340}},       // no screen size known
    };
    for (const Case& c : cases) {
        const Size w = fitWindow(c.frame, c.usable);
        EXPECT_EQ(w, c.window) << w.width << "x" << w.height;
        // Whole pixels bend the shape a little: 966 / 445 is 2.171 against 2340 / 1080 = 2.167,
        // well inside the tolerance.
        EXPECT_NEAR(w.height / w.width, c.frame.height / c.frame.width, 0.01);
    }
    // The window is half the frame in both directions, so the point doubles.
    EXPECT_EQ(windowToView({100, 50}, {540, 1170}, {1080, 2340}), (Vec2{200, 100}));
}

SDL_Event windowEvent(Uint8 which) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = which;
    return e;
}
// SDL_Event is a union, so the position has to go into the member that belongs to the type:
// `motion` for moves, `button` for presses and releases. `which` names the mouse;
// SDL_TOUCH_MOUSEID marks events that SDL made from a touch.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.button = button, e.button.which = which;
    }
    return e;
}
// Finger positions are fractions of the window from 0 to 1, unlike the mouse's window pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// Every touch of a run of events, as "phase id x,y" words.
std::string touchesOf(InputTranslator& in, const std::vector<SDL_Event>& events) {
    std::ostringstream out;
    // Indexed by the number of the phase, so the words must stand in the order of the
    // enumeration's values.
    const char* phases[] = {"began", "moved", "ended", "cancelled"};
    for (const SDL_Event& e : events)
        for (const TouchInput& t : in.translate(e, {540, 1170}).touches)
            out << phases[int(t.phase)] << " " << t.id << " " << std::lround(t.viewPoint.x) << ","
                << std::lround(t.viewPoint.y) << "; ";
    return out.str();
}

// The window is half the frame, so a click at 10,20 lands at 20,40, and a finger at 0.5,0.25 lands
// at 0.5 * 1080 = 540 and 0.25 * 2340 = 585. The mouse is touch 0 and fingers count from 1,
// whatever ids SDL gives them. Moves with no button down, a second release of one finger, and a
// release after a cancel give nothing.
TEST(InputTranslatorTest, MouseAndFingersBecomeTouchesInFramePixels) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::string touches;
    };
    const Case cases[] = {
        {"click and drag",
         {mouse(SDL_MOUSEMOTION, 5, 5), mouse(SDL_MOUSEBUTTONDOWN, 10, 20),
          mouse(SDL_MOUSEMOTION, 15, 20), mouse(SDL_MOUSEBUTTONUP, 15, 25),
          mouse(SDL_MOUSEMOTION, 30, 30)},
         "began 0 20,40; moved 0 30,40; ended 0 30,50; "},
        {"other buttons do not touch",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
          mouse(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_RIGHT)},
         ""},
        {"touch-made clicks are left to the finger events",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
          finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f), finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),
          finger(SDL_FINGERUP, 77, 0.5f, 0.5f)},
         "began 1 540,585; moved 1 540,1170; ended 1 540,1170; "},
        {"two fingers keep their own ids",
         {finger(SDL_FINGERDOWN, 5, 0, 0), finger(SDL_FINGERDOWN, 9, 1, 1),
          finger(SDL_FINGERUP, 5, 0, 0), finger(SDL_FINGERUP, 9, 1, 1),
          finger(SDL_FINGERUP, 9, 1, 1)},
         "began 1 0,0; began 2 1080,2340; ended 1 0,0; ended 2 1080,2340; "},
        {"losing focus cancels what is down",
         {mouse(SDL_MOUSEBUTTONDOWN, 10, 20), finger(SDL_FINGERDOWN, 3, 0, 0),
          windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), mouse(SDL_MOUSEBUTTONUP, 10, 20)},
         "began 0 20,40; began 1 0,0; cancelled 0 20,40; cancelled 1 0,0; "},
    };
    for (const Case& c : cases) {
        // A translator remembers which touches are down, so each case starts with a fresh one.
        InputTranslator in({1080, 2340});
        EXPECT_EQ(touchesOf(in, c.events), c.touches) << c.name;
    }
}

// The tighter side decides the scale and the rest is split evenly. On the 1920 by 1080 screen the
// width is 1080 * 1080 / 2340 = 498, and (1920 - 498) / 2 leaves 711 at the left. In the 600 by
// 1000 window the height is 800, with 100 above. An area of zero gives an empty box.
TEST(FrameBoxTest, TheLargestBoxOfTheFramesShapeInTheMiddle) {
    struct Case {
        const char* what;
        Size frame, area;
        Rect box;
    };
    const Case cases[] = {
        {"the window of the frame's shape", {1080, 2340}, {540, 1170}, {0, 0, 540, 1170}},
        {"a landscape screen", {1080, 2340}, {1920, 1080}, {711, 0, 498, 1080}},
        {"a window too tall", {1536, 2048}, {600, 1000}, {0, 100, 600, 800}},
        {"a minimised window", {1080, 2340}, {0, 0}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameBox(c.frame, c.area), c.box) << c.what;
}

SDL_Event wheel(int x, int y, float notchesAway, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.mouseX = x, e.wheel.mouseY = y;
    e.wheel.preciseY = notchesAway;
    e.wheel.y = int(notchesAway);
    e.wheel.direction = direction;
    return e;
}

// In a landscape window (1920 by 1080) the phone frame is the box from x 711 to 1209: what
// lands beside it is not the game's, and a finger that leaves it stays on its edge.
TEST(InputTranslatorTest, OnlyTheGamesBoxInAWideWindowTakesInput) {
    const Size window{1920, 1080};
    auto touches = [&](InputTranslator& in, std::initializer_list<SDL_Event> events) {
        std::ostringstream out;
        const char* phases[] = {"began", "moved", "ended", "cancelled"};
        for (const SDL_Event& e : events)
            for (const TouchInput& t : in.translate(e, window).touches)
                out << phases[int(t.phase)] << " " << std::lround(t.viewPoint.x) << ","
                    << std::lround(t.viewPoint.y) << "; ";
        return out.str();
    };
    // One translator serves all the checks below, so each run of touches has to end with nothing
    // left down.
    InputTranslator in({1080, 2340});
    // The click at x 300 is left of the box, and the finger at 0.95 * 1920 = 1824 is right of it.
    // A press that starts outside must not yield a release either.
    EXPECT_EQ(
        touches(in, {mouse(SDL_MOUSEBUTTONDOWN, 300, 500), mouse(SDL_MOUSEBUTTONUP, 300, 500),
                     finger(SDL_FINGERDOWN, 4, 0.95f, 0.5f), finger(SDL_FINGERUP, 4, 0.95f, 0.5f)}),
        "")
        << "beside the box";
    // The window's middle is the frame's middle, 540,1170. The drag to x 1500 passes the box's
    // right edge at 1209 and is held at 1080, the frame's width, and its release still arrives, so
    // the touch does not stay down.
    EXPECT_EQ(touches(in, {mouse(SDL_MOUSEBUTTONDOWN, 960, 540), mouse(SDL_MOUSEMOTION, 1500, 540),
                           mouse(SDL_MOUSEBUTTONUP, 1500, 540)}),
              "began 540,1170; moved 1080,1170; ended 1080,1170; ")
        << "a drag out of the box stays on its edge";

    struct Case {
        const char* what;
        SDL_Event event;
        // The sign is the reverse of SDL's: positive goes on down the list. One notch towards the
        // user is -1 from SDL and 1 here; a flipped direction turns the sign round once more.
        float notches; // 0: no wheel for the game
    };
    const Case cases[] = {
        {"towards the user: on down the list", wheel(960, 540, -1), 1},
        {"away from the user: back up", wheel(960, 540, 2), -2},
        {"a touchpad's fraction", wheel(960, 540, -0.25f), 0.25f},
        {"natural scrolling turns it round", wheel(960, 540, -1, SDL_MOUSEWHEEL_FLIPPED), -1},
        {"beside the box", wheel(100, 540, -1), 0},
    };
    for (const Case& c : cases) {
        const InputEffects fx = in.translate(c.event, window);
        // A missing wheel reads as 0, which is what the case beside the box expects.
        EXPECT_EQ(fx.wheel ? fx.wheel->notches : 0.0f, c.notches) << c.what;
        // Without a wheel there is no point to compare; the cases that have one all turn it at the
        // window's middle.
        if (fx.wheel) {
            EXPECT_EQ(fx.wheel->viewPoint, (Vec2{540, 1170})) << c.what;
        }
    }
}

// One letter per event: B for background, F for foreground, a dot for no change. The first focus
// gain is a dot because the game starts in the foreground. Minimised, hidden and focus lost
// together give a single B, shown then gives the F, and the restore and focus gain after it are
// silent. At the end, losing focus alone is enough for a B.
TEST(InputTranslatorTest, BackgroundAndForegroundComeOnceEach) {
    using Life = InputEffects::Life;
    InputTranslator in({1080, 2340});
    std::string seen;
    for (const SDL_Event& e :
         {windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_MINIMIZED),
          windowEvent(SDL_WINDOWEVENT_HIDDEN), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_SHOWN), windowEvent(SDL_WINDOWEVENT_RESTORED),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
          windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)}) {
        const Life life = in.translate(e, {540, 1170}).life;
        seen += life == Life::Background ? "B" : life == Life::Foreground ? "F" : ".";
    }
    EXPECT_EQ(seen, ".B..F..BF");
}

TEST(InputTranslatorTest, KeysMapToTheBackKeyAndFullscreen) {
    InputTranslator in({1080, 2340});
    const Size w{540, 1170};
    EXPECT_TRUE(in.translate(key(SDL_KEYUP, SDLK_ESCAPE), w).backKey);
    EXPECT_TRUE(in.translate(key(SDL_KEYUP, SDLK_AC_BACK), w).backKey);
    // The press must stay silent, or one stroke of the key would go back twice. Fullscreen, below,
    // answers to the press instead.
    EXPECT_FALSE(in.translate(key(SDL_KEYDOWN, SDLK_ESCAPE), w).backKey) << "on release only";
    EXPECT_FALSE(in.translate(key(SDL_KEYUP, SDLK_SPACE), w).backKey);
    EXPECT_TRUE(in.translate(key(SDL_KEYDOWN, SDLK_F11), w).toggleFullscreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(in.translate(quit, w).quit);
}

// The focus keys a run of events gives, as their codes.
std::vector<int> keysOf(InputTranslator& in, const std::vector<SDL_Event>& events) {
    std::vector<int> out;
    // One event may give several codes; they are kept in the order in which they come.
    for (const SDL_Event& e : events)
        for (int code : in.translate(e, {540, 1170}).keys)
            out.push_back(code);
    return out;
}

// `repeat` is not zero for the presses that SDL sends by itself while a key is held, which is how
// a long hold is told from a second press.
SDL_Event keyWith(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e = key(type, sym);
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    return e;
}

SDL_Event padButton(Uint32 type, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = button;
    return e;
}

// A stick axis runs from -32768 to 32767 with 0 in the middle; on the vertical axis negative is
// up.
SDL_Event padAxis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
}

// The arrows and the page keys pass repeats on, while Enter and Space drop them. For the stick,
// 20000 gives one step right, 32000 and 12000 add nothing, and 0 arms it again, so -30000 steps
// left. The vertical axis goes straight from -30000 to 30000 and still gives up and then down: a
// lean to the other side counts as new without a stop in the middle. The right stick gives
// nothing.
TEST(InputTranslatorTest, KeyboardAndGamepadBecomeFocusKeys) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"arrows, on press, repeating while held",
         {key(SDL_KEYDOWN, SDLK_UP), keyWith(SDL_KEYDOWN, SDLK_UP, 0, 1), key(SDL_KEYUP, SDLK_UP),
          key(SDL_KEYDOWN, SDLK_DOWN), key(SDL_KEYDOWN, SDLK_LEFT), key(SDL_KEYDOWN, SDLK_RIGHT)},
         {kKeyUp, kKeyUp, kKeyDown, kKeyLeft, kKeyRight}},
        {"Tab and Shift+Tab",
         {key(SDL_KEYDOWN, SDLK_TAB), keyWith(SDL_KEYDOWN, SDLK_TAB, KMOD_LSHIFT)},
         {kKeyTab, kKeyShiftTab}},
        {"Enter, Space and Backspace act once however long they are held",
         {key(SDL_KEYDOWN, SDLK_RETURN), keyWith(SDL_KEYDOWN, SDLK_RETURN, 0, 1),
          key(SDL_KEYDOWN, SDLK_KP_ENTER), key(SDL_KEYDOWN, SDLK_SPACE),
          keyWith(SDL_KEYDOWN, SDLK_SPACE, 0, 1), key(SDL_KEYDOWN, SDLK_BACKSPACE)},
         {kKeyEnter, kKeyEnter, kKeySpace, kKeyBackspace}},
        {"Page Up and Page Down step the scan, repeating while held",
         {key(SDL_KEYDOWN, SDLK_PAGEUP), keyWith(SDL_KEYDOWN, SDLK_PAGEDOWN, KMOD_LSHIFT, 1)},
         {kKeyPageUp, kKeyPageDown}},
        {"the d-pad moves and A presses",
         {padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_LEFT),
          padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_UP),
          padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A),
          padButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B)},
         {kKeyLeft, kKeyUp, kKeyEnter}},
        {"a lean of the stick is one step until it comes back to the middle",
         {padAxis(SDL_CONTROLLER_AXIS_LEFTX, 20000), padAxis(SDL_CONTROLLER_AXIS_LEFTX, 32000),
          padAxis(SDL_CONTROLLER_AXIS_LEFTX, 12000), padAxis(SDL_CONTROLLER_AXIS_LEFTX, 0),
          padAxis(SDL_CONTROLLER_AXIS_LEFTX, -30000), padAxis(SDL_CONTROLLER_AXIS_LEFTY, -30000),
          padAxis(SDL_CONTROLLER_AXIS_LEFTY, 30000), padAxis(SDL_CONTROLLER_AXIS_RIGHTX, 30000)},
         {kKeyRight, kKeyLeft, kKeyUp, kKeyDown}},
    };
    for (const Case& c : cases) {
        // The translator remembers how far the stick leans, so a case must not inherit that from
        // the one before.
        InputTranslator in({1080, 2340});
        EXPECT_EQ(keysOf(in, c.events), c.keys) << c.name;
    }
    InputTranslator in({1080, 2340});
    // The press of B gave no focus key in the d-pad case above; its release is what goes back, as
    // with Escape.
    EXPECT_TRUE(
        in.translate(padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B), {540, 1170})
            .backKey)
        << "B is the back key";
    // Enter, Space and A let go end a held choice (the exit question's leave); others do not.
    std::vector<int> lifted;
    for (const SDL_Event& e :
         {key(SDL_KEYUP, SDLK_RETURN), key(SDL_KEYUP, SDLK_SPACE), key(SDL_KEYUP, SDLK_TAB),
          padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A),
          padButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_B)})
        for (int code : in.translate(e, {540, 1170}).lifted)
            lifted.push_back(code);
    // A comes out as Enter, just as its press does, so the code that watches for the end of a hold
    // need not know which device it came from. Tab and B add nothing.
    EXPECT_EQ(lifted, (std::vector<int>{kKeyEnter, kKeySpace, kKeyEnter}));
}

// A gamepad as SDL reports it: a virtual joystick opened as a game controller, its d-pad and
// A button pressed, the events SDL makes of them turned into focus keys.
TEST(InputTranslatorTest, AVirtualGamepadMovesAndPresses) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // Six axes, all the buttons of a game controller, and no hats. The d-pad is therefore reported
    // as buttons.
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6,
                                                SDL_CONTROLLER_BUTTON_MAX, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    // SDL sends button and axis events only for controllers that are open.
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    ASSERT_NE(pad, nullptr) << SDL_GetError();
    // Virtual buttons and axes are set on the joystick beneath the controller, not on the
    // controller itself.
    SDL_Joystick* stick = SDL_GameControllerGetJoystick(pad);
    InputTranslator in({1080, 2340});
    std::vector<int> keys;
    // The update turns the joystick's state into events, and the loop then empties the queue, so
    // nothing is left over for the next step. Events that are not from the pad pass through the
    // translator too.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            for (int code : in.translate(e, {540, 1170}).keys)
                keys.push_back(code);
    };
    // Clears what opening the pad has queued before the first button goes down.
    pump();
    for (int button : {SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                       SDL_CONTROLLER_BUTTON_A}) {
        // A virtual button takes effect at the next update. Without a pump between press and
        // release the two would cancel out and no key would be seen.
        SDL_JoystickSetVirtualButton(stick, button, SDL_PRESSED);
        pump();
        SDL_JoystickSetVirtualButton(stick, button, SDL_RELEASED);
        pump();
    }
    // Nearly a full lean to the left, which gives the fourth key expected below.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32000);
    pump();
    EXPECT_EQ(keys, (std::vector<int>{kKeyDown, kKeyRight, kKeyEnter, kKeyLeft}));
    // The order matters: the controller is closed while its joystick is still attached, and the
    // subsystem goes last.
    SDL_GameControllerClose(pad);
    SDL_JoystickDetachVirtual(index);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// A short sine tone as a 16-bit WAV, which the mixer reads as effect and as music.
void writeTone(const std::string& file, double seconds) {
    // Mono samples of two bytes each: 2 seconds make 44100 samples, or 88200 bytes.
    const int rate = 22050, n = int(rate * seconds);
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory, which suits WAV's low byte first on a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The size counts everything after itself: 36 more bytes of header and the samples, 88236 for
    // a tone of 2 seconds.
    u32(36 + n * 2);
    out.write("WAVEfmt ", 8);
    // In order: the length of this block, plain PCM, one channel, samples per second, bytes per
    // second, bytes per sample frame, bits per sample.
    u32(16), u16(1), u16(1), u32(rate), u32(rate * 2), u16(2), u16(16);
    out.write("data", 4);
    u32(n * 2);
    // A step of 0.1 radians at 22050 samples per second is a tone of about 350 Hz, at a quarter of
    // full loudness. Each value goes through a signed type first, because turning a negative
    // floating-point number straight into an unsigned one is undefined.
    for (int i = 0; i < n; ++i)
        u16(std::uint16_t(std::int16_t(8000 * std::sin(i * 0.1))));
}

// Opens the real mixer on a folder that holds one good sound and one broken one, and collects the
// log lines, so that a test can count them.
class MixerAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        // Set before the mixer opens, so `logged` also holds whatever opening it says.
        Log::setSink(
            [this](LogLevel, std::string_view, std::string_view m) { logged.emplace_back(m); });
        Assets::setRoot(dir.path.string());
        writeTone(dir.file("tone.wav"), 2.0);
        // A file that exists but holds no sound, as opposed to one that is missing.
        std::ofstream(dir.file("broken.mp3")) << "not a sound";
        std::string why;
        audio = MixerAudio::open(why);
        // A skip here leaves out the test's body but still runs TearDown, so the log is put back
        // and `audio` may be null there.
        if (!audio) GTEST_SKIP() << "no audio device (" << why << ")";
    }
    void TearDown() override {
        // The mixer closes while the sink is still in place. The sink points into this fixture, so
        // it must be gone before the fixture is.
        audio.reset();
        Log::setSink({});
        Log::setEcho(true);
    }
    TempDir dir;
    std::unique_ptr<MixerAudio> audio;
    std::vector<std::string> logged;
};

// Volumes are SDL_mixer's 0 to 128, the effect's own gain times the shared one. At first 0.5 * 1
// gives 64; with the shared volume at 0.5 the first drops to 32 and the second, whose own gain is
// 1, to 64. So a change reaches effects that are already playing.
TEST_F(MixerAudioTest, EffectsShareOneVolumeAndAreDecodedOnce) {
    const unsigned first = audio->playEffect("tone.wav", false, 1.0f, 0.0f, 0.5f);
    const unsigned second = audio->playEffect("tone.wav", true, 1.0f, 0.0f, 1.0f);
    // 0 is the answer for an effect that did not start, so a real id is never 0.
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(audio->decodedEffects(), 1u);
    // The first effect does not loop, but its tone lasts 2 seconds, long enough to be playing
    // still at this check.
    EXPECT_EQ(audio->effectsPlaying(), 2);
    EXPECT_EQ(audio->channelVolume(audio->channelOf(first)), 64);
    audio->setEffectsVolume(0.5f);
    EXPECT_EQ(audio->channelVolume(audio->channelOf(first)), 32);
    EXPECT_EQ(audio->channelVolume(audio->channelOf(second)), 64);
    EXPECT_FLOAT_EQ(audio->effectsVolume(), 0.5f);

    audio->pauseAllEffects();
    EXPECT_EQ(audio->effectsPaused(), 2);
    audio->resumeAllEffects();
    EXPECT_EQ(audio->effectsPaused(), 0);
    audio->stopAllEffects();
    EXPECT_EQ(audio->effectsPlaying(), 0);
}

TEST_F(MixerAudioTest, FilesThatDoNotLoadAreLoggedOnceAndSkipped) {
    // Three rounds over three files would log nine lines if failures were not remembered.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(audio->playEffect("absent.mp3", false, 1, 0, 1), 0u);
        EXPECT_EQ(audio->playEffect("broken.mp3", false, 1, 0, 1), 0u);
        audio->playMusic("absent-music.mp3", true);
    }
    EXPECT_FALSE(audio->musicPlaying());
    // Stops the test here when lines are missing, since the checks below index into the list. The
    // first round sets their order.
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_NE(logged[0].find("absent.mp3"), std::string::npos);
    EXPECT_NE(logged[1].find("broken.mp3"), std::string::npos);
    EXPECT_NE(logged[2].find("absent-music.mp3"), std::string::npos);
}

TEST_F(MixerAudioTest, MusicPausesResumesAndKeepsItsVolume) {
    audio->setMusicVolume(0.1f);
    audio->playMusic("tone.wav", true);
    ASSERT_TRUE(audio->musicPlaying());
    // An argument of -1 asks for the volume without changing it. 0.1 * 128 is 12.8, rounded to 13;
    // cutting it off would give 12.
    EXPECT_EQ(Mix_VolumeMusic(-1), 13);
    audio->pauseMusic();
    EXPECT_TRUE(audio->musicPaused());
    audio->resumeMusic();
    EXPECT_FALSE(audio->musicPaused());
    // Too large a volume is brought down to 1, and the mixer then gets its maximum of 128.
    audio->setMusicVolume(2.0f);
    EXPECT_FLOAT_EQ(audio->musicVolume(), 1.0f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 128);
}

class ScriptShotTest : public GlTest {};

TEST_F(ScriptShotTest, ShotWritesTheFrameAsAPicture) {
    ScriptOptions options;
    // A quarter of 1080 by 2340 in each direction, so the picture keeps the phone's shape.
    options.frame = {270, 585};
    options.assetsDir = defaultAssetsDir();
    options.seed = 1;
    const std::string file = dir.file("shots/title.png");
    std::istringstream script("wait 1\nshot " + file + "\n");
    ASSERT_EQ(runScript(options, script), 0);
    int w = 0, h = 0, n = 0;
    // The final 3 asks for three bytes per pixel whatever the file holds; `n` receives the file's
    // own count and is not the one to step by.
    stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 3);
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(w, 270);
    EXPECT_EQ(h, 585);
    // The title screen is drawn over the whole frame: no black left at its corners.
    for (const auto& [x, y] :
         {std::pair{2, 2}, std::pair{267, 2}, std::pair{2, 582}, std::pair{267, 582}}) {
        // Rows follow each other without padding: the pixel at 2,582 starts at byte (582 * 270 +
        // 2) * 3 = 471426.
        const stbi_uc* p = pixels + (y * w + x) * 3;
        EXPECT_GT(p[0] + p[1] + p[2], 60) << "at " << x << "," << y;
    }
    stbi_image_free(pixels);

    // A shot without a file name is a mistake in the script, reported as 2, where a script that
    // ran through gives 0.
    std::istringstream bad("shot\n");
    EXPECT_EQ(runScript(options, bad), 2);
}

} // namespace
} // namespace vk::test
