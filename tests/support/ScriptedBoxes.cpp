#include "ScriptedBoxes.h"

#include <QStringList>

namespace testsupport {

ScriptedBoxes::ScriptedBoxes()
{
    platform::setMessageBoxHandler([this](const platform::ShownBox &b) { return handle(b); });
}

ScriptedBoxes::~ScriptedBoxes()
{
    platform::setMessageBoxHandler({});
}

QStringList ScriptedBoxes::texts() const
{
    QStringList t;
    for (const auto &b : m_shown)
        t << b.text;
    return t;
}

platform::Answer ScriptedBoxes::handle(const platform::ShownBox &box)
{
    m_shown.push_back(box);
    if (!m_answers.empty()) {
        const platform::Answer a = m_answers.front();
        m_answers.pop_front();
        return a;
    }
    if (box.buttons != platform::Buttons::Ok)
        ++m_unexpected;
    switch (box.buttons) {
    case platform::Buttons::Ok: return platform::Answer::Ok;
    case platform::Buttons::YesNo: return platform::Answer::No;
    case platform::Buttons::OkCancel:
    case platform::Buttons::YesNoCancel: return platform::Answer::Cancel;
    }
    return platform::Answer::Ok;
}

} // namespace testsupport
