#include "forms/Activation.h"

#include <QApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace forms {

Activation &Activation::instance()
{
    static auto *a = new Activation;
    return *a;
}

void Activation::watchFrame(QWidget *frame, QMdiArea *area)
{
    m_frame = frame;
    m_area = area;
    frame->installEventFilter(this);
    connect(area, &QMdiArea::subWindowActivated, this, &Activation::schedule, Qt::UniqueConnection);
}

void Activation::watchWindow(QWidget *window)
{
    window->setProperty("platformActivation", true);
    window->installEventFilter(this);
}

bool Activation::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate)
        schedule();
    return QObject::eventFilter(watched, event);
}

void Activation::schedule()
{
    // Qt reports a return to the frame before the MDI area has made its child active again;
    // judging only once the events have settled keeps that from looking like a change.
    if (m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_scheduled = false;
        settle();
    });
}

QWidget *Activation::programActiveWindow() const
{
    QWidget *top = QApplication::activeWindow();
    if (!top)
        return nullptr; // another application is active
    if (top == m_frame) {
        if (m_area)
            if (QMdiSubWindow *sub = m_area->activeSubWindow(); sub && sub->widget())
                return sub->widget();
        return m_frame;
    }
    // Only windows we watch count; boxes, dialogs and popups do not.
    if (top->property("platformActivation").toBool())
        return top;
    return nullptr;
}

void Activation::settle()
{
    QWidget *now = programActiveWindow();
    if (!now || now == m_current)
        return;
    m_current = now;
    if (now != m_frame)
        Q_EMIT activated(now);
}

void onActivated(QWidget *window, std::function<void()> f)
{
    QObject::connect(&Activation::instance(), &Activation::activated, window,
                     [window, f = std::move(f)](QWidget *w) {
                         if (w == window)
                             f();
                     });
}

} // namespace forms
