/*
 * Checks that particle files are read strictly and that a burst emits, ends and starts again as
 * its description says. The parsing tests feed text straight to the parser, from a file in the
 * test data or from a small property list built in memory, and look at the fields or the error
 * that comes back. The system tests drive time by hand in steps of a sixtieth of a second, so the
 * number of updates alone decides how far a burst has come.
 */
#include "TestSupport.hpp"
#include "engine/fx/ParticleDescription.hpp"
#include "engine/fx/ParticleSystem.hpp"
#include "engine/fx/PropertyList.hpp"
#include "engine/scene/DrawList.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace vk;

namespace {
// Gives the file's bytes unchanged. A file that can't be opened comes back as an empty string,
// which the parser rejects, so the caller's assertion on the description stops the test.
std::string readTestFile(const std::string& name) {
    std::ifstream in(std::string(VANTORIK_TEST_DATA) + "/particles/" + name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<!DOCTYPE plist>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}
// A description without a texture is rejected, so bodies that test something else start with this
// entry; otherwise they would fail for the wrong reason.
const std::string kTexture = "<key>textureFileName</key><string>star.png</string>";
} // namespace

TEST(ParticleDescription, ReadsTheEditorsKeysWithDefaultsAndClamps) {
    std::string error;
    const auto d = ParticleDescription::parse(readTestFile("sparkle.plist"), error);
    ASSERT_TRUE(d) << error;
    EXPECT_FLOAT_EQ(d->duration, 0.2f);
    EXPECT_EQ(d->maxParticles, 60);
    EXPECT_FLOAT_EQ(d->gravityY, -180);
    EXPECT_TRUE(d->additive);
    EXPECT_EQ(d->texture, "particle_star.png");
    EXPECT_FLOAT_EQ(d->emissionRate(), 150);

    // Besides the clamp, this body holds blanks around a number, an unknown key with a nested
    // value and a comment, none of which may make the parse fail.
    const auto odd = ParticleDescription::parse(
        plist(kTexture + "<key>maxParticles</key><integer>99999999</integer>"
                         "<key>speed</key><real> 12.5 </real><key>extra</key><array><dict>"
                         "<key>x</key><true/></dict></array><key>flag</key><false/>"
                         "<!-- a note --><key>duration</key><real>-1</real>"),
        error);
    ASSERT_TRUE(odd) << error;
    EXPECT_EQ(odd->maxParticles, 2000); // clamped
    EXPECT_FLOAT_EQ(odd->speed, 12.5f);
    EXPECT_FLOAT_EQ(odd->duration, -1); // emits for ever
    EXPECT_FLOAT_EQ(odd->life, 1);      // absent: the editors' default
    EXPECT_FALSE(odd->additive);
}

// Damaged and hostile files: each gives no description and a reason, never a crash.
TEST(ParticleDescription, RejectsDamagedAndHostileFiles) {
    // Forty arrays, one inside the other and all closed again, so that depth is the only thing
    // wrong with them.
    const std::string deep = [] {
        std::string s = "<key>deep</key>";
        for (int i = 0; i < 40; ++i)
            s += "<array>";
        for (int i = 0; i < 40; ++i)
            s += "</array>";
        return s;
    }();
    // One byte over the limit, the smallest size that must be refused.
    const std::string huge(PropertyList::kMaxBytes + 1, ' ');
    // The file cut short keeps 60 characters: 22 for the first line, 17 for the second and 21 for
    // the opening plist tag, so it ends just before the dict.
    const std::pair<const char*, std::string> cases[] = {
        {"empty", ""},
        {"not xml", "\x89PNG\r\n\x1a\n"},
        {"cut short", plist(kTexture).substr(0, 60)},
        {"no texture", plist("<key>speed</key><real>1</real>")},
        {"texture is a path", plist("<key>textureFileName</key><string>../../etc/passwd</string>")},
        {"absolute texture", plist("<key>textureFileName</key><string>/tmp/x.png</string>")},
        {"texture with a backslash", plist("<key>textureFileName</key><string>a\\b.png</string>")},
        {"not a number", plist(kTexture + "<key>speed</key><real>fast</real>")},
        {"infinite number", plist(kTexture + "<key>speed</key><real>1e999</real>")},
        {"nan", plist(kTexture + "<key>speed</key><real>nan</real>")},
        {"key without value", plist(kTexture + "<key>speed</key>")},
        {"unknown element", plist(kTexture + "<key>speed</key><blob>1</blob>")},
        {"unclosed comment", plist(kTexture + "<!-- forever")},
        {"nested too deep", plist(kTexture + deep)},
        {"unknown entity", plist("<key>textureFileName</key><string>&bomb;</string>")},
        {"text after the end", plist(kTexture) + "<plist/>"},
        {"too large", huge},
    };
    for (const auto& [name, text] : cases) {
        SCOPED_TRACE(name);
        // Declared afresh for each case, so a reason left by an earlier one can't pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(ParticleDescription::parse(text, error));
        EXPECT_FALSE(error.empty());
    }
}

TEST(ParticleSystem, EmitsForItsDurationStopsAtOnceAndRestartsFromTheBeginning) {
    test::StageFixture f;
    std::string error;
    auto d = ParticleDescription::parse(readTestFile("sparkle.plist"), error);
    ASSERT_TRUE(d);
    ParticleSystem burst(d);
    EXPECT_TRUE(burst.isActive());
    burst.stopSystem();
    // Half a second, well past the 0.2 s emission, so a stop that only delayed the burst would
    // show.
    for (int i = 0; i < 30; ++i)
        burst.update(1.0f / 60);
    EXPECT_EQ(burst.particleCount(), 0); // stopped before it emitted anything

    burst.resetSystem();
    int most = 0;
    for (int i = 0; i < 12; ++i) { // 0.2 s: the whole emission
        burst.update(1.0f / 60);
        most = std::max(most, burst.particleCount());
    }
    EXPECT_FALSE(burst.isActive());
    // At 150 particles a second, 0.2 s gives about 30; the bound of 20 leaves room for rounding
    // and for early deaths.
    EXPECT_GT(most, 20);
    EXPECT_LE(most, d->maxParticles);
    DrawList list;
    list.append(burst, Affine{}, 1.0f);
    EXPECT_EQ(int(list.quads().size()), burst.particleCount());
    EXPECT_EQ(list.batchCount(), 1); // one texture, one draw call
    for (int i = 0; i < 60; ++i)
        burst.update(1.0f / 60);
    EXPECT_EQ(burst.particleCount(), 0); // every particle has lived its life
}

TEST(ParticleSystem, AnUnusableDescriptionGivesNoBurstAndOneLogLine) {
    test::StageFixture f;
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is loaded.
    std::ofstream(f.dir.file("broken.plist")) << "<plist><dict><key>";
    int lines = 0;
    // Counts only messages that name this file, so other log lines don't disturb the total.
    Log::setSink([&](LogLevel, std::string_view, std::string_view m) {
        if (m.find("broken.plist") != std::string_view::npos) ++lines;
    });
    auto a = ParticleSystem::create("broken.plist");
    auto b = ParticleSystem::create("broken.plist");
    // The sink holds a reference to the local counter, so it has to go before the test returns.
    Log::setSink({});
    a->resetSystem();
    for (int i = 0; i < 30; ++i)
        a->update(1.0f / 60);
    EXPECT_FALSE(a->isLoaded());
    EXPECT_EQ(a->particleCount(), 0);
    EXPECT_EQ(lines, 1);
}
