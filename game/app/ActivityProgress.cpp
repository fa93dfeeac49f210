/*
 * Turns settings keys into the corner's figures and counts them up. Writers fetch the old count
 * through count(), so a damaged value starts again from 0 instead of being carried on. Times are
 * stored as whole minutes and handed out as seconds. Opening a category writes without flushing,
 * while the end of an activity writes its keys first and flushes last.
 */
#include "game/app/ActivityProgress.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/WallClock.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/app/ScreenTable.hpp"

#include <algorithm>
#include <climits>
#include <set>

namespace {
// 2020-01-01 00:00 UTC in minutes: nothing of this game was played before it.
constexpr std::int64_t kEarliestMinute = 26297280;

std::set<std::string>& loggedKeys() {
    static std::set<std::string> keys;
    return keys;
}

// `reading` says what the corner shows instead, until the next write replaces the value.
void logOddOnce(const std::string& key, int value, const char* reading) {
    // insert() reports false for a key already in the set, so checking and marking are one step.
    if (!loggedKeys().insert(key).second) return;
    vk::Log::warn("ActivityProgress", "settings key " + key + " holds an odd value (" +
                                          std::to_string(value) + "); read as " + reading);
}

bool validActivity(int activity) {
    return activity >= 1 && activity <= ScreenTable::activityCount();
}
} // namespace

std::string ActivityProgress::finishedKey(int activity) {
    return "GC_Finished_" + std::to_string(activity);
}
std::string ActivityProgress::lastPlayedKey(int activity) {
    return "GC_Last_Played_" + std::to_string(activity);
}
std::string ActivityProgress::categoryKey(int category) {
    return "GC_Category_Opened_" + std::to_string(category);
}

ActivityProgress ActivityProgress::current() {
    return ActivityProgress(vk::Stage::current()->settings());
}

void ActivityProgress::forgetLoggedValues() {
    loggedKeys().clear();
}

int ActivityProgress::count(const std::string& key) const {
    if (!m_store.has(key)) return 0;
    const auto& value = m_store.entries().at(key);
    // The next write builds on this result: with -3 stored, a finish writes 1.
    if (value.type != vk::SettingsStore::Type::Int || value.value < 0) {
        logOddOnce(key, value.value, "0");
        return 0;
    }
    return value.value;
}

ActivityProgress::Figures ActivityProgress::figures(int activity) const {
    Figures f;
    if (!validActivity(activity)) return f;
    f.finished = count(finishedKey(activity));
    const std::string key = lastPlayedKey(activity);
    if (m_store.has(key)) {
        const auto& value = m_store.entries().at(key);
        // Minutes are widened to 64 bits before the multiplication below: from minute 35791395 on,
        // the seconds no longer fit a 32-bit int.
        if (value.type != vk::SettingsStore::Type::Int || value.value < kEarliestMinute)
            logOddOnce(key, value.value, "never played");
        else
            f.lastPlayed = std::int64_t(value.value) * 60;
    }
    return f;
}

int ActivityProgress::categoryOpens(int category) const {
    if (category < 1 || category > kCategories) return 0;
    return count(categoryKey(category));
}

void ActivityProgress::activityEnded(int activity, bool finished) {
    if (!validActivity(activity)) return;
    const std::int64_t minute = vk::WallClock::now() / 60;
    // Clamped so that the cast cannot change the number. A device clock set before 2020 is stored
    // as it is, and figures() then reads it as never played.
    m_store.setInt(lastPlayedKey(activity), int(std::min<std::int64_t>(minute, INT_MAX)));
    if (finished) {
        const int done = count(finishedKey(activity));
        // A full count stays at INT_MAX, because adding one would overflow a signed int.
        m_store.setInt(finishedKey(activity), done == INT_MAX ? done : done + 1);
    }
    m_store.flush();
}

void ActivityProgress::categoryOpened(int category) {
    if (category < 1 || category > kCategories) return;
    const int opens = count(categoryKey(category));
    m_store.setInt(categoryKey(category), opens == INT_MAX ? opens : opens + 1);
}
