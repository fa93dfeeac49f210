#include "game/tables/CardSets.hpp"
#include "GameFixture.hpp"
#include "engine/assets/Assets.hpp"
#include "engine/assets/FontFace.hpp"

#include "VoiceTexts.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

// Every card of both learning activities has its picture and its voice packaged, and its
// name fits on one line of its board.
TEST(CardSets, EveryCardHasItsPictureAndVoiceAndItsNameFits) {
    GameFixture game; // points the assets at the packaged folder
    const vk::FontFace* font = vk::Assets::font("Font.ttf");
    ASSERT_NE(font, nullptr);
    const int counts[] = {0, 9, 8, 10, 14, 7};
    for (int c = 1; c <= CardSets::kCategories; ++c) {
        EXPECT_EQ(CardSets::cardCount(c), counts[c]);
        const float size = CardSets::kBodyParts[c].nameFontSize;
        for (int i = 1; i <= CardSets::cardCount(c); ++i) {
            const std::string name(CardSets::partName(c, i));
            SCOPED_TRACE(name);
            EXPECT_TRUE(vk::Assets::exists(CardSets::partPicture(c, i)));
            EXPECT_TRUE(vk::Assets::exists(CardSets::partVoice(c, i)));
            const vk::Size text = font->measure(name, size);
            EXPECT_LE(text.width, 260); // the name label's box on the board
            EXPECT_LE(text.height, 65);
        }
    }
    EXPECT_EQ(CardSets::partPicture(1, 2), "PA1_Parts_1_2.png");
    EXPECT_EQ(CardSets::partVoice(3, 10), "PA1_Sound_3_10.mp3");

    const auto board = vk::Assets::pictureSize("PA2_BackBoard.png");
    ASSERT_TRUE(board.has_value());
    for (int i = 1; i <= CardSets::kSenses; ++i) {
        const std::string sentence(CardSets::kSenseSentences[i]);
        SCOPED_TRACE(sentence);
        EXPECT_TRUE(vk::Assets::exists(CardSets::sensePicture(i)));
        EXPECT_TRUE(vk::Assets::exists(CardSets::senseVoice(i)));
        EXPECT_LE(font->measure(sentence, 30).width, board->width - 20);
    }
}

TEST(CardSets, CardsOutsideTheTableHaveNoName) {
    for (auto [c, i] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 10}, {5, 8}, {4, 15}, {-1, -1}})
        EXPECT_TRUE(CardSets::partName(c, i).empty()) << c << "," << i;
    EXPECT_EQ(CardSets::cardCount(0), 0);
    EXPECT_EQ(CardSets::cardCount(6), 0);
    EXPECT_EQ(CardSets::partName(4, 14), "Heart");
}

// Each voice says what its card shows: the recordings are made from the texts in the asset
// sources, which must agree with the names and sentences on the screens.
TEST(CardSets, EveryVoiceSaysWhatItsCardShows) {
    std::map<std::string, std::string> said = voiceTexts();
    ASSERT_FALSE(said.empty()) << "the voice texts live in tools/assets/audio/voices.tsv";
    for (int c = 1; c <= CardSets::kCategories; ++c)
        for (int i = 1; i <= CardSets::cardCount(c); ++i)
            EXPECT_EQ(said[CardSets::partVoice(c, i)], CardSets::partName(c, i));
    for (int i = 1; i <= CardSets::kSenses; ++i)
        EXPECT_EQ(said[CardSets::senseVoice(i)], CardSets::kSenseSentences[i]);
}
