#pragma once
// What every test of a form window sets up and checks: scripted message boxes, a temporary
// database installed as the program's open one, no window counted as open and, when asked, a
// test clock in place of the steady one. A suite derives from QObject and FormTestBase<>; QTest
// looks init() and cleanup() up per class, so the suite keeps its own: init() calls
// startForm(), cleanup() calls finishForm() once its windows are gone.
#include "ProgramDatabase.h"
#include "ScriptedBoxes.h"
#include "forms/WindowCount.h"
#include "platform/Clock.h"

#include <QTest>
#include <memory>

namespace testsupport {

// Database: ProgramDatabase, or another fixture that installs a temporary file as the
// program's open database for its lifetime.
template <class Database = ProgramDatabase>
class FormTestBase {
protected:
    enum class Open { Now, Later };

    // Fresh scripted boxes and no window counted as open; the database too, unless Later (for
    // a suite whose main window closes the open database as it starts: it calls openDatabase()
    // after that).
    void startForm(Open database = Open::Now)
    {
        // The old one goes first: its end would otherwise undo what the new one installs.
        m_boxes.reset();
        m_boxes = std::make_unique<ScriptedBoxes>();
        forms::OpenWindowCount = 0;
        if (database == Open::Now)
            openDatabase();
    }

    void openDatabase()
    {
        m_db.reset();
        m_db = std::make_unique<Database>();
    }

    // Installs a clock that moves only when the test moves it, until finishForm().
    platform::ManualClock &useTestClock()
    {
        m_clock = std::make_unique<platform::ManualClock>();
        platform::setClock(m_clock.get());
        return *m_clock;
    }

    // Closes the database, puts the steady clock back and removes the boxes, then fails the
    // test when a box asked a question that had no answer queued.
    void finishForm()
    {
        m_db.reset();
        if (m_clock) {
            platform::setClock(nullptr);
            m_clock.reset();
        }
        const int unexpected = m_boxes ? m_boxes->unexpected() : 0;
        m_boxes.reset();
        QCOMPARE(unexpected, 0);
    }

    ScriptedBoxes &boxes() { return *m_boxes; }
    Database &db() { return *m_db; }

private:
    std::unique_ptr<ScriptedBoxes> m_boxes;
    std::unique_ptr<Database> m_db;
    std::unique_ptr<platform::ManualClock> m_clock;
};

} // namespace testsupport
