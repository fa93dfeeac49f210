#include "../engine/TestSupport.hpp"
#include "GameFixture.hpp"
#include "ScreenRows.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>

// A damaged install: every packaged file of one kind missing, empty, cut short or replaced by
// garbage. The game still starts, every screen opens and takes a child's taps, and each
// damaged file is named in the log at most once; nothing crashes (the asan build proves it).
// Without a renderer or a sound device the game reads only a picture's size and a sound's
// presence, so a picture cut after its header, or a damaged sound, is the desktop's to
// report (its renderer and mixer tests cover that).
namespace {
namespace fs = std::filesystem;

enum class Damage { Missing, Empty, CutShort, Garbage };

struct Case {
    const char* extension;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.extension << " " << int(c.damage);
}

std::string caseName(const testing::TestParamInfo<Case>& info) {
    static const char* const names[] = {"Missing", "Empty", "CutShort", "Garbage"};
    return std::string(info.param.extension + 1) + names[int(info.param.damage)];
}

// A copy of the packaged assets with every file of one kind damaged; returns their names.
std::vector<std::string> damagedCopy(const fs::path& to, const Case& c) {
    std::vector<std::string> damaged;
    std::mt19937 random(5);
    for (const auto& entry : fs::directory_iterator(vk::defaultAssetsDir())) {
        const fs::path target = to / entry.path().filename();
        if (entry.path().extension() != c.extension) {
            fs::copy_file(entry.path(), target);
            continue;
        }
        damaged.push_back(entry.path().filename().string());
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        switch (c.damage) {
        case Damage::Missing:
            continue;
        case Damage::Empty:
            bytes.clear();
            break;
        case Damage::CutShort:
            bytes.resize(bytes.size() / 2);
            break;
        case Damage::Garbage:
            for (char& b : bytes)
                b = char(random());
            break;
        }
        std::ofstream(target, std::ios::binary) << bytes;
    }
    return damaged;
}

class HostileInstall : public testing::TestWithParam<Case> {};
} // namespace

TEST_P(HostileInstall, EveryScreenOpensAndEachDamagedFileIsLoggedAtMostOnce) {
    vk::test::TempDir dir;
    const std::vector<std::string> damaged = damagedCopy(dir.path, GetParam());
    ASSERT_FALSE(damaged.empty());
    auto options = GameFixture::options({1080, 2340}, {});
    options.assetsDir = dir.path.string();
    vk::HeadlessPlatform platform(options);
    platform.launch();
    platform.wait(5.0);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> x(0, 768), y(0, 1024);
    for (const ScreenEntry& row : ScreenTable::all()) {
        SCOPED_TRACE(row.className);
        platform.stage().replaceScene(row.createScene());
        platform.stage().applyFrameBoundary();
        for (int i = 0; i < 40; ++i) {
            platform.wait(0.1);
            platform.tap({x(random), y(random)});
        }
        EXPECT_FALSE(platform.screenName().empty());
    }
    std::map<std::string, int> mentions;
    for (const auto& line : platform.logLines())
        for (const std::string& name : damaged)
            if (line.message.find(name) != std::string::npos) ++mentions[name];
    const std::string ext = GetParam().extension;
    const bool seenHere =
        GetParam().damage == Damage::Missing ||
        (ext != ".mp3" && !(ext == ".png" && GetParam().damage == Damage::CutShort));
    if (seenHere) {
        EXPECT_FALSE(mentions.empty()) << "no damaged file was reported";
    }
    for (const auto& [name, count] : mentions)
        EXPECT_EQ(count, 1) << name << " was reported " << count << " times";
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, HostileInstall, testing::ValuesIn([] {
        std::vector<Case> cases;
        for (const char* ext : {".png", ".ttf", ".plist", ".mp3"})
            for (Damage d : {Damage::Missing, Damage::Empty, Damage::CutShort, Damage::Garbage})
                cases.push_back({ext, d});
        return cases;
    }()),
    caseName);
