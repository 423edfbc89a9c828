#include "shell/Help.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace shell {

namespace {
UrlOpener &opener()
{
    static UrlOpener o;
    return o;
}
} // namespace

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
        shown = opener() ? opener()(url) : QDesktopServices::openUrl(url);
    }
    if (!shown)
        platform::messageBox(u"도움말 파일 "_s + QDir::toNativeSeparators(path) + u"을(를) 열 수 없습니다."_s,
                             u"베르딘 전자저울"_s, platform::Buttons::Ok, platform::Icon::Exclamation);
}

} // namespace shell
