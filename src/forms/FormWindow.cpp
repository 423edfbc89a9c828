/*
 * Frames, centres, closes and repaints the program's windows. setFixedFrame sets flags and size
 * and, unless the placement is Frame, attaches a Centring filter that calls centre on each show;
 * centre picks the area and centreOn does the arithmetic. For long work, showPainted gets the
 * window on screen first, then a KeptAlive blocks closing and repaints through paintNow as the
 * work calls tick.
 */
#include "forms/FormWindow.h"

#include "forms/Desktop.h"
#include "forms/MainWindowSink.h"
#include "platform/Clock.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMdiSubWindow>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QWidget>
#include <QWindow>

namespace forms {

namespace {

QScreen *screenOf(QWidget *window)
{
    if (QWidget *frame = mainWindow().widget())
        return frame->screen();
    return window->screen() ? window->screen() : QGuiApplication::primaryScreen();
}

// Centres a window each time it is shown, before the window system places it (Qt's own guess
// at the frames of X11 windows puts a dialog off its owner's centre).
class Centring final : public QObject {
public:
    Centring(QWidget *window, Placement placement) : QObject(window), m_placement(placement)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A spontaneous show comes from the window system, such as a restore from the taskbar, and
        // must not move a window the operator has placed.
        if (event->type() == QEvent::Show && !static_cast<QShowEvent *>(event)->spontaneous())
            centre(static_cast<QWidget *>(watched), m_placement);
        return false;
    }

private:
    Placement m_placement;
};

void centreOn(QWidget *window, const QRect &area)
{
    QRect r(QPoint(), window->size());
    r.moveCenter(area.center());
    // A window bigger than the area still keeps its title bar on it.
    if (QScreen *screen = screenOf(window)) {
        const QRect avail = screen->availableGeometry();
        // right() is the last pixel inside the area, hence the + 1: on a screen from 0 to 1919 a
        // window 400 wide gets at most left 1520. One 2000 wide would get -80, and the outer max
        // puts it at 0.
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

void setFixedFrame(QWidget *window, const QString &caption, int widthTw, int heightTw, Qt::WindowType type,
                   Placement placement)
{
    window->setWindowTitle(caption);
    // setWindowFlags hides a window that is already showing, so this belongs before the first
    // show.
    window->setWindowFlags(fixedFrameFlags(type));
    window->setFixedSize(twips(widthTw), twips(heightTw));
    if (placement != Placement::Frame)
        new Centring(window, placement);
}

int titleBarWidth(const QString &title)
{
    // Qt's own notion of the title bar's font, bold as window managers draw titles.
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    const QFontMetrics fm(font);
    const int button = fm.height() * 3 / 2; // an icon or button: a square of the bar's height
    // With a font height of 16 a button is 24, which adds 4 * 24 + 2 * 16 = 128 pixels to the
    // title's own width.
    int width = fm.horizontalAdvance(title) + 4 * button + 2 * fm.height();
    if (QScreen *screen = QGuiApplication::primaryScreen())
        width = std::min(width, screen->availableGeometry().width());
    return width;
}

void centre(QWidget *window, Placement placement)
{
    if (placement == Placement::Screen) {
        if (QScreen *screen = screenOf(window))
            centreOn(window, screen->availableGeometry());
        return;
    }
    QWidget *over = placement == Placement::MainWindow ? mainWindow().widget()
                    : window->parentWidget()           ? window->parentWidget()->window()
                                                       : nullptr;
    if (over && over != window && over->isVisible())
        centreOn(window, over->frameGeometry());
}

QMdiSubWindow *mdiFrameOf(const QWidget *window)
{
    return window ? qobject_cast<QMdiSubWindow *>(window->parentWidget()) : nullptr;
}

void closeWithFrame(QWidget *window)
{
    if (QMdiSubWindow *sub = mdiFrameOf(window))
        sub->close();
    else
        window->close();
}

void showPainted(QWidget *window, int limitMs)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        const QWindow *handle = window->windowHandle();
        // A window without a native handle cannot report exposure, so the wait ends at once;
        // otherwise the time limit ends it if no exposure comes.
        if (!handle || handle->isExposed() || waited.elapsed() >= limitMs)
            break;
        QThread::msleep(2);
    }
    paintNow(window);
}

void paintNow(QWidget *window)
{
    window->repaint();
    // Input events are held back, not lost: they are delivered once events are processed without
    // this flag.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace forms

namespace forms {

namespace {
class RefuseClose final : public QObject {
public:
    // No parent is set, because KeptAlive owns the filter; deleting it removes it from the window,
    // which can then close again.
    explicit RefuseClose(QWidget *window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close) {
            event->ignore(); // the window stays until the work has ended
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

KeptAlive::KeptAlive(QWidget *window, int everyMs)
    : m_window(window), m_refuseClose(std::make_unique<RefuseClose>(window)), m_everyMs(everyMs),
      m_lastPaint(platform::clock().nowMs())
{
}

KeptAlive::~KeptAlive() = default;

void KeptAlive::paint()
{
    if (m_window)
        paintNow(m_window);
    // Read after painting, so the interval runs from the end of one paint: with 50 ms and a paint
    // that ended at 1000, tick does nothing at 1049 and paints at 1050.
    m_lastPaint = platform::clock().nowMs();
}

void KeptAlive::tick()
{
    if (platform::clock().nowMs() - m_lastPaint >= m_everyMs)
        paint();
}

} // namespace forms
