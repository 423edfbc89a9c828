#include "forms/MdiEditor.h"

#include "forms/WindowCount.h"

#include <QCloseEvent>

namespace forms {

MdiEditor::MdiEditor(Counted counted, QWidget *parent) : QWidget(parent), m_counted(counted) {}

void MdiEditor::unloadOnce()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    unload();
    if (m_counted == Counted::Yes)
        countWindowClosed();
}

void MdiEditor::closeEvent(QCloseEvent *event)
{
    unloadOnce();
    event->accept();
}

} // namespace forms
