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
    // A value written by hand with a comma reads back as a list; the text is what was written.
    const QVariant v = store().value(key, fallback);
    if (v.metaType() == QMetaType::fromType<QStringList>())
        return v.toStringList().join(u',');
    return v.toString();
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
