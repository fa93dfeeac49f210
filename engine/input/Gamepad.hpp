#pragma once

#include <array>
#include <map>
#include <optional>
#include <utility>

namespace vk {

// What a gamepad means to the game, on every player: the d-pad and the left stick move the
// focus, A presses and B is the back key. Buttons are numbered as the browsers' "standard"
// layout numbers them; a player whose pads number them otherwise finds each by the name SDL's
// game controllers give it.
struct PadButtonRow {
    int standard;        // the button's number in the standard layout
    const char* desktop; // SDL's name for it (SDL_GameControllerGetButtonFromString)
    int key;             // the focus key it presses, or kKeyBack (handed over on release)
};
extern const std::array<PadButtonRow, 6> kPadButtons;

// The key of a pad button by its standard number; none for a button without one.
std::optional<int> keyForPadButton(int standard);

// A stick's leaning as steps of the focus: a lean past half the stick's reach is one step, and
// the next step in that way waits until the stick has come back within a quarter of the middle.
// Each pad's stick and axis keeps its own state.
class StickSteps {
public:
    enum class Axis { Across, Down }; // x (right positive) and y (down positive)
    // `value` from -1 to 1 of the stick's reach: the key of a new lean, or none.
    std::optional<int> step(long pad, Axis axis, double value);
    // A pad went away: its stick starts again from the middle.
    void forget(long pad);

private:
    std::map<std::pair<long, Axis>, int> m_lean; // -1, 0 or 1
};

} // namespace vk
