#include "platform/Settings.h"

#include <QSettings>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QSettings store()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, u"MOVAN"_s, u"V10"_s);
}
} // namespace

QString settingsValue(const QString &key, const QString &fallback)
{
    return store().value(key, fallback).toString();
}

void setSettingsValue(const QString &key, const QString &value)
{
    QSettings s = store();
    s.setValue(key, value);
    s.sync();
}

void setSettingsFolder(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

} // namespace platform
