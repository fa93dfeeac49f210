#include "platform/driver/CommandLine.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Both programs read their options through one table; each takes only the rows it names.
TEST(CommandLine, EachProgramTakesItsOwnOptionsAndRefusesTheRest) {
    const vk::CommandLine driver(
        "vantorik-driver", "usage\n",
        {"--help", "--script", "--assets", "--settings", "--frame", "--seed"});
    // Takes the driver's six options plus --fullscreen and --screen.
    const vk::CommandLine desktop("vantorik", "usage\n",
                                  {"--help", "--fullscreen", "--script", "--screen", "--assets",
                                   "--settings", "--frame", "--seed"});
    struct Case {
        const vk::CommandLine* program;
        std::vector<const char*> args;
        const char* error; // null: accepted
    };
    // The order of the checks shows in the driver's two --fullscreen rows: as the last argument it
    // is reported as lacking a value, and only with "x" after it as unknown. The seed rows sit on
    // both sides of the 32-bit limit: 4294967295 passes, 4294967296 is refused.
    const Case cases[] = {
        {&driver, {"--frame", "1536x2048", "--seed", "4294967295", "--script", "-"}, nullptr},
        {&desktop, {"--fullscreen", "--screen", "PlayArea_7", "--settings", "s"}, nullptr},
        {&driver, {"--script", "--help"}, nullptr}, // a value, whatever it looks like
        {&driver, {"-h", "--no-such"}, nullptr},    // help: the rest does not matter
        {&driver, {"--fullscreen"}, "missing value after --fullscreen"},
        {&driver, {"--fullscreen", "x"}, "unknown option --fullscreen"},
        {&desktop, {"--script"}, "missing value after --script"},
        {&driver, {"--frame", "10x10"}, "--frame takes WxH, e.g. 1080x2340"},
        {&driver, {"--frame", "1080x"}, "--frame takes WxH, e.g. 1080x2340"},
        {&driver, {"--frame", "1080x2340x"}, "--frame takes WxH, e.g. 1080x2340"},
        {&driver, {"--seed", "-1"}, "--seed takes a number from 0 to 4294967295"},
        {&desktop, {"--seed", "4294967296"}, "--seed takes a number from 0 to 4294967295"},
        {&desktop, {"--seed", "12a"}, "--seed takes a number from 0 to 4294967295"},
    };
    for (const Case& c : cases) {
        // The arguments proper start at index 1, after the program's name, as in main.
        std::vector<const char*> argv{"program"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        std::string trace;
        for (const char* a : c.args)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);
        vk::LaunchOptions options;
        std::string error;
        const bool ok = c.program->parse(int(argv.size()), argv.data(), options, error);
        EXPECT_EQ(ok, c.error == nullptr);
        // An accepted line must leave the error empty.
        EXPECT_EQ(error, c.error ? c.error : "");
    }

    vk::LaunchOptions options;
    std::string error;
    const char* argv[] = {"vantorik",     "--frame",  "1536x2048",  "--seed",   "7",
                          "--fullscreen", "--screen", "PlayArea_7", "--script", "-"};
    // The 10 is the number of entries in argv, program name included, and must change with the
    // list. --fullscreen takes no value here, so --screen right after it is still read as an
    // option.
    ASSERT_TRUE(desktop.parse(10, argv, options, error));
    EXPECT_EQ(options.frame, (vk::Size{1536, 2048}));
    EXPECT_EQ(options.seed, 7u);
    EXPECT_TRUE(options.fullscreen);
    EXPECT_EQ(options.startScreen, "PlayArea_7");
    EXPECT_EQ(options.script, "-");
    EXPECT_FALSE(options.help);
}

// The web page hands over its address: the same rows read it, under their address names.
TEST(CommandLine, APageAddressIsReadThroughTheSameRows) {
    struct Case {
        const char* query;
        int scanMillis;
        bool twoSwitches;
        std::optional<std::uint32_t> seed;
        std::size_t warnings;
    };
    const Case cases[] = {
        {"", -1, false, std::nullopt, 0},
        {"?scan=1.5&switches=2&seed=7", 1500, true, 7u, 0},
        {"scan=0&switches=1", 0, false, std::nullopt, 0},
        {"switches=&scan=2.5", 2500, false, std::nullopt, 0}, // no number: one switch
        {"scan=%32", 2000, false, std::nullopt, 0},           // percent-encoded
        // Odd values are said and left as they were; names of no row are the page's own.
        {"scan=11&seed=-1&keep=0&frame=10x10", -1, false, std::nullopt, 2},
        {"scan=abc&scan=1", 1000, false, std::nullopt, 1}, // the last good one holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        vk::LaunchOptions options;
        std::vector<std::string> warnings;
        vk::readAddressOptions(c.query, options, warnings);
        EXPECT_EQ(options.scanMillis, c.scanMillis);
        EXPECT_EQ(options.twoSwitches, c.twoSwitches);
        EXPECT_EQ(options.seed, c.seed);
        EXPECT_EQ(options.frame, (vk::Size{1080, 2340})) << "not an address option";
        EXPECT_EQ(warnings.size(), c.warnings);
    }
    EXPECT_EQ(vk::addressValue("seed=1&keep=0", "keep"), "0");
    EXPECT_EQ(vk::addressValue("seed=1", "keep"), std::nullopt);
}

// A frame size is WxH as scanf's "%u%c%u" read it, each side 16 to 16384 pixels, and nothing
// after it.
TEST(CommandLine, AFrameSizeIsTwoSidesAndAnXAndNothingElse) {
    struct Case {
        const char* text;
        std::optional<vk::Size> size;
    };
    const Case cases[] = {
        {"1080x2340", vk::Size{1080, 2340}},
        {"16x16384", vk::Size{16, 16384}},
        {" 720x +1280", vk::Size{720, 1280}}, // spaces and a plus sign before a side
        {"15x20", std::nullopt},
        {"20x16385", std::nullopt},
        {"-20x20", std::nullopt},
        {"20x-0", std::nullopt},
        {"4294967312x20", std::nullopt}, // past an unsigned, not wrapped round to 16
        {"1080X2340", std::nullopt},
        {"1080x2340 ", std::nullopt},
        {"1080 x2340", std::nullopt},
        {"x2340", std::nullopt},
        {"1080x", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vk::Size size{1, 2};
        EXPECT_EQ(vk::parseFrameSize(c.text, size), c.size.has_value());
        EXPECT_EQ(size, c.size.value_or(vk::Size{1, 2}));
    }
}
