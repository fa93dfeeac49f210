#pragma once

#include "engine/core/Geometry.hpp"

#include <array>
#include <string>
#include <string_view>

// The alphabet activity as data: one level per letter, A to Z, each a body-part word with
// the level's letter in upper case (already placed on the board), the picture, the word's
// font size and where its boxes and its draggable letters lie. Positions are design points
// of the 768 by 1024 canvas, in the board's content layer.
namespace Alphabet {

inline constexpr int kLevels = 26;
inline constexpr int kMaxLetters = 19; // "horiZontalextension"
// The given letter needs no dragging: its draggable copy is parked where it is never seen.
inline constexpr vk::Vec2 kGiven{100000000.0f, 100000000.0f};

struct Level {
    std::string_view word;
    int givenPosition; // 1-based: where the word's one upper-case letter stands
    int fontSize;      // of the guide letters and the draggable letters alike
    vk::Vec2 picture;  // centre of the body-part picture
    std::array<vk::Vec2, kMaxLetters> boxes; // letter 1 at [0]; where it stands and lands
    std::array<vk::Vec2, kMaxLetters> homes; // where it lies at the start; kGiven for the given
    // Our letters are drawn in a stand-in for the font the rows were laid out for, and a few
    // of its letters are wider: those words are drawn this much smaller, so that neighbours
    // never touch, while every position stays where it was laid out.
    float letterScale = 1.0f;
};

// Level n is kLevelTable[n - 1]. Three rows have a letter's home moved by a few points, so that
// our letters, drawn in the stand-in font, keep clear of the picture and of the screen's edge.
// clang-format off
inline constexpr std::array<Level, kLevels> kLevelTable{{
    {"Arms", 1, 112, {555, 658},
     {{{248, 233}, {332, 232}, {434, 233}, {534, 233}}},
     {{kGiven, {287, 704}, {124, 610}, {265, 466}}}},
    {"Brain", 1, 112, {554, 624},
     {{{235, 221}, {311, 224}, {397, 221}, {469, 220}, {536, 220}}},
     {{kGiven, {114, 685}, {307, 696}, {190, 497}, {323, 453}}}},
    {"Chest", 1, 112, {545, 632},
     {{{232, 224}, {318, 223}, {408, 224}, {488, 224}, {553, 225}}},
     {{kGiven, {128, 710}, {337, 731}, {253, 583}, {113, 442}}}},
    {"Digestivesystem", 1, 68, {573, 608},
     {{{212, 263}, {256, 263}, {299, 264}, {353, 265}, {403, 262}, {442, 262}, {472, 265},
        {512, 262}, {558, 263}, {254, 190}, {302, 193}, {353, 190}, {394, 192}, {434, 190},
        {499, 191}}},
     {{kGiven, {72, 730}, {247, 754}, {86, 607}, {392, 751}, {77, 480}, {188, 623}, {186, 513},
        {272, 633}, {370, 628}, {298, 526}, {73, 390}, {161, 410}, {240, 410}, {407, 432}}}},
    {"Ear", 1, 112, {548, 633},
     {{{301, 228}, {392, 230}, {475, 229}}},
     {{kGiven, {314, 628}, {131, 544}}}},
    {"Foot", 1, 112, {593, 636},
     {{{270, 228}, {352, 228}, {443, 230}, {515, 230}}},
     {{kGiven, {390, 610}, {186, 707}, {122, 503}}}},
    {"Gums", 1, 112, {535, 627},
     {{{240, 229}, {332, 228}, {438, 228}, {539, 227}}},
     {{kGiven, {174, 733}, {113, 504}, {293, 573}}}},
    {"Hand", 1, 112, {573, 638},
     {{{244, 229}, {341, 229}, {434, 230}, {527, 230}}},
     {{kGiven, {204, 723}, {397, 462}, {121, 491}}}},
    {"Indexfinger", 1, 80, {589, 631},
     {{{127, 229}, {174, 229}, {234, 229}, {295, 230}, {346, 228}, {394, 228}, {425, 228},
        {469, 230}, {528, 229}, {589, 228}, {641, 229}}},
     {{kGiven, {107, 749}, {407, 638}, {234, 762}, {382, 751}, {308, 462}, {218, 446}, {104, 463},
        {270, 618}, {108, 600}, {424, 494}}}},
    {"Jaw", 1, 112, {541, 628},
     {{{289, 232}, {361, 233}, {464, 232}}},
     {{kGiven, {290, 597}, {118, 596}}}},
    // "i" lies at (408, 475), not (412, 480): its dot touched the corner of the picture.
    {"Kidney", 1, 112, {557, 630},
     {{{200, 228}, {263, 226}, {331, 226}, {419, 228}, {502, 226}, {581, 225}}},
     {{kGiven, {408, 475}, {323, 653}, {283, 476}, {97, 464}, {120, 663}}}},
    {"Lungs", 1, 112, {548, 647},
     {{{226, 235}, {302, 238}, {391, 235}, {479, 236}, {557, 233}}},
     {{kGiven, {301, 724}, {317, 545}, {85, 715}, {125, 482}}}},
    {"Mouth", 1, 112, {541, 613},
     {{{239, 222}, {334, 222}, {421, 223}, {491, 222}, {554, 222}}},
     {{kGiven, {390, 440}, {217, 406}, {100, 644}, {260, 599}}}},
    {"Nose", 1, 112, {578, 624},
     {{{270, 229}, {360, 230}, {440, 230}, {512, 228}}},
     {{kGiven, {373, 515}, {91, 614}, {262, 662}}}},
    {"Ovary", 1, 112, {540, 581},
     {{{232, 235}, {317, 234}, {398, 235}, {480, 235}, {553, 235}}},
     {{kGiven, {307, 474}, {103, 492}, {96, 693}, {288, 693}}}},
    {"Palm", 1, 112, {551, 610},
     {{{264, 225}, {347, 224}, {413, 224}, {494, 225}}},
     {{kGiven, {326, 459}, {148, 540}, {286, 713}}}},
    {"Quadricep", 1, 80, {550, 616},
     {{{167, 227}, {235, 230}, {296, 227}, {362, 227}, {421, 227}, {460, 228}, {498, 229},
        {556, 228}, {616, 228}}},
     {{kGiven, {108, 698}, {89, 457}, {240, 457}, {409, 453}, {234, 698}, {379, 730}, {163, 567},
        {324, 598}}}},
    {"Ribs", 1, 112, {563, 625},
     {{{292, 220}, {353, 220}, {415, 220}, {497, 220}}},
     {{kGiven, {360, 585}, {122, 453}, {175, 644}}}},
    {"Stomach", 1, 112, {566, 618},
     {{{145, 222}, {210, 220}, {271, 221}, {372, 221}, {476, 221}, {553, 222}, {626, 222}}},
     {{kGiven, {98, 461}, {240, 455}, {88, 673}, {394, 666}, {360, 498}, {250, 694}}}},
    {"Teeth", 1, 112, {541, 620},
     {{{248, 221}, {313, 220}, {396, 219}, {460, 223}, {529, 222}}},
     {{kGiven, {352, 472}, {109, 669}, {310, 668}, {144, 472}}}},
    {"knUckle", 3, 112, {571, 637},
     {{{158, 220}, {247, 221}, {332, 220}, {416, 220}, {496, 223}, {557, 224}, {617, 221}}},
     {{{416, 425}, {90, 465}, kGiven, {248, 443}, {86, 673}, {221, 737}, {383, 643}}}},
    {"Vein", 1, 112, {591, 584},
     {{{290, 219}, {362, 219}, {426, 220}, {487, 220}}},
     {{kGiven, {131, 672}, {353, 645}, {241, 475}}}},
    {"Wrist", 1, 112, {533, 669},
     {{{275, 220}, {368, 219}, {422, 218}, {475, 220}, {540, 220}}},
     {{kGiven, {348, 456}, {355, 656}, {148, 690}, {131, 481}}}},
    // "l" lies at (417, 706), not (419, 706): it touched the edge of the picture.
    {"larynX", 6, 112, {568, 613},
     {{{176, 226}, {248, 227}, {326, 227}, {402, 226}, {490, 225}, {574, 226}}},
     {{{417, 706}, {124, 489}, {120, 679}, {271, 774}, {318, 498}, kGiven}}},
    {"bellY", 5, 112, {544, 627},
     {{{264, 223}, {353, 223}, {414, 222}, {451, 221}, {516, 223}}},
     {{{136, 471}, {310, 478}, {108, 653}, {299, 645}, kGiven}}},
    // The "a" lies at (384, 472), not (389, 480), off the corner of the picture, and the second
    // "i" at (47, 464), not (43, 464), inside the screen's edge; "x" and "t" in "extension"
    // came a little too close, so the word is drawn 0.99 times its size.
    {"horiZontalextension", 5, 70, {516, 625},
     {{{200, 261}, {253, 264}, {299, 261}, {329, 263}, {366, 265}, {416, 265}, {467, 262},
        {505, 263}, {547, 262}, {586, 261}, {218, 185}, {264, 186}, {302, 187}, {340, 186},
        {388, 184}, {436, 187}, {469, 184}, {505, 184}, {551, 186}}},
     {{{182, 616}, {59, 727}, {197, 728}, {58, 599}, kGiven, {292, 717}, {289, 492}, {311, 390},
        {384, 472}, {142, 480}, {306, 621}, {406, 386}, {78, 377}, {245, 806}, {95, 815},
        {173, 390}, {47, 464}, {205, 463}, {349, 809}}},
     0.99f},
}};
// clang-format on

namespace detail {
constexpr bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool isLower(char c) {
    return c >= 'a' && c <= 'z';
}
constexpr bool isSet(vk::Vec2 p) {
    return p.x != 0.0f || p.y != 0.0f;
}

// Each word: 3 to 19 letters, all lower case but one, the level's own letter in upper case
// at the given position.
consteval bool wordsHoldTheirLetter() {
    for (int i = 0; i < kLevels; ++i) {
        const Level& row = kLevelTable[i];
        const int length = int(row.word.size());
        if (length < 3 || length > kMaxLetters) return false;
        if (row.givenPosition < 1 || row.givenPosition > length) return false;
        for (int k = 0; k < length; ++k) {
            const char c = row.word[k];
            if (k == row.givenPosition - 1 ? c != char('A' + i) : !isLower(c)) return false;
        }
    }
    return true;
}

// Every letter has its box, every letter but the given one a home, nothing past the word.
consteval bool rowsAreComplete() {
    for (const Level& row : kLevelTable) {
        const int length = int(row.word.size());
        for (int k = 0; k < kMaxLetters; ++k) {
            const bool inWord = k < length;
            if (isSet(row.boxes[k]) != inWord) return false;
            const bool given = k == row.givenPosition - 1;
            if ((row.homes[k] == kGiven) != given) return false;
            if (!given && isSet(row.homes[k]) != inWord) return false;
        }
        if (row.fontSize <= 0 || row.letterScale <= 0.0f || row.letterScale > 1.0f) return false;
    }
    return true;
}
} // namespace detail

static_assert(detail::wordsHoldTheirLetter(),
              "each word needs 3 to 19 lower-case letters with its level's letter in upper case "
              "at the given position");
static_assert(detail::rowsAreComplete(),
              "each row needs a box for every letter, a home for every letter but the given one "
              "(kGiven for that) and nothing past the word");

// Null for a level outside 1 to 26.
const Level* level(int n);
// "Aa" for level 1 to "Zz" for 26; empty outside.
std::string letterPair(int n);
// Letter k (from 1) of the level's word as a one-letter string: what a box and a draggable
// letter are named, and what a drop compares.
std::string letterOf(int n, int k);
// "PA_8_Obj_%d.png" and "PA15_Sound_%d.mp3" with the level.
std::string picture(int n);
std::string wordSound(int n);
// After a word the stored level goes up by one; at a multiple of 4, and after the last word
// (27), the popup comes before the next board.
constexpr bool popupBefore(int nextLevel) {
    return nextLevel % 4 == 0 || nextLevel == kLevels + 1;
}

} // namespace Alphabet

// The word of each level, A at 0: the shared word table, a view of the level table.
inline constexpr auto _partsName = [] {
    std::array<std::string_view, Alphabet::kLevels> words{};
    for (int i = 0; i < Alphabet::kLevels; ++i)
        words[i] = Alphabet::kLevelTable[i].word;
    return words;
}();
