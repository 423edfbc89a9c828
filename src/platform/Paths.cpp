/*
 * Finds the program's folder and, from it, a data folder that can really be written to. A folder
 * set through setProgramFolder() goes before the executable's own and so moves enterDataFolder()'s
 * first choice too.
 */
#include "platform/Paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

using namespace Qt::StringLiterals;

namespace platform {

namespace {
QString g_programFolder;

bool usableFolder(const QString &path)
{
    QDir dir(path);
    if (!dir.exists() && !QDir().mkpath(path))
        return false;
    // Writable for real: a probe file, since permission bits do not tell the whole story.
    QTemporaryFile probe(path + u"/.probe-XXXXXX"_s);
    // Opening creates the file; the destructor removes it again.
    return probe.open();
}
} // namespace

QString programFolder()
{
    if (!g_programFolder.isEmpty())
        return g_programFolder;
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString &folder)
{
    g_programFolder = folder;
}

QString enterDataFolder()
{
    QString folder = programFolder() + u"/DATA"_s;
    if (!usableFolder(folder)) {
        const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        folder = appData.isEmpty() ? QString() : appData + u"/DATA"_s;
        if (folder.isEmpty() || !usableFolder(folder))
            return {};
    }
    // Made absolute first: a relative path would mean another place once the current folder has
    // changed.
    folder = QFileInfo(folder).absoluteFilePath();
    QDir::setCurrent(folder);
    return folder;
}

} // namespace platform
