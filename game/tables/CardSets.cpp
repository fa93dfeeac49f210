#include "game/tables/CardSets.hpp"

#include "game/app/Numbered.hpp"

namespace CardSets {

int cardCount(int category) {
    return category >= 1 && category <= kCategories ? kBodyParts[category].count : 0;
}

std::string_view partName(int category, int card) {
    if (card < 1 || card > cardCount(category)) return {};
    return kBodyParts[category].names[card];
}

// The patterns stay literal, so that the asset check can match them against the package.
std::string partPicture(int category, int card) {
    return numbered("PA1_Parts_%d_%d.png", category, card);
}

std::string partVoice(int category, int card) {
    return numbered("PA1_Sound_%d_%d.mp3", category, card);
}

std::string sensePicture(int card) {
    return numbered("PA2_Parts_%d.png", card);
}

std::string senseVoice(int card) {
    return numbered("PA2_Sound_%d.mp3", card);
}

} // namespace CardSets
