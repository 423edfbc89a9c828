/*
 * Shows a message box and reports the button pressed, or lets an installed handler answer in its
 * place. messageBox() gathers the request in a ShownBox; while the one shared slot holds a
 * handler, the handler's answer is returned and no QMessageBox is made.
 */
#include "platform/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {

namespace {
MessageBoxHandler &handlerSlot()
{
    static MessageBoxHandler h;
    return h;
}
} // namespace

QString scaleTitle()
{
    return QStringLiteral("베르딘 전자저울");
}

QString scaleTitle(QStringView tag)
{
    return scaleTitle() + u'(' + tag.toString() + u')';
}

void setMessageBoxHandler(MessageBoxHandler handler)
{
    handlerSlot() = std::move(handler);
}

Answer messageBox(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    ShownBox box{text, title.isEmpty() ? QString::fromUtf16(kDefaultTitle) : title, buttons, icon};
    // The handler gets the title already filled in: an empty one reaches it as kDefaultTitle.
    if (handlerSlot())
        return handlerSlot()(box);

    QMessageBox mb(QApplication::activeWindow());
    mb.setWindowTitle(box.title);
    mb.setText(text);
    switch (icon) {
    case Icon::None: mb.setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: mb.setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: mb.setIcon(QMessageBox::Warning); break;
    case Icon::Critical: mb.setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb.setIcon(QMessageBox::Question); break;
    }
    switch (buttons) {
    case Buttons::Ok: mb.setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNoCancel:
        mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (mb.exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    // Ok lands here too, having no case of its own. In a Yes/No box any other result counts as No,
    // so the caller gets an answer that box offers and never a consent nobody gave.
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

} // namespace platform
