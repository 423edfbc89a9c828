#pragma once
// Answers the program's message boxes from a script and records what was shown, so a test
// can check every box's text, title, buttons and icon. A box with no queued answer gets its
// safe default (OK, No or Cancel); one that asks a question (not an OK-only box) is then also
// counted as unexpected.
#include "forms/MessageBox.h"

#include <deque>
#include <vector>

namespace testsupport {

class ScriptedBoxes {
public:
    ScriptedBoxes();
    ~ScriptedBoxes();
    ScriptedBoxes(const ScriptedBoxes &) = delete;
    ScriptedBoxes &operator=(const ScriptedBoxes &) = delete;

    // Queues the answer for the next box.
    void answer(forms::Answer a) { m_answers.push_back(a); }

    const std::vector<forms::ShownBox> &shown() const { return m_shown; }
    QStringList texts() const;
    int unexpected() const { return m_unexpected; }
    void clear()
    {
        m_shown.clear();
        m_answers.clear();
        m_unexpected = 0;
    }

private:
    forms::Answer handle(const forms::ShownBox &box);

    std::deque<forms::Answer> m_answers;
    std::vector<forms::ShownBox> m_shown;
    int m_unexpected = 0;
};

} // namespace testsupport
