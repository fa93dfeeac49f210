#pragma once

#include <string>

// The shared state of the game: plain globals through which the screens hand their choices
// to one another, and the keys the game keeps in the settings store. None of the globals is
// saved: every launch starts from the values in Globals.cpp.

class Hand_Indication;

extern int SelectedLevel;    // activity chosen on the menu, from 1
extern int SelectedCharcter; // chosen character, 1 or 2
extern int SelectedPlayarea; // flash-card category, 1 to 5
extern int SelectedPart;     // current alphabet level
extern int HidePart;         // turn of the missing-part game, 1 to 8 (9 after the last)
extern int isMusic;          // music switch: 1 on, 0 off
extern int isVocal;          // voice and effects switch: 1 on, 0 off
extern float Scale_XY;       // extra vertical scale of buttons and titles
extern float ratio;          // frame height divided by frame width
extern bool isIphon5;        // tall layout; true on every device
// What the next grown-ups' corner shows first (an import refused, say); it takes it and
// leaves this empty.
extern std::string CornerMessage;
// The alphabet's reset was asked for by the keys: the next gate takes it, and once passed the
// corner it opens takes it back and asks "Start again at A?" at once.
extern bool AlphabetResetAsked;

// The alphabet's word table, _partsName, is a view of its level table:
// game/tables/AlphabetLevels.hpp.

extern Hand_Indication* _hnd15;
extern Hand_Indication* _hndL4;
extern Hand_Indication* _hndL5;
extern Hand_Indication* _hndL6;
extern Hand_Indication* hnd_Level8MatchCrad[5];

// The platform class that offers the exit confirmation.
extern const char* const AppActivityClassName;

// Clears every hint-layer pointer above that names `layer` (it is going away).
void forgetHintLayer(const Hand_Indication* layer);

// Puts every global back to its value at process start (a new launch in tests and tools).
void resetGameGlobals();

// Keys of the settings store. A missing key reads false or 0.
namespace SettingsKey {
inline constexpr const char* PG_FirstTimeLaunch = "PG_FirstTimeLaunch";
inline constexpr const char* FirstTimeCome = "FirstTimeCome";
inline constexpr const char* PG_FirstTimeLaunch2 = "PG_FirstTimeLaunch2";
inline constexpr const char* PA8_Open_Level = "PA8_Open_Level";
inline constexpr const char* PA15Indication = "PA15Indication";
inline constexpr const char* PG_FirstTimePA1 = "PG_FirstTimePA1";
inline constexpr const char* PG_FirstTimePA2 = "PG_FirstTimePA2";
// The ways in without touch (game/app/AccessOptions.hpp).
inline constexpr const char* Access_Scan_Millis = "Access_Scan_Millis";
inline constexpr const char* Access_Two_Switches = "Access_Two_Switches";
inline constexpr const char* Access_Ring_Percent = "Access_Ring_Percent";
inline constexpr const char* Access_Music_Percent = "Access_Music_Percent";
inline constexpr const char* Access_Voice_Percent = "Access_Voice_Percent";
inline constexpr const char* Access_Speak_Names = "Access_Speak_Names";
} // namespace SettingsKey

// Sounds every screen shares.
namespace SharedSound {
inline constexpr const char* Music = "Ostrelin_BGMusic.mp3";
inline constexpr const char* Tap = "tap button.mp3";
inline constexpr const char* Tap20 = "tap button (20).mp3";
} // namespace SharedSound

// Plain pictures the engine draws with.
namespace SharedPicture {
// A small solid white square: the keys' focus ring is drawn with it, tinted.
inline constexpr const char* White = "arrow.png";
} // namespace SharedPicture
