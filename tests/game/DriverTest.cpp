/*
 * Runs short driver scripts against the launched headless game and checks what a caller gets back:
 * the return value of run(), the dump lines on out and the message on err. A script that fails
 * returns 2, and one that ends by quit returns 0. A separate check feeds broken UTF-8 straight to
 * JsonWriter.
 */
#include "GameFixture.hpp"
#include "platform/driver/JsonWriter.hpp"
#include "platform/driver/ScriptRunner.hpp"

#include <gtest/gtest.h>

#include <sstream>

TEST(Driver, BadCommandsStopTheScriptWithTheirLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"wait 1\njump 3\n", "line 2: unknown command \"jump\""},
        {"# comment\n\ntap 10\n", "line 3: tap takes two numbers"},
        {"wait -1\n", "line 1: wait takes"},
        {"wait nan\n", "line 1: wait takes"},
        {"tap 1 2 3\n", "line 1: tap takes"},
        {"drag 1 2 3 4 0\n", "line 1: drag takes"},
        {"wheel 1 2\n", "line 1: wheel takes X Y NOTCHES"},
        {"wheel 1 2 5000\n", "line 1: wheel takes"},
        {"key home\n", "line 1: key takes"},
        {"open NoSuchScreen\n", "line 1: open takes one screen class"},
        {"dump now\n", "line 1: dump takes no arguments"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        GameFixture game;
        std::istringstream in(c.script);
        std::ostringstream out, err;
        vk::ScriptRunner runner(game.platform, out, err);
        EXPECT_EQ(runner.run(in), 2);
        // rfind with position 0 can match only at the start, so this is a starts-with test and the
        // table may give just the beginning of a message.
        EXPECT_EQ(err.str().rfind(c.error, 0), 0u) << err.str();
        EXPECT_EQ(out.str(), "");
    }
}

TEST(Driver, DumpIsOneLineAndTimeAdvancesOnlyOnWaitAndTaps) {
    GameFixture game;
    std::istringstream in(
        "dump\nwait 0.5\ntap 10 10\ndump\nopen LevelScreen\ndump\nquit\nwait 9\n");
    std::ostringstream out, err;
    vk::ScriptRunner runner(game.platform, out, err);
    EXPECT_EQ(runner.run(in), 0);
    std::vector<std::string> lines;
    std::istringstream split(out.str());
    for (std::string l; std::getline(split, l);)
        lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].rfind("{\"time\":0,\"screen\":\"MainScreen\"", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("\"time\":0.51666"), std::string::npos); // 30 frames and the tap's one
    EXPECT_NE(lines[2].find("\"screen\":\"LevelScreen\""), std::string::npos);
    EXPECT_DOUBLE_EQ(game.platform.time(), 31.0 / 60.0); // nothing ran after quit
}

TEST(Driver, TheDumpIsValidUtf8WhateverTheSettingsHold) {
    vk::JsonWriter j;
    j.beginObject()
        .key("caf\xe9")
        .value(std::string("ok \xc3\xa9 \xed\xa0\x80 \xf0\x9f\x98\x80"))
        .endObject();
    EXPECT_EQ(j.str(), "{\"caf\\ufffd\":\"ok \xc3\xa9 \\ufffd\\ufffd\\ufffd \xf0\x9f\x98\x80\"}");
}
