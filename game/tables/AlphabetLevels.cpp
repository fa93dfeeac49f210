#include "game/tables/AlphabetLevels.hpp"

#include "game/app/Numbered.hpp"

namespace Alphabet {

const Level* level(int n) {
    return n >= 1 && n <= kLevels ? &kLevelTable[n - 1] : nullptr;
}

std::string letterPair(int n) {
    if (!level(n)) return {};
    return {char('A' + n - 1), char('a' + n - 1)};
}

std::string letterOf(int n, int k) {
    const Level* row = level(n);
    if (!row || k < 1 || k > int(row->word.size())) return {};
    return std::string(1, row->word[k - 1]);
}

// The patterns stay literal, so that the asset check can match them against the package.
std::string picture(int n) {
    return numbered("PA_8_Obj_%d.png", n);
}

std::string wordSound(int n) {
    return numbered("PA15_Sound_%d.mp3", n);
}

} // namespace Alphabet
