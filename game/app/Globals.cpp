/*
 * Defines the globals the screens share, with their start values, and the two functions that write
 * several of them at once. The hint pointers do not own their layers, so they must be blanked when
 * a layer goes away. The start values stand twice, in the definitions and in resetGameGlobals(),
 * and the two must agree.
 */
#include "game/app/Globals.hpp"
#include "game/app/ActivityProgress.hpp"

#include <initializer_list>

int SelectedLevel = 0;
int SelectedCharcter = 1;
int SelectedPlayarea = 1;
int SelectedPart = 1;
int HidePart = 1;
int isMusic = 1;
int isVocal = 1;
float Scale_XY = 1.0f;
float ratio = 0.0f;
bool isIphon5 = false;
std::string CornerMessage;
bool AlphabetResetAsked = false;

Hand_Indication* _hnd15 = nullptr;
Hand_Indication* _hndL4 = nullptr;
Hand_Indication* _hndL5 = nullptr;
Hand_Indication* _hndL6 = nullptr;
Hand_Indication* hnd_Level8MatchCrad[5] = {};

const char* const AppActivityClassName = "org/vantorik/game/AppActivity";

// Compares addresses only and never reads through `layer`, so it can be called while the layer is
// being destroyed; null changes nothing.
void forgetHintLayer(const Hand_Indication* layer) {
    for (Hand_Indication** slot : {&_hnd15, &_hndL4, &_hndL5, &_hndL6})
        if (*slot == layer) *slot = nullptr;
    for (auto& h : hnd_Level8MatchCrad)
        if (h == layer) h = nullptr;
}

void resetGameGlobals() {
    SelectedLevel = 0;
    SelectedCharcter = 1;
    SelectedPlayarea = 1;
    SelectedPart = 1;
    HidePart = 1;
    isMusic = 1;
    isVocal = 1;
    Scale_XY = 1.0f;
    ratio = 0.0f;
    isIphon5 = false;
    CornerMessage.clear();
    AlphabetResetAsked = false;
    _hnd15 = _hndL4 = _hndL5 = _hndL6 = nullptr;
    for (auto& h : hnd_Level8MatchCrad)
        h = nullptr;
    ActivityProgress::forgetLoggedValues();
}
