#pragma once

#include <cstdint>
#include <string>

namespace vk {
class SettingsStore;
}

// What the child has done, for the grown-ups' corner: per activity how often it was finished
// and when it was last played, and how often each flash-card category was opened. Kept in the
// settings store under keys of its own and written when an activity ends (finished, or left
// by its back button), never on a tap inside it.
//
// Reading is forgiving: a count below zero reads as 0, a time before 2020 or of the wrong
// type reads as never; each such key is logged once per process and left as it is until the
// next write replaces it.
class ActivityProgress {
public:
    static constexpr int kCategories = 5;

    struct Figures {
        int finished = 0;            // times finished (for the alphabet: words)
        std::int64_t lastPlayed = 0; // seconds since 1970 UTC, whole minutes; 0: never
    };

    explicit ActivityProgress(vk::SettingsStore& store) : m_store(store) {}
    // The figures of the running game's settings store.
    static ActivityProgress current();

    // The activity's screen ends now: when it was last played becomes now, a finish is
    // counted, and the store is flushed. Numbers outside the menu's activities are ignored.
    void activityEnded(int activity, bool finished);
    // A deck of flash cards was opened; written with the deck's end (no flush of its own).
    void categoryOpened(int category);

    Figures figures(int activity) const;
    int categoryOpens(int category) const;

    static std::string finishedKey(int activity);
    static std::string lastPlayedKey(int activity);
    static std::string categoryKey(int category);
    // The next process logs odd values again (a new launch in tests and tools).
    static void forgetLoggedValues();

private:
    int count(const std::string& key) const;
    vk::SettingsStore& m_store;
};
