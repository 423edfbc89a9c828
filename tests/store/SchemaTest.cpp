/*
 * Checks the store's table definitions, switch names and ready-made selections against values
 * written out by hand. QtTest runs a slot whose name has a twin ending in _data once for each row
 * the twin adds, and the slot fetches its columns by name. Tables are addressed by their position
 * in tables(), Item 0 to Config 5, so their order is checked along with their contents. The slots
 * share no state and open no database, so they can run in any order.
 */
#include "store/Recordset.h"
#include "store/Schema.h"
#include "store/fields/Config.h"
#include "store/fields/Item.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace store;

// Test data columns are stored as QVariant, so Selection must be a metatype to stand in one. The
// macro belongs at global scope, hence the qualified name.
Q_DECLARE_METATYPE(store::Selection)

// The tables are built from the field headers; these literals are the file's own spellings, so
// a slip in a header's name or width, or a row moved, shows here.
class SchemaTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsKeepOrderNamesAndWidths_data();
    void fieldsKeepOrderNamesAndWidths();
    void keysAndIndexes();
    void switchNames_data();
    void switchNames();
    void selectionsNameTheirTables_data();
    void selectionsNameTheirTables();
    void fieldConvertsWithoutChange();
};

using NamedWidths = QList<std::pair<QString, int>>;

void SchemaTest::fieldsKeepOrderNamesAndWidths_data()
{
    QTest::addColumn<int>("table");
    QTest::addColumn<QString>("name");
    QTest::addColumn<NamedWidths>("fields");

    // The number after the row name is the table's position in tables(), which the test uses as an
    // index.
    QTest::newRow("Item") << 0 << u"Item"_s
                          << NamedWidths{{u"cPluno"_s, 6},   {u"cItmn1"_s, 104}, {u"cItmn2"_s, 104},
                                         {u"cItmn3"_s, 104}, {u"cItmn4"_s, 104}, {u"cJunfg"_s, 1},
                                         {u"cJupri"_s, 6},   {u"cJugkg"_s, 5},   {u"cJunsu"_s, 2},
                                         {u"cTarew"_s, 4},   {u"cYuhfl"_s, 1},   {u"cYuhsu"_s, 3},
                                         {u"cItmco"_s, 8},   {u"cKang2"_s, 2},   {u"cJunb1"_s, 1},
                                         {u"cJunb2"_s, 1},   {u"cJunb3"_s, 1},   {u"cJunb4"_s, 1}};
    QTest::newRow("Kanggo") << 1 << u"Kanggo"_s
                            << NamedWidths{{u"cMesno"_s, 2}, {u"cMesg1"_s, 104}, {u"cJunb1"_s, 1}};
    QTest::newRow("Jumju") << 2 << u"Jumju"_s << NamedWidths{{u"cShopn"_s, 97}, {u"cAddrn"_s, 97}};
    QTest::newRow("Preset") << 3 << u"Preset"_s
                            << NamedWidths{{u"cPreno"_s, 2}, {u"cPretp"_s, 2}, {u"cPredt"_s, 6}, {u"cPreit"_s, 104}};
    // The 116 names are spelled out rather than built with config::switchName(), so the expected
    // values do not depend on a function that is itself under test.
    NamedWidths config;
    for (const QString &name :
         {u"cSw000"_s, u"cSw001"_s, u"cSw002"_s, u"cSw003"_s, u"cSw004"_s, u"cSw005"_s, u"cSw006"_s, u"cSw007"_s,
          u"cSw008"_s, u"cSw009"_s, u"cSw010"_s, u"cSw011"_s, u"cSw012"_s, u"cSw013"_s, u"cSw014"_s, u"cSw015"_s,
          u"cSw016"_s, u"cSw017"_s, u"cSw018"_s, u"cSw019"_s, u"cSw020"_s, u"cSw021"_s, u"cSw022"_s, u"cSw023"_s,
          u"cSw024"_s, u"cSw025"_s, u"cSw026"_s, u"cSw027"_s, u"cSw028"_s, u"cSw029"_s, u"cSw030"_s, u"cSw031"_s,
          u"cSw032"_s, u"cSw033"_s, u"cSw034"_s, u"cSw035"_s, u"cSw036"_s, u"cSw037"_s, u"cSw038"_s, u"cSw039"_s,
          u"cSw040"_s, u"cSw041"_s, u"cSw042"_s, u"cSw043"_s, u"cSw044"_s, u"cSw045"_s, u"cSw046"_s, u"cSw047"_s,
          u"cSw048"_s, u"cSw049"_s, u"cSw050"_s, u"cSw051"_s, u"cSw052"_s, u"cSw053"_s, u"cSw054"_s, u"cSw055"_s,
          u"cSw056"_s, u"cSw057"_s, u"cSw058"_s, u"cSw059"_s, u"cSw060"_s, u"cSw061"_s, u"cSw062"_s, u"cSw063"_s,
          u"cSw064"_s, u"cSw065"_s, u"cSw066"_s, u"cSw067"_s, u"cSw068"_s, u"cSw069"_s, u"cSw070"_s, u"cSw071"_s,
          u"cSw072"_s, u"cSw073"_s, u"cSw074"_s, u"cSw075"_s, u"cSw076"_s, u"cSw077"_s, u"cSw078"_s, u"cSw079"_s,
          u"cSw080"_s, u"cSw081"_s, u"cSw082"_s, u"cSw083"_s, u"cSw084"_s, u"cSw085"_s, u"cSw086"_s, u"cSw087"_s,
          u"cSw088"_s, u"cSw089"_s, u"cSw090"_s, u"cSw091"_s, u"cSw092"_s, u"cSw093"_s, u"cSw094"_s, u"cSw095"_s,
          u"cSw096"_s, u"cSw097"_s, u"cSw098"_s, u"cSw099"_s, u"cSw100"_s, u"cSw101"_s, u"cSw102"_s, u"cSw103"_s,
          u"cSw104"_s, u"cSw105"_s, u"cSw106"_s, u"cSw107"_s, u"cSw108"_s, u"cSw109"_s, u"cSw110"_s, u"cSw111"_s,
          u"cSw112"_s, u"cSw113"_s, u"cSw114"_s, u"cSw115"_s})
        config.append({name, 2});
    // The position goes from 3 to 5 because Format stands at 4; keysAndIndexes() compares its
    // name, key and index.
    QTest::newRow("Config") << 5 << u"Config"_s << config;
}

void SchemaTest::fieldsKeepOrderNamesAndWidths()
{
    QFETCH(int, table);
    QFETCH(QString, name);
    // QFETCH is a macro, and the comma inside std::pair<QString, int> would split its arguments;
    // the NamedWidths alias avoids that.
    QFETCH(NamedWidths, fields);

    // QCOMPARE leaves the function on a mismatch, so a shorter list stops here before it is
    // indexed.
    QCOMPARE(tables().size(), size_t(6));
    const TableDef &t = tables()[size_t(table)];
    QCOMPARE(QString::fromUtf16(t.name), name);
    // Compares addresses: findTable() must return the very element of tables(), not an equal copy.
    QCOMPARE(findTable(name), &t);
    NamedWidths got;
    for (const FieldDef &f : t.fields)
        got.append({QString::fromUtf16(f.name), f.size});
    // One list comparison covers count, order, names and widths, so a missing, extra or swapped
    // field fails.
    QCOMPARE(got, fields);
}

void SchemaTest::keysAndIndexes()
{
    const auto text = [](const char16_t *s) { return s ? QString::fromUtf16(s) : u"<none>"_s; };
    QStringList got;
    for (const TableDef &t : tables())
        got << text(t.name) + u' ' + text(t.keyField) + u' ' + text(t.indexName);
    QCOMPARE(got, (QStringList{u"Item cPluno idxItem"_s, u"Kanggo cMesno idxKanggo"_s, u"Jumju <none> <none>"_s,
                               u"Preset cPreno idxPreset"_s, u"Format cFmtno idxFormat"_s,
                               u"Config <none> <none>"_s}));
}

void SchemaTest::switchNames_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("name");
    // The rows cover each change in zero padding: 9 gives 009, 10 gives 010 and 100 gives 100.
    QTest::newRow("first") << 0 << u"cSw000"_s;
    QTest::newRow("one digit") << 9 << u"cSw009"_s;
    QTest::newRow("two digits") << 10 << u"cSw010"_s;
    QTest::newRow("last box") << 63 << u"cSw063"_s;
    QTest::newRow("three digits") << 100 << u"cSw100"_s;
    // This also fixes SwitchCount at 116: with any other count, n would no longer be 115 while the
    // expected name stays cSw115.
    QTest::newRow("last") << config::SwitchCount - 1 << u"cSw115"_s;
}

void SchemaTest::switchNames()
{
    QFETCH(int, n);
    QFETCH(QString, name);
    QCOMPARE(config::switchName(n), name);
    // The name function and the Config table must agree: field n of the table at position 5 is
    // switch n.
    QCOMPARE(QString::fromUtf16(tables()[5].fields[size_t(n)].name), name);
}

void SchemaTest::selectionsNameTheirTables_data()
{
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("orderBy");
    QTest::newRow("item") << selections::item() << u"Item"_s << u"cPluno"_s;
    QTest::newRow("itemByName") << selections::itemByName() << u"Item"_s << u"cItmn1"_s;
    QTest::newRow("kanggo") << selections::kanggo() << u"Kanggo"_s << u"cMesno"_s;
    // Jumju and Config have no key field, and their selections are expected to carry no order.
    QTest::newRow("jumju") << selections::jumju() << u"Jumju"_s << QString();
    QTest::newRow("preset") << selections::preset() << u"Preset"_s << u"cPreno"_s;
    QTest::newRow("config") << selections::config() << u"Config"_s << QString();
}

void SchemaTest::selectionsNameTheirTables()
{
    QFETCH(Selection, selection);
    QFETCH(QString, table);
    QFETCH(QString, orderBy);
    QCOMPARE(selection.table, table);
    // No selection may filter rows, so this needs no data column.
    QVERIFY(selection.where.isEmpty());
    QCOMPARE(selection.orderBy, orderBy);
}

void SchemaTest::fieldConvertsWithoutChange()
{
    // The conversion shares the constant text; a copy made from it must stand on its own.
    const QString name = item::Pluno;
    QCOMPARE(name, u"cPluno"_s);
    QCOMPARE(name.size(), 6);
    // Equal addresses show that the conversion copied no characters. constData() is used because
    // it never detaches.
    QCOMPARE(static_cast<const void *>(name.constData()), static_cast<const void *>(item::Pluno.name));
    QString edited = name;
    edited.append(u'x');
    QCOMPARE(edited, u"cPlunox"_s);
    // Read again after the append, to show that the edit went into the copy's own buffer and left
    // the constant as it was.
    QCOMPARE(item::Pluno.str(), u"cPluno"_s);
    QCOMPARE(item::Table.str(), u"Item"_s);
}


// Runs the slots under a QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(SchemaTest)
#include "SchemaTest.moc"
