/*
 * Answers how many cards a body-part category has and what each is called, and builds the picture
 * and voice file names from their numbers. Only the count and the name are checked against the
 * table; the file names are formatted for whatever numbers come in.
 */
#include "game/learning/CardSets.hpp"

#include <cstdio>

namespace CardSets {

int cardCount(int category) {
    return category >= 1 && category <= kCategories ? kBodyParts[category].count : 0;
}

std::string_view partName(int category, int card) {
    // An unknown category counts 0 cards, so this one test also keeps a bad category away from the
    // table.
    if (card < 1 || card > cardCount(category)) return {};
    return kBodyParts[category].names[card];
}

// The patterns stay literal, so that the asset check can match them against the package.
std::string partPicture(int category, int card) {
    // Category 2, card 3 gives "PA1_Parts_2_3.png".
    char name[40];
    std::snprintf(name, sizeof name, "PA1_Parts_%d_%d.png", category, card);
    return name;
}

std::string partVoice(int category, int card) {
    char name[40];
    std::snprintf(name, sizeof name, "PA1_Sound_%d_%d.mp3", category, card);
    return name;
}

std::string sensePicture(int card) {
    char name[32];
    std::snprintf(name, sizeof name, "PA2_Parts_%d.png", card);
    return name;
}

std::string senseVoice(int card) {
    char name[32];
    std::snprintf(name, sizeof name, "PA2_Sound_%d.mp3", card);
    return name;
}

} // namespace CardSets
