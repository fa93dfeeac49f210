#include "TestSupport.hpp"
#include "engine/store/FileStore.hpp"

#include <gtest/gtest.h>

#include <csignal>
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

TEST(FileStore, DamagedFilesReadEmptyAreLoggedOnceAndKeptAside) {
    const char* damaged[] = {
        "",                                              // empty
        "vantorik-settings 1\nbool a true\n",            // cut before the end
        "vantorik-settings 1\nint a 99999999999\nend\n", // out of range
        "vantorik-settings 1\nbool a maybe\nend\n",      // not a bool
        "vantorik-settings 1\nint a 5\nend\nint b 6\n",  // after the end
        "\x89PNG garbage \x01\x02\x03",                  // not ours at all
        "vantorik-settings 1\nint %4 5\nend\n",          // broken escape
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        const std::string path = dir.file("settings");
        { std::ofstream(path, std::ios::binary) << text; }
        std::vector<std::string> lines;
        Log::setEcho(false);
        Log::setSink(
            [&](LogLevel, std::string_view, std::string_view m) { lines.emplace_back(m); });
        FileStore s(path);
        Log::setSink({});
        Log::setEcho(true);
        EXPECT_TRUE(s.entries().empty());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("damaged"), std::string::npos);
        std::ifstream kept(path + ".damaged", std::ios::binary);
        std::string copy((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
        EXPECT_EQ(copy, text);
        s.setInt("fresh", 1);
        s.flush();
        EXPECT_EQ(FileStore(path).getInt("fresh"), 1);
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

TEST(FileStore, EmptyKeysAreRefusedAndEveryDamagedCopyIsKept) {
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
    for (const char* text : {"first damage", "second damage"}) {
        std::ofstream(path, std::ios::binary) << text;
        FileStore s(path);
    }
    Log::setEcho(true);
    auto read = [](const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(read(path + ".damaged"), "first damage");
    EXPECT_EQ(read(path + ".damaged.1"), "second damage");
}
