#pragma once

#include "engine/store/SettingsStore.hpp"

#include <functional>
#include <string>

namespace vk {

// The settings of the game in a browser: the settings file's text (FileStore's format), kept
// by the page in IndexedDB. The page reads the text before the game starts; every flush
// that has something new hands the whole text back to be written as one record, which
// replaces the old one whole.
//
// Reading is as forgiving as the file's: a text that is ours with some bad lines, or cut
// short, keeps what reads and is written back clean at once; one that is not ours reads as
// empty, and so does one over FileStore::kMaxFileBytes. Either way the old text is handed to
// `keepAside` first and one warning is logged. An empty text is a first visit.
class WebStore final : public SettingsStore {
public:
    using Writer = std::function<void(const std::string& text)>;

    WebStore(const std::string& text, Writer write, Writer keepAside = {});
    void flush() override;
    int writes() const { return m_writes; }

private:
    Writer m_write;
    int m_writes = 0;
};

} // namespace vk
