/*
 * Builds and places the forms' controls; place turns twips into whole pixels, and a widget made
 * here belongs to the parent it is given.
 */
#include "forms/FormLayout.h"

#include "forms/Desktop.h"

#include <QComboBox>
#include <QLabel>

namespace forms {

void place(QWidget *w, int left, int top, int width, int height)
{
    // Each value is cut down on its own: left 1000 and width 1000 give 66 and 66, so the right
    // edge is at 132, while twips(2000) is 133.
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

QLabel *captionPanel(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                     int height)
{
    auto *p = new QLabel(text, parent);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(2);
    p->setAlignment(Qt::AlignCenter);
    place(p, left, top, width, height);
    return p;
}

QComboBox *dropDownList(QWidget *parent, const QString &name, const QStringList &entries)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    // Filling an empty combo box selects its first entry, so a list starts on entry 0.
    c->addItems(entries);
    c->setEditable(false);
    return c;
}

} // namespace forms
