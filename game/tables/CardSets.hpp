#pragma once

#include <array>
#include <string>
#include <string_view>

// The cards of the two learning activities, as data: the body-part names of the flash cards
// in their five categories, and the sentences of the five senses. Indices start at 1 so that
// they equal the numbers in the asset names; index 0 is never used.
namespace CardSets {

inline constexpr int kCategories = 5;
inline constexpr int kMaxCards = 14; // the body and organs

struct Category {
    int count;          // cards 1 to count
    float nameFontSize; // the finger names are long, so they are drawn smaller
    std::array<std::string_view, kMaxCards + 1> names; // names[1] to names[count]
};

inline constexpr std::array<Category, kCategories + 1> kBodyParts{{
    {0, 0, {}},
    {9, 40, {"", "Nostril", "Nose", "Chin", "Lips", "Mouth", "EyeBrow", "Eyelash", "Eye", "Ear"}},
    {8, 40, {"", "Heel", "Foot", "Ankle", "Shin", "Calf", "Knee", "Leg", "Toe"}},
    {10,
     40,
     {"", "Hand", "Upper Arm", "Thumb", "Shoulder", "Arm", "Elbow", "Wrist", "Forearm", "Finger",
      "Palm"}},
    {14,
     40,
     {"", "Muscles", "Veins", "Waist", "Rib Cage", "Back", "Teeth", "Tongue", "Bones", "Kidneys",
      "Stomach", "Liver", "Brain", "Lungs", "Heart"}},
    {7,
     30,
     {"", "Thumb", "Index Finger", "Middle Finger", "Ring Finger", "Little Finger", "Nail",
      "Knuckle"}},
}};

// Every category names exactly its count of cards and nothing past it.
consteval bool countsMatchNames() {
    for (int c = 1; c <= kCategories; ++c) {
        const Category& cat = kBodyParts[c];
        for (int i = 1; i <= kMaxCards; ++i)
            if (cat.names[i].empty() != (i > cat.count)) return false;
    }
    return true;
}
static_assert(countsMatchNames(), "a category's count must match its list of names");

inline constexpr int kSenses = 5;
inline constexpr std::array<std::string_view, kSenses + 1> kSenseSentences{
    "",
    "We Taste With Our Tongue",
    "We Smell With Our Nose",
    "We Hear With Our Ears",
    "We Feel With Our Skin",
    "We See With Our Eyes",
};

// 0 for a category outside 1 to 5.
int cardCount(int category);
// Empty for a category or card outside the table.
std::string_view partName(int category, int card);
// "PA1_Parts_%d_%d.png" and "PA1_Sound_%d_%d.mp3" with the category, then the card.
std::string partPicture(int category, int card);
std::string partVoice(int category, int card);
// "PA2_Parts_%d.png" and "PA2_Sound_%d.mp3" with the card.
std::string sensePicture(int card);
std::string senseVoice(int card);

} // namespace CardSets
