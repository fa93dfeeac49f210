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
    // One child alone: the playing child saved as a file of her own, and a file's first child
    // added to the children here ("saveChildFile", "loadChildFile").
    bool canSaveChild = false;
    bool canLoadChild = false;

    static constexpr const char* kSaveMethod = "saveSettingsFile";
    static constexpr const char* kLoadMethod = "loadSettingsFile";
    static constexpr const char* kSaveChildMethod = "saveChildFile";
    static constexpr const char* kLoadChildMethod = "loadChildFile";

    static SettingsTransfer offered();
    // Each does nothing where the platform offers no such method.
    static void save();
    static void load();
    static void saveChild();
    static void loadChild();
};
