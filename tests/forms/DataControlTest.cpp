// The data control and its grid over the program's open database.
#include "ProgramDatabase.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/Inputs.h"
#include "store/DataFile.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class DataControlTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void arrowsMoveAndStopAtTheEnds();
    void gridFollowsAndChooses();
    void missingTableIsSilenced();

private:
    std::unique_ptr<testsupport::ProgramDatabase> m_db;
};

void DataControlTest::init()
{
    m_db = std::make_unique<testsupport::ProgramDatabase>();
    for (const auto &[k, n] : {std::pair{u"     2"_s, u"배"_s}, {u"     1"_s, u"사과"_s}, {u"     3"_s, u"귤"_s}})
        m_db->addRow(u"Item"_s, {{u"cPluno"_s, k}, {u"cItmn1"_s, n}});
}

void DataControlTest::cleanup()
{
    m_db.reset();
}

void DataControlTest::arrowsMoveAndStopAtTheEnds()
{
    forms::DataControl dc;
    forms::LineBox name;
    dc.bind(&name, u"cItmn1"_s);
    dc.setRecordSource(store::selections::item());
    QSignalSpy moves(&dc, &forms::DataControl::aboutToMove);
    QSignalSpy shown(&dc, &forms::DataControl::repositioned);
    dc.refresh();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(name.text(), u"사과"_s);
    QCOMPARE(name.cursorPosition(), 0);
    const QStringList path{u"previous"_s, u"next"_s, u"next"_s, u"next"_s, u"first"_s, u"last"_s};
    const QStringList names{u"사과"_s, u"배"_s, u"귤"_s, u"귤"_s, u"사과"_s, u"귤"_s};
    for (int i = 0; i < path.size(); ++i) {
        QTest::mouseClick(dc.findChild<QWidget *>(path[i]), Qt::LeftButton);
        QCOMPARE(name.text(), names[i]);
    }
    QCOMPARE(moves.size(), path.size());
    // Typed text is never written by a move.
    name.setText(u"바뀐 이름"_s);
    dc.moveFirst();
    dc.moveLast();
    QCOMPARE(name.text(), u"귤"_s);
    dc.setRecordSource(store::selections::itemByName());
    dc.refresh();
    QCOMPARE(name.text(), u"귤"_s); // name order starts with 귤
}

void DataControlTest::gridFollowsAndChooses()
{
    forms::DataControl dc;
    dc.setRecordSource(store::selections::item());
    dc.refresh();
    forms::DataGrid grid({{u"cPluno"_s, u"호출 번호"_s}, {u"cItmn1"_s, u"상품명 1단"_s}});
    grid.setDataControl(&dc);
    QCOMPARE(grid.model()->rowCount(), 3);
    QCOMPARE(grid.currentIndex().row(), 0);
    dc.moveLast();
    QCOMPARE(grid.currentIndex().row(), 2);
    grid.resize(400, 300);
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(grid.model()->index(1, 1)).center());
    QCOMPARE(dc.recordset()->text(u"cItmn1"_s), u"배"_s);
    // Arrow keys move the current record; Tab is not the grid's.
    QTest::keyClick(&grid, Qt::Key_Up);
    QCOMPARE(dc.recordset()->text(u"cItmn1"_s), u"사과"_s);
    QVERIFY(!grid.tabKeyNavigation());
    QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
    // A refresh opens a new recordset; the grid follows it.
    dc.setRecordSource(store::selections::itemByName());
    dc.refresh();
    QCOMPARE(grid.model()->data(grid.model()->index(0, 1)).toString(), u"귤"_s);
    QCOMPARE(grid.currentIndex().row(), 0);
    // Rows that come and go move the view, never the record.
    dc.moveFirst();
    store::Recordset *rs = dc.recordset();
    rs->remove();
    QCOMPARE(grid.model()->rowCount(), 2);
    QCOMPARE(rs->absolutePosition(), -1); // still on the deleted row, until the form moves
}

void DataControlTest::missingTableIsSilenced()
{
    forms::DataControl dc;
    dc.setRecordSource(store::selections::table(u"NoSuchTable"_s));
    dc.refresh();
    QVERIFY(!dc.recordset());
    dc.moveNext(); // nothing to move, nothing shown
}

QTEST_MAIN(DataControlTest)
#include "DataControlTest.moc"
