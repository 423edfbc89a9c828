#pragma once
// The forms' controls as they are laid out: positions and sizes in twips, the
// raised caption panels that name the boxes beside them, and the drop-down lists.
#include <QStringList>

class QComboBox;
class QLabel;
class QString;
class QWidget;

namespace forms {

// left, top, width, height in twips.
void place(QWidget *w, int left, int top, int width, int height);

// A caption panel: a raised, framed label with its text centred, that takes no focus.
QLabel *captionPanel(QWidget *parent, const QString &name, const QString &text, int left, int top, int width,
                     int height);

// A drop-down list that allows its entries only.
QComboBox *dropDownList(QWidget *parent, const QString &name, const QStringList &entries);

} // namespace forms
