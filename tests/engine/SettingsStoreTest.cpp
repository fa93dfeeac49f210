#include "TestSupport.hpp"
#include "engine/store/FileStore.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sys/wait.h>
#include <unistd.h>

using namespace vk;

TEST(SettingsStore, MissingKeysReadAsFallbacksAndTypesConvert) {
    MemoryStore s;
    EXPECT_FALSE(s.getBool("nothing"));
    EXPECT_EQ(s.getInt("nothing"), 0);
    EXPECT_EQ(s.getInt("nothing", 7), 7);
    s.setBool("flag", true);
    s.setInt("level", 12);
    EXPECT_EQ(s.getInt("flag"), 1);
    EXPECT_TRUE(s.getBool("level"));
}

TEST(FileStore, RoundTripsEveryValueAndOddKeys) {
    test::TempDir dir;
    const std::string path = dir.file("deep/dir/settings");
    {
        FileStore s(path);
        s.setBool("PG_FirstTimeLaunch", true);
        s.setBool("FirstTimeCome", false);
        s.setInt("PA8_Open_Level", -2147483647 - 1);
        s.setInt("big", 2147483647);
        s.setInt("a key with spaces\nand a newline", 3);
        s.flush();
    }
    FileStore back(path);
    EXPECT_TRUE(back.getBool("PG_FirstTimeLaunch"));
    EXPECT_TRUE(back.has("FirstTimeCome"));
    EXPECT_FALSE(back.getBool("FirstTimeCome"));
    EXPECT_EQ(back.getInt("PA8_Open_Level"), -2147483647 - 1);
    EXPECT_EQ(back.getInt("big"), 2147483647);
    EXPECT_EQ(back.getInt("a key with spaces\nand a newline"), 3);
    EXPECT_EQ(back.entries().size(), 5u);
}

namespace {
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Log lines written while `fn` runs.
template <class Fn> std::vector<std::string> logOf(Fn&& fn) {
    std::vector<std::string> lines;
    Log::setEcho(false);
    Log::setSink([&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
    fn();
    Log::setSink({});
    Log::setEcho(true);
    return lines;
}
} // namespace

// One bad line costs that line, not the child's progress; only a file that is not ours at all
// reads as empty. Whatever was not read is kept in a copy beside the file.
TEST(FileStore, DamagedFilesKeepWhatReadsLogOnceAndKeepACopy) {
    using Values = std::map<std::string, int>;
    struct Case {
        const char* text;
        Values kept;
        bool logged;
    };
    const Case cases[] = {
        {"", {}, true},                             // empty
        {"\x89PNG garbage \x01\x02\x03", {}, true}, // not ours at all
        {"vantorik-settings 1\r\nint PA8_Open_Level 12\r\nbool b true\r\nend\r\n",
         {{"PA8_Open_Level", 12}, {"b", 1}},
         false},                                                  // Windows line ends
        {"vantorik-settings 1\nbool a true\n", {{"a", 1}}, true}, // cut before the end
        {"vantorik-settings 1\nint a 2147483648\nint b 3\nend\n", {{"b", 3}}, true}, // too big
        {"vantorik-settings 1\nint a 0x10\nint b 3\nend\n", {{"b", 3}}, true},
        {"vantorik-settings 1\nbool a maybe\nint b 3\nend\n", {{"b", 3}}, true},
        {"vantorik-settings 1\nint a 5\nend\nint b 6\n", {{"a", 5}}, true},  // after the end
        {"vantorik-settings 1\nint %4 5\nint b 3\nend\n", {{"b", 3}}, true}, // broken escape
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempDir dir;
        const std::string path = dir.file("settings");
        { std::ofstream(path, std::ios::binary) << c.text; }
        std::unique_ptr<FileStore> s;
        const auto lines = logOf([&] { s = std::make_unique<FileStore>(path); });
        Values kept;
        for (const auto& [key, v] : s->entries())
            kept[key] = v.value;
        EXPECT_EQ(kept, c.kept);
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (!c.logged) continue;
        EXPECT_NE(lines[0].find("damaged"), std::string::npos);
        EXPECT_EQ(readFile(path + ".damaged"), c.text);
        s->setInt("fresh", 1);
        s->flush();
        FileStore again(path);
        EXPECT_EQ(again.getInt("fresh"), 1);
        for (const auto& [key, v] : c.kept)
            EXPECT_EQ(again.getInt(key), v);
        std::map<std::string, SettingsStore::Value> parsed;
        EXPECT_TRUE(FileStore::parse(readFile(path), parsed)) << "the file is clean again";
    }
}

TEST(FileStore, AMissingFileIsAFirstLaunchAndNotLogged) {
    test::TempDir dir;
    int lines = 0;
    Log::setSink([&](LogLevel, std::string_view, std::string_view) { ++lines; });
    FileStore s(dir.file("settings"));
    Log::setSink({});
    EXPECT_TRUE(s.entries().empty());
    EXPECT_EQ(lines, 0);
}

// Kills a writer in the middle of its flushes, many times over: the file on disk always
// holds a complete store, and the value flushed before the storm is never lost.
TEST(FileStore, KillDuringWritesLosesNoEarlierValue) {
    test::TempDir dir;
    const std::string path = dir.file("settings");
    {
        FileStore s(path);
        s.setInt("PA8_Open_Level", 7);
        s.setBool("PG_FirstTimeLaunch", true);
        s.flush();
    }
    for (int round = 0; round < 20; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            FileStore s(path);
            for (int i = 0;; ++i) {
                s.setInt("counter", i);
                for (int k = 0; k < 20; ++k)
                    s.setInt("padding" + std::to_string(k), i * k);
                s.flush();
            }
        }
        usleep(useconds_t(2000 + round * 700));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        std::string text;
        {
            std::ifstream in(path, std::ios::binary);
            text.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
        std::map<std::string, SettingsStore::Value> values;
        ASSERT_TRUE(FileStore::parse(text, values)) << "round " << round << ":\n" << text;
        EXPECT_EQ(values["PA8_Open_Level"].value, 7);
        EXPECT_EQ(values["PG_FirstTimeLaunch"].value, 1);
    }
}

TEST(FileStore, EmptyKeysAreRefusedAndDamagedCopiesAreBoundedOldestFirst) {
    test::TempDir dir;
    const std::string path = dir.file("settings");
    Log::setEcho(false);
    {
        FileStore s(path);
        s.setInt("PA8_Open_Level", 5);
        s.setBool("", true); // refused: the file could not be read back
        s.flush();
    }
    EXPECT_EQ(FileStore(path).getInt("PA8_Open_Level"), 5);
    Log::setEcho(true);
    std::vector<std::string> lastLog;
    for (int k = 0; k < FileStore::kDamagedCopies + 2; ++k) {
        std::ofstream(path, std::ios::binary) << "damage " << k;
        lastLog = logOf([&] { FileStore s(path); });
        // Distinct times, so "oldest" is well defined even on a coarse file system.
        for (int n = 0; n < FileStore::kDamagedCopies; ++n) {
            const std::string copy = path + (n ? ".damaged." + std::to_string(n) : ".damaged");
            if (readFile(copy) == "damage " + std::to_string(k))
                std::filesystem::last_write_time(copy,
                                                 std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::hours(100 - k));
        }
    }
    EXPECT_EQ(readFile(path + ".damaged"), "damage 8") << "the oldest made room first";
    EXPECT_EQ(readFile(path + ".damaged.1"), "damage 9");
    EXPECT_EQ(readFile(path + ".damaged.2"), "damage 2");
    EXPECT_FALSE(
        std::filesystem::exists(path + ".damaged." + std::to_string(FileStore::kDamagedCopies)));
    ASSERT_EQ(lastLog.size(), 1u);
    EXPECT_NE(lastLog[0].find("kept as " + path + ".damaged.1"), std::string::npos) << lastLog[0];
    EXPECT_NE(lastLog[0].find("oldest"), std::string::npos);
}

TEST(FileStore, StaleTemporaryFilesAreRemovedAtStartOthersLeftAlone) {
    test::TempDir dir;
    const std::string path = dir.file("settings");
    const std::string dead = path + ".tmp.2147483000"; // no such process
    const std::string mine = path + ".tmp." + std::to_string(::getpid());
    const std::string running = path + ".tmp.1"; // a live process may still be writing
    const std::string other = dir.file("unrelated.tmp.5");
    for (const std::string& f : {dead, mine, running, other})
        std::ofstream(f) << "half a file";
    const auto lines = logOf([&] { FileStore s(path); });
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("removed 2"), std::string::npos) << lines[0];
}

TEST(FileStore, APathThatIsADirectoryIsRefusedAndLeftAlone) {
    test::TempDir dir;
    const std::string path = dir.file("settings");
    std::filesystem::create_directory(path);
    std::ofstream(path + "/inside") << "x";
    std::unique_ptr<FileStore> s;
    const auto lines = logOf([&] { s = std::make_unique<FileStore>(path); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("is a directory"), std::string::npos);
    EXPECT_FALSE(s->usable());
    s->setInt("PA8_Open_Level", 3);
    s->flush();
    EXPECT_EQ(s->getInt("PA8_Open_Level"), 3) << "the game plays on with settings in memory";
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(readFile(path + "/inside"), "x");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path),
                            std::filesystem::directory_iterator()),
              1);
}
