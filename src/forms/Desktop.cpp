/*
 * Wraps Qt's beep, override cursor and font classes; the cursor state lives in Qt's own override
 * stack, and only the beep count is kept here.
 */
#include "forms/Desktop.h"

#include <QApplication>
#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace forms {

namespace {
int g_beeps = 0;
}

void beep()
{
    ++g_beeps;
    QApplication::beep();
}

int beepCount()
{
    return g_beeps;
}

void setBusyCursor()
{
    // Pushes only when the top of the stack is not a wait cursor, so repeated calls add one entry.
    if (!isBusyCursor())
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

void setDefaultCursor()
{
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

bool isBusyCursor()
{
    const QCursor *c = QGuiApplication::overrideCursor();
    return c && c->shape() == Qt::WaitCursor;
}

QFont formFont(const QString &name, double points, bool bold)
{
    QString family = name;
    if (name == u"굴림"_s || name == u"돋움"_s)
        family = u"NanumGothic"_s;
    else if (name == u"굴림체"_s)
        family = u"NanumGothicCoding"_s;
    else if (name == u"바탕체"_s)
        family = u"NanumMyeongjo"_s;
    // A name without a mapping is used as the family unchanged.
    QFont f(family);
    if (name == u"MS Sans Serif"_s) {
        f.setFamily(u"Sans Serif"_s);
        f.setStyleHint(QFont::SansSerif);
    }
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace forms
