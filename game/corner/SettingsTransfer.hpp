#pragma once

#include <string>

// How the progress moves to another device on this platform: a settings file whose path the
// corner shows (the desktop), or saving to and loading from a file the user picks, which the
// platform offers as the shell methods "saveSettingsFile" and "loadSettingsFile" ("()V") of
// the app's activity class (the browser). A loaded file comes back through the application's
// onSettingsImported.
struct SettingsTransfer {
    std::string filePath; // empty: not a file the user can reach
    bool canSave = false;
    bool canLoad = false;

    static constexpr const char* kSaveMethod = "saveSettingsFile";
    static constexpr const char* kLoadMethod = "loadSettingsFile";

    static SettingsTransfer offered();
    // Each does nothing where the platform offers no such method.
    static void save();
    static void load();
};
