// The grids' table model over a recordset.
#include "Errors.h"
#include "TempDatabase.h"
#include "store/Recordset.h"
#include "store/RecordsetModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace store;

namespace {

// The key is stored as given, so callers pad it to six places: the selection compares text, where
// a padded 3 comes before a padded 12, but a bare 3 would come after 12.
void addItem(Recordset &rs, const QString &pluno, const QString &name)
{
    rs.addNew();
    rs.setValue(u"cPluno"_s, pluno);
    rs.setValue(u"cItmn1"_s, name);
    rs.update();
}

QStringList columnText(const QAbstractItemModel &m, int column)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.data(m.index(r, column)).toString();
    return out;
}

// addItem leaves cJunb2 unset, so that column shows the default the table gives it, 1.
const QList<Column> kColumns{{u"cPluno"_s, u"호출 번호"_s}, {u"cItmn1"_s, u"상품명 1단"_s}, {u"cJunb2"_s, u"크기"_s}};

} // namespace

class RecordsetModelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showsFieldsWithHeaders();
    void followsAddDeleteAndRequery();
    void moveToPosition_data();
    void moveToPosition();
};

void RecordsetModelTest::showsFieldsWithHeaders()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    addItem(*rs, u"    12"_s, u"사과"_s);
    addItem(*rs, u"     3"_s, u"배"_s);
    // An added row stands at the end until a requery, which sorts 3 before 12.
    rs->requery();
    RecordsetModel model(kColumns);
    // Attached before setRecordset, so the tester also checks the signals the model sends while it
    // takes on the rows; a breach fails the test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The model gets a plain pointer; rs keeps ownership and is declared first, so it outlives the
    // model.
    model.setRecordset(rs.get());
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), u"호출 번호"_s);
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), u"상품명 1단"_s);
    // The stored texts unchanged, blanks and defaults included, in the recordset's order.
    QCOMPARE(columnText(model, 0), (QStringList{u"     3"_s, u"    12"_s}));
    QCOMPARE(columnText(model, 1), (QStringList{u"배"_s, u"사과"_s}));
    QCOMPARE(columnText(model, 2), (QStringList{u"1"_s, u"1"_s}));
    QVERIFY(!(model.flags(model.index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(!model.setData(model.index(0, 0), u"9"_s));
    model.setRecordset(nullptr);
    QCOMPARE(model.rowCount(), 0);
}

void RecordsetModelTest::followsAddDeleteAndRequery()
{
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    RecordsetModel model(kColumns);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setRecordset(rs.get());
    // The spies start after setRecordset, so its own signals are not counted and the single reset
    // below comes from requery.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy resetSpy(&model, &QAbstractItemModel::modelReset);

    addItem(*rs, u"     5"_s, u"귤"_s);
    addItem(*rs, u"     1"_s, u"감"_s);
    QCOMPARE(inserted.size(), 2);
    // Added rows join the end until the recordset is read again.
    QCOMPARE(columnText(model, 0), (QStringList{u"     5"_s, u"     1"_s}));

    // Adding to an empty recordset leaves no current row, and edit needs one.
    rs->moveFirst();
    rs->edit();
    rs->setValue(u"cItmn1"_s, u"한라봉"_s);
    rs->update();
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.data(model.index(0, 1)).toString(), u"한라봉"_s);

    rs->requery();
    QCOMPARE(resetSpy.size(), 1);
    QCOMPARE(columnText(model, 0), (QStringList{u"     1"_s, u"     5"_s}));

    rs->moveFirst();
    rs->remove();
    QCOMPARE(removed.size(), 1);
    QCOMPARE(columnText(model, 0), QStringList{u"     5"_s});
}

void RecordsetModelTest::moveToPosition_data()
{
    // Positions count from 0, so ten items have positions 0 to 9 and the key at a position is that
    // position plus 1.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("first to last") << 0 << 9;
    QTest::newRow("last to first") << 9 << 0;
    QTest::newRow("near the current") << 4 << 6;
    QTest::newRow("back from the middle") << 5 << 2;
    QTest::newRow("stay") << 3 << 3;
}

void RecordsetModelTest::moveToPosition()
{
    QFETCH(int, from);
    QFETCH(int, to);
    testsupport::TempDatabase tmp;
    auto rs = Recordset::open(tmp.db(), selections::item());
    for (int i = 1; i <= 10; ++i)
        addItem(*rs, QString::number(i).rightJustified(6), u"품목"_s + QString::number(i));
    rs->requery();
    // The store:: is needed because inside the class the bare name means the test slot.
    store::moveToPosition(*rs, from);
    QCOMPARE(rs->absolutePosition(), from);
    store::moveToPosition(*rs, to);
    QCOMPARE(rs->absolutePosition(), to);
    QCOMPARE(rs->text(u"cPluno"_s), QString::number(to + 1).rightJustified(6));
    // 10 is one past the last position: the call raises 9 and the current row stays where it was.
    QCOMPARE(testsupport::errorOf([&] { store::moveToPosition(*rs, 10); }), 9);
    QCOMPARE(rs->absolutePosition(), to);
}

QTEST_GUILESS_MAIN(RecordsetModelTest)
#include "RecordsetModelTest.moc"
