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
    // Counted out however the unload ends: a count left too high would refuse 파일 열기 for good.
    struct CountOut {
        bool counted;
        ~CountOut()
        {
            if (counted)
                countWindowClosed();
        }
    } countOut{m_counted == Counted::Yes};
    unload();
}

void MdiEditor::closeEvent(QCloseEvent *event)
{
    unloadOnce();
    event->accept();
}

} // namespace forms
