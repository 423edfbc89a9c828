#include "shell/Help.h"

#include "forms/MessageBox.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace shell {

namespace {
UrlOpener &opener()
{
    static UrlOpener o;
    return o;
}
} // namespace

bool hasDesktopViewer(const QString &path)
{
#ifdef Q_OS_LINUX
    // xdg-open reports success as soon as it starts, whether or not anything can show the
    // file; ask first whether the desktop has an application for its type.
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess query;
    query.start(u"xdg-mime"_s, {u"query"_s, u"default"_s, mime});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished();
        return false;
    }
    return query.exitStatus() == QProcess::NormalExit && query.exitCode() == 0
        && !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

void setHelpOpener(UrlOpener o)
{
    opener() = std::move(o);
}

QString helpFilePath()
{
    return platform::programFolder() + u"/Pelk_mov.hlp"_s;
}

void showHelp()
{
    const QString path = helpFilePath();
    bool shown = false;
    if (QFileInfo(path).isFile()) {
        const QUrl url = QUrl::fromLocalFile(path);
        shown = opener() ? opener()(url) : hasDesktopViewer(path) && QDesktopServices::openUrl(url);
    }
    if (!shown)
        forms::messageBox(u"도움말 파일 "_s + QDir::toNativeSeparators(path) + u"을(를) 열 수 없습니다."_s,
                             forms::scaleTitle(), forms::Buttons::Ok, forms::Icon::Exclamation);
}

} // namespace shell
