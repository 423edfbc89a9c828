#pragma once
// The per-user settings store: application "MOVAN", section "V10".
#include <QString>

namespace platform {

QString settingsValue(const QString &key, const QString &fallback = {});
void setSettingsValue(const QString &key, const QString &value);

// Tests keep their settings in a folder of their own.
void setSettingsFolder(const QString &folder);

} // namespace platform
