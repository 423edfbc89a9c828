/*
 * Adapts QDialog's key and closing paths for derived editors, whose activated() and unload()
 * overrides both run inside guarded().
 */
#include "forms/ModalEditor.h"

#include "forms/Activation.h"
#include "forms/Guard.h"

#include <QPushButton>
#include <QKeyEvent>

namespace forms {

ModalEditor::ModalEditor(QWidget *parent) : QDialog(parent)
{
    Activation::instance().watchWindow(this);
    onActivated(this, [this] { guarded([this] { activated(); }); });
}

void ModalEditor::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto *button = qobject_cast<QPushButton *>(focusWidget()); button && button->isEnabled())
            button->click();
        event->accept();
        return;
    case Qt::Key_Escape:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void ModalEditor::done(int result)
{
    if (!m_unloaded) {
        // Set before unload() runs, so that a done() called from within it goes straight on to
        // QDialog::done().
        m_unloaded = true;
        guarded([this] { unload(); });
    }
    QDialog::done(result);
}

} // namespace forms
