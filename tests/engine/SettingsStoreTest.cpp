/*
 * Exercises the settings store through real files in a temporary folder, with one test of the
 * in-memory store first. The file tests mostly follow one path: put something at the settings
 * path, construct a FileStore there so that loading happens in the constructor, change values,
 * flush, then judge the result by a second store, by the raw bytes or by the log lines. The log
 * sink and echo flag, the file-size limit and the effective user id belong to the whole process,
 * so the tests that change them put them back before going on. The file format shows in the
 * literals: a header line, one typed line per key, and a closing end line.
 */
#include "TestSupport.hpp"
#include "engine/store/FileStore.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vk;

TEST(SettingsStore, MissingKeysReadAsFallbacksAndTypesConvert) {
    MemoryStore s;
    EXPECT_FALSE(s.getBool("nothing"));
    EXPECT_EQ(s.getInt("nothing"), 0);
    EXPECT_EQ(s.getInt("nothing", 7), 7);
    // Both types convert to each other: a stored true reads as the int 1, and a non-zero int such
    // as 12 reads as true.
    s.setBool("flag", true);
    s.setInt("level", 12);
    EXPECT_EQ(s.getInt("flag"), 1);
    EXPECT_TRUE(s.getBool("level"));
}

TEST(FileStore, RoundTripsEveryValueAndOddKeys) {
    test::TempDir dir;
    // Neither deep nor deep/dir is made by the test, so the flush must create the folders itself.
    const std::string path = dir.file("deep/dir/settings");
    {
        FileStore s(path);
        s.setBool("PG_FirstTimeLaunch", true);
        s.setBool("FirstTimeCome", false);
        // Written as a subtraction because 2147483648 does not fit an int, so negating that
        // literal would not give an int constant.
        s.setInt("PA8_Open_Level", -2147483647 - 1);
        s.setInt("big", 2147483647);
        // A space separates the fields of a line and a newline ends it, so this key survives only
        // if both are escaped on disk.
        s.setInt("a key with spaces\nand a newline", 3);
        s.flush();
    }
    FileStore back(path);
    EXPECT_TRUE(back.getBool("PG_FirstTimeLaunch"));
    // A missing key also reads as false, so has() is what proves that the stored false reached the
    // file.
    EXPECT_TRUE(back.has("FirstTimeCome"));
    EXPECT_FALSE(back.getBool("FirstTimeCome"));
    EXPECT_EQ(back.getInt("PA8_Open_Level"), -2147483647 - 1);
    EXPECT_EQ(back.getInt("big"), 2147483647);
    EXPECT_EQ(back.getInt("a key with spaces\nand a newline"), 3);
    // An exact count shows that the key with a newline did not come back as two entries.
    EXPECT_EQ(back.entries().size(), 5u);
}

namespace {
// Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
// string, so comparing with non-empty text also proves that the file exists.
std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
// Log lines written while `fn` runs.
template <class Fn> std::vector<std::string> logOf(Fn&& fn) {
    // The sink appends to this local vector by reference, so it has to be removed before the
    // function returns. Echo is on afterwards, whatever it was before the call.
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
        // Values are compared as plain ints, so a bool line that reads true is expected as 1.
        Values kept;
        bool logged;
    };
    // A bad line is followed by a good one in several cases, to show that reading goes on:
    // 2147483648 is one more than an int holds, so a is dropped while b still reads as 3. A
    // missing end line keeps the values but counts as damage, whereas other line ends and a
    // leading byte-order mark do not.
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
        {"vantorik-settings 1\nint a 5\nend\nint b 6\n", {{"a", 5}}, true},     // after the end
        {"vantorik-settings 1\nint %4 5\nint b 3\nend\n", {{"b", 3}}, true},    // broken escape
        {"\xEF\xBB\xBFvantorik-settings 1\nint a 4\nend\n", {{"a", 4}}, false}, // byte-order mark
        {"vantorik-settings 1\rint a 4\rbool b true\rend\r",
         {{"a", 4}, {"b", 1}},
         false}, // CR only
        {"\xEF\xBB\xBFvantorik-settings 1\r\nint a 4\nbool b true\rend",
         {{"a", 4}, {"b", 1}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        test::TempDir dir;
        const std::string path = dir.file("settings");
        { std::ofstream(path, std::ios::binary) << c.text; }
        std::unique_ptr<FileStore> s;
        // Loading happens in the constructor, so the store is built inside logOf; the pointer lets
        // it outlive the lambda for the checks below.
        const auto lines = logOf([&] { s = std::make_unique<FileStore>(path); });
        Values kept;
        for (const auto& [key, v] : s->entries())
            kept[key] = v.value;
        EXPECT_EQ(kept, c.kept);
        // This must stop the test on failure, because lines[0] is read further down.
        ASSERT_EQ(lines.size(), c.logged ? 1u : 0u);
        if (!c.logged) continue;
        const bool empty = c.text[0] == '\0'; // nothing to keep: no copy takes a place
        EXPECT_NE(lines[0].find(empty ? "empty" : "damaged"), std::string::npos) << lines[0];
        EXPECT_EQ(std::filesystem::exists(path + ".damaged"), !empty);
        if (!empty) {
            // The copy holds the damaged text byte for byte, including the lines that were read
            // successfully.
            EXPECT_EQ(readFile(path + ".damaged"), c.text);
        }
        s->setInt("fresh", 1);
        s->flush();
        FileStore again(path);
        EXPECT_EQ(again.getInt("fresh"), 1);
        for (const auto& [key, v] : c.kept)
            EXPECT_EQ(again.getInt(key), v);
        // The flush rewrote the whole file from memory, so parsing it strictly must succeed:
        // nothing of the bad lines may be carried over.
        std::map<std::string, SettingsStore::Value> parsed;
        EXPECT_TRUE(FileStore::parse(readFile(path), parsed)) << "the file is clean again";
    }
}

TEST(FileStore, AMissingFileIsAFirstLaunchAndNotLogged) {
    test::TempDir dir;
    int lines = 0;
    Log::setSink([&](LogLevel, std::string_view, std::string_view) { ++lines; });
    FileStore s(dir.file("settings"));
    // The sink refers to the local counter and must be gone before the test ends.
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
        // The child never leaves this loop, so it cannot return into the test runner; only the
        // signal ends it. Each round's child starts from the file the previous one left, so the
        // two early values have to pass through a chain of killed writers.
        if (child == 0) {
            FileStore s(path);
            for (int i = 0;; ++i) {
                s.setInt("counter", i);
                // The extra keys make each file longer, which gives the kill more chance to land
                // inside a write.
                for (int k = 0; k < 20; ++k)
                    s.setInt("padding" + std::to_string(k), i * k);
                s.flush();
            }
        }
        // The wait grows from 2.0 ms in round 0 to 15.3 ms in round 19, so the kills fall at
        // different points of the child's start and flushes.
        usleep(useconds_t(2000 + round * 700));
        // SIGKILL cannot be caught, so no destructor or clean-up in the child gets to finish a
        // write.
        kill(child, SIGKILL);
        int status = 0;
        // Waiting reaps the child and makes sure it is gone before the file is read.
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
    // Two rounds more than there are places. The texts expected below fit a kDamagedCopies of 8:
    // rounds 0 to 7 fill the places, round 8 replaces damage 0 in the first, and round 9 replaces
    // damage 1 in the second. Changing the constant means changing those texts.
    for (int k = 0; k < FileStore::kDamagedCopies + 2; ++k) {
        std::ofstream(path, std::ios::binary) << "damage " << k;
        lastLog = logOf([&] { FileStore s(path); });
        // Distinct times, so "oldest" is well defined even on a coarse file system.
        for (int n = 0; n < FileStore::kDamagedCopies; ++n) {
            const std::string copy = path + (n ? ".damaged." + std::to_string(n) : ".damaged");
            // Finds the place this round's copy went to and dates it 100 - k hours back, so round
            // 0 is 100 hours old and round 9 is 91. A later round is therefore always younger than
            // an earlier one.
            if (readFile(copy) == "damage " + std::to_string(k))
                std::filesystem::last_write_time(copy,
                                                 std::filesystem::file_time_type::clock::now() -
                                                     std::chrono::hours(100 - k));
        }
    }
    EXPECT_EQ(readFile(path + ".damaged"), "damage 8") << "the oldest made room first";
    EXPECT_EQ(readFile(path + ".damaged.1"), "damage 9");
    EXPECT_EQ(readFile(path + ".damaged.2"), "damage 2");
    // The first place has no number, so the last valid suffix is one less than the count and this
    // name must stay unused.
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
    // This process is alive, but its store has not written yet, so a file with its own number must
    // be a leftover from an earlier process that had the same id.
    const std::string mine = path + ".tmp." + std::to_string(::getpid());
    const std::string running = path + ".tmp.1"; // a live process may still be writing
    // Ends like a temporary file but does not begin with the settings path, so the clean-up must
    // not match it.
    const std::string other = dir.file("unrelated.tmp.5");
    for (const std::string& f : {dead, mine, running, other})
        std::ofstream(f) << "half a file";
    const auto lines = logOf([&] { FileStore s(path); });
    EXPECT_FALSE(std::filesystem::exists(dead));
    EXPECT_FALSE(std::filesystem::exists(mine));
    EXPECT_TRUE(std::filesystem::exists(running));
    EXPECT_TRUE(std::filesystem::exists(other));
    // Both removals are reported in a single line that carries the count.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("removed 2"), std::string::npos) << lines[0];
}

TEST(FileStore, APathThatIsADirectoryIsRefusedAndLeftAlone) {
    test::TempDir dir;
    const std::string path = dir.file("settings");
    std::filesystem::create_directory(path);
    // A file inside would reveal a directory that was emptied, replaced or moved aside.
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
    // Still one entry, so the flush put no temporary file into the directory either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path),
                            std::filesystem::directory_iterator()),
              1);
}

// Whatever sits at the settings path, the game starts at once: only a regular file is read,
// never more than the cap; anything else is left alone and the settings live in memory.
TEST(FileStore, EveryKindOfPathStartsAtOnceAndOnlyRegularFilesAreRead) {
    namespace fs = std::filesystem;
    const std::string valid = "vantorik-settings 1\nint PA8_Open_Level 9\nend\n";
    struct Case {
        const char* name;
        std::function<void(const std::string& path, const test::TempDir& dir)> make;
        const char* logged; // what the one log line says; nullptr: no line
        bool usable;        // written to afterwards
        bool movedAside;    // the old file is kept as <path>.damaged
        int level;          // PA8_Open_Level as read
    };
    // Reading an endless device would never finish, and opening a pipe without a writer normally
    // blocks, so a store that tried either would hang here. The kind has to be known before any
    // content is read.
    const Case cases[] = {
        {"link to /dev/zero", [](auto& p, auto&) { fs::create_symlink("/dev/zero", p); },
         "is a device", false, false, 0},
        {"link to /dev/urandom", [](auto& p, auto&) { fs::create_symlink("/dev/urandom", p); },
         "is a device", false, false, 0},
        {"a pipe", [](auto& p, auto&) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, "is a pipe",
         false, false, 0},
        {"a socket",
         [](auto& p, auto&) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             // Strictly less, because the copy below takes the terminating zero as well.
             ASSERT_LT(p.size(), sizeof address.sun_path);
             std::memcpy(address.sun_path, p.c_str(), p.size() + 1);
             // Binding creates the socket's entry in the file system, and that entry stays after
             // the descriptor is closed.
             ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             ::close(fd);
         },
         "is a socket", false, false, 0},
        {"a file over the cap",
         [&](auto& p, auto&) {
             std::ofstream out(p, std::ios::binary);
             out << valid;
             // The file exceeds the cap by exactly the size of the valid text. Although it begins
             // with good settings, the expected level is 0, so no part of an oversized file is
             // used.
             out << std::string(FileStore::kMaxFileBytes, '\n');
         },
         "larger than a settings file can be", true, true, 0},
        {"a link to a settings file",
         [&](auto& p, auto& d) {
             std::ofstream(d.file("real"), std::ios::binary) << valid;
             fs::create_symlink(d.file("real"), p);
         },
         nullptr, true, false, 9},
        {"a file just under the cap",
         [&](auto& p, auto&) {
             // One long key fills it to the byte.
             const std::size_t rest = FileStore::kMaxFileBytes - valid.size() - 7;
             // The added line takes 4 + rest + 3 bytes and goes in before the final end line, so
             // the total is valid.size() + rest + 7, which is the cap itself. A file of exactly
             // that size is still read.
             std::ofstream(p, std::ios::binary) << valid.substr(0, valid.size() - 4) << "int "
                                                << std::string(rest, 'k') << " 1\nend\n";
             ASSERT_EQ(fs::file_size(p), FileStore::kMaxFileBytes);
         },
         nullptr, true, false, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file("settings");
        c.make(path, dir);
        std::unique_ptr<FileStore> s;
        const auto lines = logOf([&] { s = std::make_unique<FileStore>(path); });
        EXPECT_EQ(s->getInt("PA8_Open_Level"), c.level);
        EXPECT_EQ(s->usable(), c.usable);
        if (c.logged) {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
        } else {
            // The streamed message is evaluated only when the check fails, so indexing lines here
            // does not touch an empty vector.
            EXPECT_TRUE(lines.empty()) << lines[0];
        }
        EXPECT_EQ(fs::exists(path + ".damaged"), c.movedAside);
        // symlink_status does not follow links, so a link to a device is compared as a link and
        // replacing it with a regular file would show.
        const auto kindBefore = fs::symlink_status(path).type();
        s->setInt("PA8_Open_Level", 4);
        s->flush();
        EXPECT_EQ(s->getInt("PA8_Open_Level"), 4) << "the game plays on";
        if (!c.usable) {
            EXPECT_EQ(fs::symlink_status(path).type(), kindBefore) << "left alone";
        } else {
            EXPECT_EQ(FileStore(path).getInt("PA8_Open_Level"), 4);
        }
    }
}

namespace {
// Runs `fn` as an ordinary user when this process is root, who may write anywhere.
template <class Fn> void asUser(Fn&& fn) {
    // Only the effective id changes. The process keeps root as its real id, which is what lets it
    // switch back after fn. When it is not root, fn simply runs as it is.
    const bool root = ::geteuid() == 0;
    if (root) {
        ASSERT_EQ(::seteuid(65534), 0);
    }
    fn();
    if (root) {
        ASSERT_EQ(::seteuid(0), 0);
    }
}
} // namespace

// A flush that cannot write is said once per cause and once when writing works again; it
// leaves no temporary file, the game keeps its settings and a later flush writes them.
TEST(FileStore, WriteFailuresAreSurvivedSaidOnceAndMendedLater) {
    namespace fs = std::filesystem;
    struct Case {
        const char* name;
        const char* settings; // under the test's folder
        // Both run as the process's own user, outside asUser, so they can change permissions that
        // then bind the flushes.
        std::function<void(FileStore&, const test::TempDir&)> breakIt, mendIt;
        const char* cause;   // in the log line
        // Needed where permission bits are the obstacle, since root ignores them and the flush
        // would succeed.
        bool asUser = false; // flushes as an ordinary user
    };
    rlimit unlimited{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    const Case cases[] = {
        {"a file-size limit", "settings",
         [&](FileStore&, auto&) {
             rlimit none = unlimited;
             // Only the soft limit drops to zero, so an ordinary user can raise it again. A write
             // over the limit also raises SIGXFSZ, whose default action ends the process, so the
             // expected log line can appear only if that signal is ignored or handled.
             none.rlim_cur = 0;
             ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
         },
         [&](FileStore&, auto&) { ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &unlimited), 0); },
         "File too large"},
        {"a full disk", "settings",
         [](FileStore& s, auto&) {
             s.setWriteCall([](int, const void*, std::size_t) {
                 // The expected cause is the system's text for this error, so errno has to be set
                 // as a real failed write would set it. An empty function puts the normal call
                 // back.
                 errno = ENOSPC;
                 return -1L;
             });
         },
         [](FileStore& s, auto&) { s.setWriteCall({}); }, "No space left on device"},
        {"a folder that is a file", "home/.local/share/vantorik/settings",
         [](FileStore&, auto& d) {
             fs::create_directories(d.file("home"));
             // A regular file stands where a folder is needed, so nothing can be created beneath
             // it.
             std::ofstream(d.file("home/.local")) << "x";
         },
         [](FileStore&, auto& d) { fs::remove(d.file("home/.local")); }, "cannot make the folder "},
        {"a read-only home", "home/.local/share/vantorik/settings",
         [](FileStore&, auto& d) {
             fs::create_directories(d.file("home"));
             fs::permissions(d.file("home"), fs::perms(0555));
         },
         [](FileStore&, auto& d) { fs::permissions(d.file("home"), fs::perms(0755)); },
         "cannot make the folder ", true},
        {"a read-only folder", "ro/settings",
         [](FileStore&, auto& d) {
             fs::create_directories(d.file("ro"));
             fs::permissions(d.file("ro"), fs::perms(0555));
         },
         [](FileStore&, auto& d) { fs::permissions(d.file("ro"), fs::perms(0777)); },
         "Permission denied", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.file(c.settings);
        // Opened before anything is broken, so the constructor meets only a missing file and the
        // failure belongs to flush alone.
        FileStore s(path);
        c.breakIt(s, dir);
        const auto failing = logOf([&] {
            for (int tap = 0; tap < 20; ++tap) {
                s.setInt("PA8_Open_Level", tap);
                if (c.asUser)
                    asUser([&] { s.flush(); });
                else
                    s.flush();
            }
        });
        // Mended before the checks, because a failing ASSERT leaves the test at once and would
        // otherwise leave the whole process under the file-size limit.
        c.mendIt(s, dir);
        ASSERT_EQ(failing.size(), 1u) << "one line for the whole run";
        EXPECT_NE(failing[0].find(c.cause), std::string::npos) << failing[0];
        if (std::string(c.cause) == "cannot make the folder ") {
            // The message names the topmost folder that failed, home/.local, and not the deepest
            // one that was wanted.
            EXPECT_NE(failing[0].find(dir.file("home/.local") + ":"), std::string::npos)
                << failing[0];
        }
        EXPECT_FALSE(s.writeFailure().empty());
        EXPECT_EQ(s.getInt("PA8_Open_Level"), 19) << "the game keeps its settings";
        for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
            EXPECT_EQ(entry.path().string().find(".tmp."), std::string::npos)
                << entry.path() << " was left behind";
        }

        const auto mended = logOf([&] {
            s.setInt("PA8_Open_Level", 20);
            s.flush();
            // The second flush must add nothing: recovery is announced once, not for each
            // successful write.
            s.flush();
        });
        ASSERT_EQ(mended.size(), 1u);
        EXPECT_NE(mended[0].find("written again"), std::string::npos) << mended[0];
        EXPECT_TRUE(s.writeFailure().empty());
        EXPECT_EQ(FileStore(path).getInt("PA8_Open_Level"), 20);
    }
}

// A settings path that is a link stays a link: the file it leads to takes the new values,
// written beside it; a link that leads nowhere or round in a loop is said once and the game
// plays on with settings in memory, leaving the link alone.
TEST(FileStore, ALinkIsWrittenThroughAndABrokenOneIsLeftAlone) {
    namespace fs = std::filesystem;
    const std::string valid = "vantorik-settings 1\nint PA8_Open_Level 9\nend\n";
    struct Case {
        const char* name;
        std::function<void(const test::TempDir&)> make; // makes dir/settings a link
        const char* logged;                             // nullptr: no line, written through
    };
    const Case cases[] = {
        {"a link to a file elsewhere",
         [&](auto& d) {
             fs::create_directory(d.file("real"));
             std::ofstream(d.file("real/kept")) << valid;
             // A relative target is resolved from the folder that holds the link, not from the
             // working directory. The next case chains a relative link to an absolute one, so both
             // forms have to be followed.
             fs::create_symlink("real/kept", d.file("settings"));
         },
         nullptr},
        {"a link to a link to a file",
         [&](auto& d) {
             fs::create_directory(d.file("real"));
             std::ofstream(d.file("real/kept")) << valid;
             fs::create_symlink(d.file("real/kept"), d.file("middle"));
             fs::create_symlink("middle", d.file("settings"));
         },
         nullptr},
        {"a dangling link",
         [](auto& d) { fs::create_symlink(d.file("gone/nowhere"), d.file("settings")); },
         "a link to nothing"},
        {"a loop", [](auto& d) { fs::create_symlink("settings", d.file("settings")); },
         "a loop of links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        c.make(dir);
        const std::string path = dir.file("settings");
        const std::string linkedTo = fs::read_symlink(path).string();
        std::unique_ptr<FileStore> s;
        // One capture covers the load and both flushes, so a broken link may log only once over
        // all three. The second flush also shows that the first left the link in a state that can
        // be written through again.
        const auto lines = logOf([&] {
            s = std::make_unique<FileStore>(path);
            s->setInt("PA8_Open_Level", 12);
            s->flush();
            s->setInt("PA8_Open_Level", 13);
            s->flush();
        });
        EXPECT_TRUE(fs::is_symlink(path)) << "the link itself is never replaced";
        EXPECT_EQ(fs::read_symlink(path).string(), linkedTo);
        EXPECT_EQ(s->getInt("PA8_Open_Level"), 13);
        if (!c.logged) {
            EXPECT_TRUE(lines.empty()) << lines[0];
            // Comparing the target's exact bytes proves that the values went to the linked file
            // and not to a new one at the link's place.
            EXPECT_EQ(readFile(dir.file("real/kept")),
                      "vantorik-settings 1\nint PA8_Open_Level 13\nend\n");
            EXPECT_EQ(FileStore(path).getInt("PA8_Open_Level"), 13);
            EXPECT_TRUE(s->whyNotKept().empty());
        } else {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_NE(lines[0].find(c.logged), std::string::npos) << lines[0];
            EXPECT_FALSE(s->usable());
            EXPECT_FALSE(s->whyNotKept().empty());
        }
        // Nothing but what the case made: no temporary file, no copy, no new file.
        for (const auto& entry : fs::recursive_directory_iterator(dir.path)) {
            // This iterator does not descend through directory links by default, so the loop and
            // the dangling link are just listed by name. A folder called gone would fail the
            // check, as the store must not create the missing target.
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "settings" || name == "real" || name == "kept" || name == "middle")
                << entry.path() << " was made";
        }
    }
}

// A copy aside that holds nothing takes one of the kept places for nothing: an empty file
// is not copied, and empty copies an earlier start left are removed.
TEST(FileStore, NoEmptyCopyIsKeptAside) {
    namespace fs = std::filesystem;
    test::TempDir dir;
    const std::string path = dir.file("settings");
    std::ofstream(path + ".damaged"); // left by a start killed while it copied
    // Place 2 is left free on purpose, so the search for empty copies must not stop at the first
    // gap.
    std::ofstream(path + ".damaged.3");
    std::ofstream(path + ".damaged.1") << "something to save";
    // The braces matter: with parentheses this line would declare a new stream named path and
    // create no file.
    std::ofstream{path}; // an empty settings file
    Log::setEcho(false);
    { FileStore s(path); }
    Log::setEcho(true);
    EXPECT_FALSE(fs::exists(path + ".damaged"));
    EXPECT_FALSE(fs::exists(path + ".damaged.3"));
    EXPECT_EQ(readFile(path + ".damaged.1"), "something to save");
    EXPECT_FALSE(fs::exists(path)) << "the empty file is gone, not kept";
    // The one copy with content is all that may remain, and it keeps its number although the place
    // before it is now free.
    for (const auto& entry : fs::directory_iterator(dir.path))
        EXPECT_EQ(entry.path().filename(), "settings.damaged.1") << entry.path();
}
