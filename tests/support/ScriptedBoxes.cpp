/*
 * Installs itself as the program's message box handler while it exists, logs each box and replies
 * from a queue, oldest answer first. The handler holds a pointer to this object, so the destructor
 * must take it out again.
 */
#include "ScriptedBoxes.h"

#include <QStringList>

namespace testsupport {

ScriptedBoxes::ScriptedBoxes()
{
    forms::setMessageBoxHandler([this](const forms::ShownBox &b) { return handle(b); });
}

ScriptedBoxes::~ScriptedBoxes()
{
    forms::setMessageBoxHandler({});
}

QStringList ScriptedBoxes::texts() const
{
    QStringList t;
    for (const auto &b : m_shown)
        t << b.text;
    return t;
}

forms::Answer ScriptedBoxes::handle(const forms::ShownBox &box)
{
    // Recorded before the answer is chosen, so unscripted boxes appear in texts() too.
    m_shown.push_back(box);
    if (!m_answers.empty()) {
        const forms::Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if (box.buttons != forms::Buttons::Ok)
        ++m_unexpected;
    switch (box.buttons) {
    case forms::Buttons::Ok: return forms::Answer::Ok;
    case forms::Buttons::YesNo: return forms::Answer::No;
    case forms::Buttons::OkCancel:
    case forms::Buttons::YesNoCancel: return forms::Answer::Cancel;
    }
    return forms::Answer::Ok;
}

} // namespace testsupport
