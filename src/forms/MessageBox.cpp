#include "forms/MessageBox.h"

#include "forms/FormWindow.h"

#include <QApplication>
#include <QGridLayout>
#include <QSpacerItem>
#include <QMessageBox>

namespace forms {

namespace {
MessageBoxHandler &handlerSlot()
{
    static MessageBoxHandler h;
    return h;
}

class ProgramBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    // Qt sizes a box to the least width of its layout (and a title in a font smaller than a
    // window manager's): a row as wide as the whole title makes that width enough for it.
    void fitTitle()
    {
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (!grid)
            return;
        const QMargins m = grid->contentsMargins();
        const int least = titleBarWidth(windowTitle()) - m.left() - m.right();
        grid->addItem(new QSpacerItem(least, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }

protected:
    void showEvent(QShowEvent *event) override
    {
        // Qt places the box on its parent (the active window); it belongs on the main window.
        QMessageBox::showEvent(event);
        centre(this, Placement::MainWindow);
    }
};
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
    if (handlerSlot())
        return handlerSlot()(box);

    // Owned by the active window, so it stands over it; placed on the main window.
    const std::unique_ptr<QMessageBox> mb = makeMessageBox(box, QApplication::activeWindow());
    switch (mb->exec()) {
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: return buttons == Buttons::YesNo ? Answer::No : Answer::Ok;
    }
}

qint16 valueOrConversionError(std::optional<qint16> value)
{
    if (value)
        return *value;
    messageBox(QStringLiteral("변환오류"));
    return 0;
}

std::unique_ptr<QMessageBox> makeMessageBox(const ShownBox &box, QWidget *parent)
{
    auto mb = std::make_unique<ProgramBox>(parent);
    mb->setWindowFlags(fixedFrameFlags(Qt::Dialog));
    mb->setWindowTitle(box.title);
    mb->setText(box.text);
    switch (box.icon) {
    case Icon::None: mb->setIcon(QMessageBox::NoIcon); break;
    case Icon::Information: mb->setIcon(QMessageBox::Information); break;
    case Icon::Exclamation: mb->setIcon(QMessageBox::Warning); break;
    case Icon::Critical: mb->setIcon(QMessageBox::Critical); break;
    case Icon::Question: mb->setIcon(QMessageBox::Question); break;
    }
    switch (box.buttons) {
    case Buttons::Ok: mb->setStandardButtons(QMessageBox::Ok); break;
    case Buttons::YesNo: mb->setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case Buttons::OkCancel: mb->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case Buttons::YesNoCancel:
        mb->setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    mb->fitTitle();
    return mb;
}

} // namespace forms
