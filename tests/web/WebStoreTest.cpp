/*
 * Checks how WebStore loads settings from a text and hands text back through two callbacks, one
 * for writing and one for keeping aside what it could not fully read. Page stands in for the
 * browser's side by recording both kinds of call. The written text is read back with FileStore's
 * own parser, which ties the two stores to one format.
 */
#include "platform/web/WebStore.hpp"
#include "engine/core/Log.hpp"
#include "engine/store/FileStore.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vk;

namespace {
// Both callbacks capture this, so a Page has to outlive the stores made from it and stay where it
// is.
struct Page {
    std::vector<std::string> written, keptAside;
    WebStore store(const std::string& text) {
        return WebStore(
            text, [this](const std::string& t) { written.push_back(t); },
            [this](const std::string& t) { keptAside.push_back(t); });
    }
};

std::map<std::string, SettingsStore::Value> parsed(const std::string& text) {
    std::map<std::string, SettingsStore::Value> values;
    EXPECT_TRUE(FileStore::parse(text, values)) << text;
    return values;
}
} // namespace

TEST(WebStore, AFirstVisitWritesOnlyWhatChangedAndInTheFileFormat) {
    Page page;
    WebStore store = page.store("");
    EXPECT_TRUE(store.entries().empty());
    store.flush();
    EXPECT_TRUE(page.written.empty()) << "nothing changed";
    store.setBool("PG_FirstTimeLaunch", true);
    store.setInt("PA8_Open_Level", 3);
    store.flush();
    // The first flush left nothing pending, so this one must not write again; the count below
    // stays at one.
    store.flush();
    ASSERT_EQ(page.written.size(), 1u);
    EXPECT_EQ(parsed(page.written[0]), store.entries());
    EXPECT_TRUE(page.keptAside.empty());

    // What the page stored reads back the same.
    Page again;
    EXPECT_EQ(again.store(page.written[0]).entries(), store.entries());
    EXPECT_TRUE(again.written.empty() && again.keptAside.empty());
}

TEST(WebStore, ADamagedTextKeepsWhatReadsAndAStrangeOneReadsAsEmpty) {
    Log::setEcho(false);
    // The integer does not fit in 32 bits, and the text stops without the "end" line. The readable
    // entry before them must survive.
    const std::string damaged = "vantorik-settings 1\r\nbool good true\nint bad 99999999999\n";
    Page page;
    WebStore store = page.store(damaged);
    EXPECT_TRUE(store.getBool("good"));
    EXPECT_FALSE(store.has("bad"));
    EXPECT_EQ(page.keptAside, std::vector<std::string>{damaged});
    // No flush was called: loading a damaged text writes the surviving entries by itself, after
    // the original was kept aside.
    ASSERT_EQ(page.written.size(), 1u) << "written back clean at once";
    EXPECT_EQ(parsed(page.written[0]), store.entries());

    // The second text has a header, an "end" line and a readable first entry, but its long key
    // alone uses up kMaxFileBytes. The size limit therefore rejects it whole, and not even "a" is
    // kept.
    for (const std::string& strangeText :
         {std::string("{\"not\": \"ours\"}"), "vantorik-settings 1\nint a 1\nint " +
                                                  std::string(FileStore::kMaxFileBytes, 'k') +
                                                  " 2\nend\n"}) {
        Page strange;
        WebStore empty = strange.store(strangeText);
        EXPECT_TRUE(empty.entries().empty());
        EXPECT_EQ(strange.keptAside, std::vector<std::string>{strangeText});
        EXPECT_TRUE(strange.written.empty()) << "replaced only by the next change";
    }
    Log::setEcho(true);
}
