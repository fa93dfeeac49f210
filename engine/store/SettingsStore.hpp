#pragma once

#include "engine/core/Kind.hpp"

#include <map>
#include <string>

namespace vk {

// The game's persistent key-value settings: bool and integer values by key.
// A missing key reads as the fallback (false or 0). A bool read as an integer gives 0 or 1,
// an integer read as a bool gives value != 0. Writes are kept in memory until flush().
// An empty key is refused (with a log line).
class SettingsStore {
public:
    enum class Type { Bool, Int };
    struct Value {
        Type type = Type::Int;
        int value = 0;
        bool operator==(const Value&) const = default;
    };

    virtual ~SettingsStore() = default;
    // Whether the store is of the class the tag names (kindCast asks; engine/core/Kind.hpp).
    virtual bool isKind(KindTag tag) const { return tag == kindTag<SettingsStore>(); }

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    void setBool(const std::string& key, bool value);
    void setInt(const std::string& key, int value);
    bool has(const std::string& key) const { return m_values.count(key) != 0; }
    // The key is gone, as if never written (kept in memory until the next flush).
    void erase(const std::string& key) {
        if (m_values.erase(key) != 0) m_dirty = true;
    }

    // Makes every write so far durable. The in-memory store only counts the calls.
    virtual void flush() = 0;
    // Why the values are not kept where they last (the last flush failed, or the store has
    // no place to write); empty when they are, or when the store cannot tell.
    virtual std::string whyNotKept() const { return {}; }
    // True while some write has not been flushed.
    bool unsaved() const { return m_dirty; }

    const std::map<std::string, Value>& entries() const { return m_values; }
    // Every value replaced by these (settings brought from another device); kept in memory
    // until the next flush, like any write.
    void replaceWith(std::map<std::string, Value> values) {
        m_values = std::move(values);
        m_dirty = true;
    }
    // Puts back values taken from entries() earlier, with unsaved() as it was then (an import
    // that could not be kept).
    void restore(std::map<std::string, Value> values, bool wasUnsaved) {
        m_values = std::move(values);
        m_dirty = wasUnsaved;
    }

protected:
    void replaceAll(std::map<std::string, Value> values) { m_values = std::move(values); }
    bool dirty() const { return m_dirty; }
    void markClean() { m_dirty = false; }
    void markDirty() { m_dirty = true; }

private:
    void set(const std::string& key, Value value);

    std::map<std::string, Value> m_values;
    bool m_dirty = false;
};

// A store that lives only as long as the process: for tests and the script driver.
class MemoryStore final : public SettingsStore {
public:
    void flush() override {
        ++m_flushes;
        markClean();
    }
    int flushCount() const { return m_flushes; }

private:
    int m_flushes = 0;
};

} // namespace vk
