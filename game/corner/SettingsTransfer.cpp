/*
 * Finds out which ways of moving progress the running platform has, and starts them. The offer and
 * the calls look up the same method names on the activity class, each time afresh, so nothing has
 * to be prepared by offered() before save() or load() is called.
 */
#include "game/corner/SettingsTransfer.hpp"

#include "engine/core/PlatformBridge.hpp"
#include "engine/scene/Stage.hpp"
#include "engine/store/FileStore.hpp"
#include "game/app/Globals.hpp"

namespace {
std::optional<vk::PlatformBridge::MethodRef> method(const char* name) {
    return vk::PlatformBridge::findStaticMethod(AppActivityClassName, name, "()V");
}
} // namespace

SettingsTransfer SettingsTransfer::offered() {
    SettingsTransfer t;
    // The path is filled in only when the settings store is a FileStore that reports itself
    // usable; otherwise it stays empty.
    if (const auto* file = vk::kindCast<const vk::FileStore>(&vk::Stage::current()->settings()))
        if (file->usable()) t.filePath = file->path();
    t.canSave = method(kSaveMethod).has_value();
    t.canLoad = method(kLoadMethod).has_value();
    t.canSaveChild = method(kSaveChildMethod).has_value();
    t.canLoadChild = method(kLoadChildMethod).has_value();
    return t;
}

void SettingsTransfer::save() {
    if (auto m = method(kSaveMethod)) m->call();
}

void SettingsTransfer::load() {
    if (auto m = method(kLoadMethod)) m->call();
}

void SettingsTransfer::saveChild() {
    if (auto m = method(kSaveChildMethod)) m->call();
}

void SettingsTransfer::loadChild() {
    if (auto m = method(kLoadChildMethod)) m->call();
}
