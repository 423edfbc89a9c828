/*
 * Gives windows a fixed frame, places them and gets them painted before the caller goes on. Sizes
 * come in as twips and are converted when the frame is set. Centring uses the window's current
 * size, so it belongs after sizing. Both centring functions share one routine that keeps the
 * window on the available screen.
 */
#include "platform/FormWindow.h"

#include "platform/Desktop.h"
#include "platform/MainWindowSink.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QScreen>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace platform {

namespace {

// The main window's screen comes first, then the window's own, then the primary one; the result
// can still be null, which callers test.
QScreen *screenOf(QWidget *window)
{
    if (QWidget *frame = mainWindow().widget())
        return frame->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

void centreOn(QWidget *window, const QRect &area)
{
    QRect r(QPoint(), window->size());
    r.moveCenter(area.center());
    // A window bigger than the area still keeps its title bar on it.
    if (QScreen *screen = screenOf(window)) {
        const QRect avail = screen->availableGeometry();
        // The outer max comes last, so left and top win when the window is too big: 1200 wide on a
        // screen from 0 to 999, min gives at most -200 and max brings it back to 0.
        r.moveLeft(std::max(avail.left(), std::min(r.left(), avail.right() - r.width() + 1)));
        r.moveTop(std::max(avail.top(), std::min(r.top(), avail.bottom() - r.height() + 1)));
    }
    window->move(r.topLeft());
}

} // namespace

Qt::WindowFlags fixedFrameFlags(Qt::WindowType type)
{
    Qt::WindowFlags flags = type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (type == Qt::SubWindow)
        flags |= Qt::WindowSystemMenuHint; // the child's icon menu
    else
        flags |= Qt::MSWindowsFixedSizeDialogHint;
    return flags;
}

void setFixedFrame(QWidget *window, const QString &caption, int widthTw, int heightTw, Qt::WindowType type)
{
    window->setWindowTitle(caption);
    // Changing the flags hides a window already shown, so this belongs before show().
    window->setWindowFlags(fixedFrameFlags(type));
    window->setFixedSize(twips(widthTw), twips(heightTw));
}

int titleBarWidth(const QString &title)
{
    // Qt's own notion of the title bar's font, bold as window managers draw titles.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    const int button = fm.height() * 3 / 2; // an icon or button: a square of the bar's height
    // With a font height of 16 a button is 24, so 4 * 24 + 2 * 16 = 128 pixels are added to the
    // title.
    int width = fm.horizontalAdvance(title) + 4 * button + 2 * fm.height();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    return width;
}

void centreOnMainWindow(QWidget *window)
{
    QWidget *frame = mainWindow().widget();
    if (frame && frame != window && frame->isVisible())
        centreOn(window, frame->frameGeometry());
}

void centreOnScreen(QWidget *window)
{
    if (QScreen *screen = screenOf(window))
        centreOn(window, screen->availableGeometry());
}

void showPainted(QWidget *window, int limitMs)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // Keys and clicks stay queued, so the user cannot act on a window while it is still coming
        // up.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow *handle = window->windowHandle();
        // A widget without a native window of its own has no handle to wait for. The time limit
        // ends the wait if the window system never exposes the window.
        if (!handle || handle->isExposed() || waited.elapsed() >= limitMs)
            break;
        QThread::msleep(2);
    }
    paintNow(window);
}

void paintNow(QWidget *window)
{
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace platform
