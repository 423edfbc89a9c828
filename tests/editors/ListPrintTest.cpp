// The printed item and message lists: the page model as data (which text stands at which
// line and column, the page breaks), the character grid, the Print buttons of both forms
// over a real database, and real PDFs through the print target's hook, kept in the build
// folder to be looked at.
#include "FormTestBase.h"
#include "editors/ItemForm.h"
#include "editors/KanggoForm.h"
#include "editors/ListPrint.h"
#include "forms/Activation.h"
#include "forms/App.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/MainWindowSink.h"
#include "forms/Print.h"
#include "forms/WindowCount.h"
#include "platform/Clock.h"
#include "store/DataFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;
using editors::ListPage;
using testsupport::Fields;

namespace {

using Row = QList<store::Value>;
using Rows = QList<Row>;

// Placed at column 12, the 98 dashes run to column 109.
const QString kRule = QString(98, u'-');

// Fields are in the order PLU, name, item code, the order in which the item list prints them. The
// numbers are padded on the left to 6 and 8 places: row 3 holds "     3" and "      33".
Rows itemRows(int n)
{
    Rows rows;
    for (int i = 1; i <= n; ++i)
        rows.append({u"%1"_s.arg(i, 6), u"상품 %1"_s.arg(i), u"%1"_s.arg(i * 11, 8)});
    return rows;
}

// The record rows of a page: line by line from 16, the PLU column's texts; stops at the first
// line without one.
QStringList rowTexts(const ListPage &page, int column)
{
    QStringList texts;
    for (int line = editors::kListFirstRowLine; line <= 81; ++line) {
        const QString t = page.textAt(line, column);
        // Null means no text was placed there. A Null field still prints as one blank, so it does
        // not end the scan.
        if (t.isNull())
            break;
        texts << t;
    }
    return texts;
}

// Nothing at all on a line.
bool lineEmpty(const ListPage &page, int line)
{
    // Goes through the placed texts themselves, so even a text of one blank makes the line count
    // as used.
    for (const editors::ListText &t : page.texts)
        if (t.line == line)
            return false;
    return true;
}

// Counts the page objects in the raw PDF. The lookahead leaves out the "/Type /Pages" node of the
// page tree, and Latin-1 maps every byte to one character, so binary streams do no harm. A file
// that cannot be opened gives -1, which matches no expected count.
int pageCount(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QString bytes = QString::fromLatin1(f.readAll());
    return int(bytes.count(QRegularExpression(u"/Type\\s*/Page(?!s)"_s)));
}

enum class Form { Item, Kanggo };

} // namespace

// Both types travel through the QTest data tables, which hold their cells as QVariant.
Q_DECLARE_METATYPE(Row)
Q_DECLARE_METATYPE(Form)

class ListPrintTest : public QObject, private testsupport::FormTestBase<> {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs init and cleanup around every test function, and around each data row of one, so
    // no form, database or temporary folder is carried over to the next.
    void init();
    void cleanup();

    void pageBreaks_data();
    void pageBreaks();
    void itemRow_data();
    void itemRow();
    void messageList();
    void gridFits_data();
    void gridFits();

    void printsTheShownOrder();
    void emptyRecordSet_data();
    void emptyRecordSet();
    void printerCannotStart_data();
    void printerCannotStart();
    void unreadableRecordPrintsNothing();
    void pdfThroughTheHook_data();
    void pdfThroughTheHook();
    void pagesLaidOutOneAtATime();
    void windowKeptAliveWhilePrinting();

private:
    QWidget *openForm(Form form);
    void addItems(int n);
    // Ends the run when the name is unknown, so callers may use the result without a check.
    template <class T>
    T *child(const QString &name) const
    {
        T *w = m_form->findChild<T *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    forms::DataControl *data() const { return m_form->findChild<forms::DataControl *>(); }
    QWidget *gridWidget() const { return m_form->findChild<forms::DataGrid *>(); }
    // Panel 1 of the main window is where the print routine shows that it is printing and, when
    // done, that it is ready.
    QString status() const { return forms::mainWindow().panelText(1); }

    // Set by openForm and destroyed in cleanup; child, data and gridWidget all search below it, so
    // they need an open form.
    std::unique_ptr<QWidget> m_form;
    std::unique_ptr<QTemporaryDir> m_tmp;
    // What the print target hands out, and what the form looked like when it was asked.
    std::function<std::unique_ptr<QPrinter>()> m_printer;
    // Counts the requests for a printer. Zero proves that a routine gave up before it reached the
    // print target.
    int m_asked = 0;
    // Written in the printer handler only, so it means something once m_asked shows that the
    // handler ran.
    bool m_gridVisibleWhilePrinting = true;
    QString m_statusWhilePrinting;
};

// The handler goes in after startForm and before a test opens its form, so every Print click in
// this class ends up in m_printer and not at a real printer.
void ListPrintTest::init()
{
    forms::Activation::instance().reset();
    startForm();
    m_tmp = std::make_unique<QTemporaryDir>();
    m_asked = 0;
    // Hands out no printer until a test sets its own, usually one that writes a PDF.
    m_printer = [] { return std::unique_ptr<QPrinter>(); };
    forms::setPrinterHandler([this](forms::PrintTarget target) -> std::unique_ptr<QPrinter> {
        // Both lists must go straight to the default printer; a request for another target ends
        // the run.
        if (target != forms::PrintTarget::DefaultPrinter)
            qFatal("the lists print without a dialog");
        ++m_asked;
        // Sampled before the printer is made, because the form puts the grid and the status back
        // before click returns and a test could no longer see them.
        m_gridVisibleWhilePrinting = gridWidget() && gridWidget()->isVisible();
        m_statusWhilePrinting = status();
        return m_printer();
    });
}

// The form goes first, while the handler and the set-up it was opened in still stand. The handler
// holds this object, so it is taken out before the test ends, and the temporary folder with the
// PDFs goes last.
void ListPrintTest::cleanup()
{
    m_form.reset();
    forms::setPrinterHandler({});
    finishForm();
    m_tmp.reset();
}

// The form reads the table as it opens, so tests add their records before this call. The form
// stays owned by m_form; the returned pointer is for use only.
QWidget *ListPrintTest::openForm(Form form)
{
    forms::countWindowOpened(); // as the menu does
    if (form == Form::Item)
        m_form = std::make_unique<editors::ItemForm>();
    else
        m_form = std::make_unique<editors::KanggoForm>();
    m_form->show();
    // A window system that does not give the focus is only reported, and the test goes on.
    if (!QTest::qWaitForWindowActive(m_form.get()))
        qWarning("the form did not become active");
    QTest::qWait(20); // the activation runs queued
    return m_form.get();
}

// Stores the same rows that itemRows gives the page model, with PLUs from 1 to n.
void ListPrintTest::addItems(int n)
{
    for (const Row &r : itemRows(n))
        db().addRow(u"Item"_s, {{u"cPluno"_s, r[0]}, {u"cItmn1"_s, r[1]}, {u"cItmco"_s, r[2]}});
}

// --- the page model --------------------------------------------------------------------

void ListPrintTest::pageBreaks_data()
{
    // A page takes 66 rows, so the cases lie on both sides of a full page: 132 is 2 x 66 and fills
    // two pages, 133 starts a third with one row.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("rowsOnLast");
    QTest::newRow("1") << 1 << 1 << 1;
    QTest::newRow("66: one full page, no empty one") << 66 << 1 << 66;
    QTest::newRow("67: a second page with one row") << 67 << 2 << 1;
    QTest::newRow("132") << 132 << 2 << 66;
    QTest::newRow("133") << 133 << 3 << 1;
}

// Checks each line of each page: the frame by its texts, the record lines by a PLU counter that
// runs on over the page breaks, and the rest as empty.
void ListPrintTest::pageBreaks()
{
    QFETCH(int, records);
    QFETCH(int, pages);
    QFETCH(int, rowsOnLast);
    const QList<ListPage> laid = editors::layOutList(editors::itemList(), itemRows(records));
    QCOMPARE(int(laid.size()), pages);
    int plu = 0;
    for (int p = 0; p < pages; ++p) {
        const ListPage &page = laid[p];
        QCOMPARE(page.number, p + 1);
        // The frame, the same on every page, the last one too.
        for (int line = 1; line <= 10; ++line)
            QVERIFY2(lineEmpty(page, line), qPrintable(QString::number(line)));
        QCOMPARE(page.textAt(11, 60), u"상품명 LIST"_s);
        QVERIFY(lineEmpty(page, 12));
        for (int line : {13, 15, 82})
            QCOMPARE(page.textAt(line, 12), kRule);
        // The headings stand at columns 13, 28 and 87, the columns at which the fields of a row
        // begin.
        QCOMPARE(page.textAt(14, 13), u"호출번호"_s);
        QCOMPARE(page.textAt(14, 28), u"상품명 1단"_s);
        QCOMPARE(page.textAt(14, 87), u"상품코드"_s);
        QCOMPARE(page.textAt(83, 58), u" - %1 - "_s.arg(p + 1));
        // The rows go on from page to page; the lines after the last row stay empty.
        const QStringList rows = rowTexts(page, 13);
        // Only the last page may be short: 67 records give 66 rows and then 1.
        QCOMPARE(int(rows.size()), p + 1 == pages ? rowsOnLast : 66);
        for (const QString &r : rows)
            QCOMPARE(r, u"%1"_s.arg(++plu, 6));
        for (int line = 16 + int(rows.size()); line <= 81; ++line)
            QVERIFY2(lineEmpty(page, line), qPrintable(QString::number(line)));
    }
    // With the row by row comparison above, the total shows that no record was lost or printed
    // twice at a page break.
    QCOMPARE(plu, records);
}

void ListPrintTest::itemRow_data()
{
    QTest::addColumn<Row>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");    // the text placed at the column on line 16
    QTest::addColumn<QString>("columns"); // the characters of the columns from there, U+0000 in
                                          // the second column of a double-byte one
    const QString name40 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd"_s;
    QTest::newRow("PLU as stored, digits in 17 and 18") << Row{u"    12"_s, u"a"_s, u"1"_s} << 13 << u"    12"_s
                                                        << u"    12"_s;
    QTest::newRow("40 characters cut to 26") << Row{u"1"_s, name40, u"1"_s} << 28 << name40.left(26)
                                             << name40.left(26);
    // 26 Hangul take 52 columns, 28 to 79, so even the widest name ends before the item code at
    // 87.
    const QString hangul40 = QString(40, QChar(0xAC00));
    QTest::newRow("40 Hangul cut to 26, two columns each")
        << Row{u"1"_s, hangul40, u"1"_s} << 28 << hangul40.left(26) << u"가\0가\0"_s;
    // The a is at 28, the two syllables at 29 and 31 with U+0000 at 30 and 32, the b at 33 and a
    // blank at 34. The _s literal knows its length, so the U+0000 inside it do not end the string.
    QTest::newRow("mixed name: the Hangul after ASCII") << Row{u"1"_s, u"a사과b"_s, u"1"_s} << 28 << u"a사과b"_s
                                                        << u"a사\0과\0b "_s;
    QTest::newRow("name of blanks kept") << Row{u"1"_s, u"  x "_s, u"1"_s} << 28 << u"  x "_s << u"  x "_s;
    QTest::newRow("Null item code: one blank at 87") << Row{u"1"_s, u"a"_s, std::nullopt} << 87 << u" "_s << u" "_s;
    QTest::newRow("Null name: one blank") << Row{u"1"_s, std::nullopt, u"1"_s} << 28 << u" "_s << u" "_s;
    QTest::newRow("item code as stored") << Row{u"1"_s, u"a"_s, u"     555"_s} << 87 << u"     555"_s
                                         << u"     555"_s;
    // A character outside the basic plane is one character: the cut never halves it.
    const QString astral = QString(25, u'x') + QString::fromUcs4(U"\U0001F34E") + u"yz"_s;
    // The 26th character is a surrogate pair, so 26 characters are 27 UTF-16 units and left(27) is
    // the expected text. The column check covers just the 25 letters before it.
    QTest::newRow("cut never halves a character") << Row{u"1"_s, astral, u"1"_s} << 28 << astral.left(27)
                                                  << QString(25, u'x');
}

// Checks the same field twice: as the text placed in the model, and as the characters read back
// column by column from the grid.
void ListPrintTest::itemRow()
{
    QFETCH(Row, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, columns);
    const QList<ListPage> pages = editors::layOutList(editors::itemList(), {row});
    QCOMPARE(pages.size(), 1);
    QCOMPARE(pages[0].textAt(16, column), text);
    QString shown;
    // Reads as many columns as the expected string has characters; what follows them is not
    // compared.
    for (int c = column; c < column + columns.size(); ++c)
        shown += pages[0].charAt(16, c);
    QCOMPARE(shown, columns);
}

void ListPrintTest::messageList()
{
    // 52 Hangul are the 104 bytes the field holds: printed whole, up to column 123.
    const QString longest = QString(52, QChar(0xD55C));
    const QList<ListPage> pages =
        editors::layOutList(editors::kanggoList(), {{u" 7"_s, u"광고"_s}, {u"10"_s, longest}, {u"11"_s, std::nullopt}});
    QCOMPARE(pages.size(), 1);
    const ListPage &page = pages[0];
    QCOMPARE(page.textAt(11, 52), u"광고문 LIST"_s);
    QCOMPARE(page.textAt(14, 13), u"번호"_s);
    QCOMPARE(page.textAt(14, 20), u"광고문 1단"_s);
    // The numbers are two characters wide and begin at 14, one column to the right of their
    // heading.
    QCOMPARE(page.textAt(16, 14), u" 7"_s);
    QCOMPARE(page.charAt(16, 15), u'7');
    QCOMPARE(page.textAt(16, 20), u"광고"_s);
    QCOMPARE(page.textAt(17, 20), longest);
    // The 52nd syllable begins at 20 + 51 x 2 = 122. Column 123 is its second half and 124 is
    // blank again.
    QCOMPARE(page.charAt(17, 122), QChar(0xD55C));
    QCOMPARE(page.charAt(17, 123), QChar(0));
    QCOMPARE(page.charAt(17, 124), u' ');
    QCOMPARE(page.textAt(18, 20), u" "_s);
    QVERIFY(lineEmpty(page, 19));
    for (int line : {13, 15, 82})
        QCOMPARE(page.textAt(line, 12), kRule);
    QCOMPARE(page.textAt(83, 58), u" - 1 - "_s);
}

void ListPrintTest::gridFits_data()
{
    QTest::addColumn<QSizeF>("printable");
    QTest::addColumn<qreal>("pitch");
    QTest::addColumn<qreal>("unit");
    // The font's metrics at 1200 dpi: 150 a line, 75 a half-width column.
    QTest::newRow("A4 keeps the font's metrics") << QSizeF(9583, 13699) << 150.0 << 75.0;
    // Height and width are fitted apart from each other: 8300 / 83 gives a pitch of 100 while the
    // column unit stays at 75.
    QTest::newRow("short page: 83 lines fit") << QSizeF(9583, 8300) << 100.0 << 75.0;
    // 6200 / 124 gives a unit of 50, and the pitch stays at 150.
    QTest::newRow("narrow page: 124 columns fit") << QSizeF(6200, 13699) << 150.0 << 50.0;
}

void ListPrintTest::gridFits()
{
    QFETCH(QSizeF, printable);
    QFETCH(qreal, pitch);
    QFETCH(qreal, unit);
    const editors::ListGrid g = editors::fitListGrid(printable, 150, 75, 120);
    QCOMPARE(g.pitch, pitch);
    QCOMPARE(g.unit, unit);
    // The ascent comes back as it was passed in, also where the pitch was reduced.
    QCOMPARE(g.ascent, 120.0);
    QVERIFY(83 * g.pitch <= printable.height());
    QVERIFY(124 * g.unit <= printable.width());
}

// --- the Print buttons -------------------------------------------------------------------

void ListPrintTest::printsTheShownOrder()
{
    // The names are out of step with the PLUs, so the order by name (PLU 2, 3, 1) cannot be taken
    // for the stored order.
    db().addRow(u"Item"_s, {{u"cPluno"_s, u"     1"_s}, {u"cItmn1"_s, u"다"_s}});
    db().addRow(u"Item"_s, {{u"cPluno"_s, u"     2"_s}, {u"cItmn1"_s, u"가"_s}});
    db().addRow(u"Item"_s, {{u"cPluno"_s, u"     3"_s}, {u"cItmn1"_s, u"나"_s}});
    openForm(Form::Item);
    child<QCheckBox>(u"chkItem"_s)->click(); // "품명순"
    // Moves to the second record in name order, PLU 3, so that the position kept after printing
    // differs from the first record.
    QTest::mouseClick(child<QToolButton>(u"next"_s), Qt::LeftButton);
    QCOMPARE(data()->caption(), u"아이템    Record: 2"_s);
    const QString pdf = m_tmp->filePath(u"names.pdf"_s);
    m_printer = [pdf] { return forms::pdfPrinter(pdf); };

    // The rows the button prints are the form's, in the form's order.
    const QList<ListPage> pages = editors::layOutList(editors::itemList(),
                                                      editors::listRows(*data()->recordset(), editors::itemList()));
    // Column 28 holds the names. Reading all rows here moves over the form's own record set, and
    // the checks after the click still expect record 2.
    QCOMPARE(rowTexts(pages[0], 28), (QStringList{u"가"_s, u"나"_s, u"다"_s}));

    child<QPushButton>(u"cmdPrint"_s)->click();
    QCOMPARE(m_asked, 1);
    QVERIFY(!m_gridVisibleWhilePrinting);
    QCOMPARE(m_statusWhilePrinting, u"자료 인쇄 중입니다."_s);
    QVERIFY(boxes().shown().empty());
    QCOMPARE(pageCount(pdf), 1);
    QVERIFY(gridWidget()->isVisible());
    QCOMPARE(status(), u"준비"_s);
    // Printing reads the record set from end to end; the caption and the current record must both
    // be back where the user left them.
    QCOMPARE(data()->caption(), u"아이템    Record: 2"_s);
    QCOMPARE(data()->recordset()->textOrEmpty(u"cItmn1"_s), u"나"_s);
}

void ListPrintTest::emptyRecordSet_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("title");
    QTest::newRow("items") << Form::Item << u"베르딘 전자저울(Print_JoItem)"_s;
    QTest::newRow("messages") << Form::Kanggo << u"베르딘 전자저울(Print_Kanggo)"_s;
}

// An empty list must end in the message box alone: no printer asked for, and status and grid
// untouched.
void ListPrintTest::emptyRecordSet()
{
    QFETCH(Form, form);
    QFETCH(QString, title);
    openForm(form);
    // A text the form would not write itself, so that any change to the status shows up.
    forms::mainWindow().setPanelText(1, u"before"_s);
    auto *print = child<QPushButton>(u"cmdPrint"_s);
    // The wait must come before setEnabled: an activation that ran later would disable the button
    // again, and click does nothing on a disabled button.
    QTRY_VERIFY(!print->isEnabled()); // the activation has run
    print->setEnabled(true); // the form disables it on an empty table; the routine stands alone
    print->click();
    QCOMPARE(boxes().texts(), QStringList{u"출력할 자료가 없습니다.\r\n \r\n확인하시길......"_s});
    QCOMPARE(boxes().shown().at(0).title, title);
    QCOMPARE(m_asked, 0);
    QCOMPARE(status(), u"before"_s);
    QVERIFY(gridWidget()->isVisible());
}

void ListPrintTest::printerCannotStart_data()
{
    // The title names another routine than the empty list's box does, so the two failures can be
    // told apart.
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("title");
    QTest::newRow("items") << Form::Item << u"베르딘 전자저울(Prn_Item0)"_s;
    QTest::newRow("messages") << Form::Kanggo << u"베르딘 전자저울(Prn_Kanggo0)"_s;
}

void ListPrintTest::printerCannotStart()
{
    QFETCH(Form, form);
    QFETCH(QString, title);
    if (form == Form::Item)
        addItems(3);
    else
        for (const QString &n : {u" 1"_s, u" 2"_s, u" 3"_s})
            db().addRow(u"Kanggo"_s, {{u"cMesno"_s, n}, {u"cMesg1"_s, u"광고"_s + n}});
    openForm(form);
    // Printing starts from the second of three records, so a return to the first would be noticed.
    QTest::mouseClick(child<QToolButton>(u"next"_s), Qt::LeftButton);
    const QString caption = data()->caption();
    QVERIFY(caption.endsWith(u": 2"_s));
    // The folders do not exist, so the PDF cannot be opened and the printer fails to start.
    const QString nowhere = m_tmp->filePath(u"no/such/folder/list.pdf"_s);
    m_printer = [nowhere] { return forms::pdfPrinter(nowhere); };

    child<QPushButton>(u"cmdPrint"_s)->click();
    QCOMPARE(m_asked, 1);
    QCOMPARE(boxes().texts(), QStringList{u"프린터 오류(482) 에러입니다."_s});
    QCOMPARE(boxes().shown().at(0).title, title);
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(gridWidget()->isVisible());
    QCOMPARE(status(), u"준비"_s);
    QCOMPARE(data()->caption(), caption);
    // The position counts from 0 and the caption from 1: position 1 is "Record: 2".
    QCOMPARE(data()->recordset()->absolutePosition(), 1);
}

void ListPrintTest::unreadableRecordPrintsNothing()
{
    addItems(3);
    openForm(Form::Item);
    const QString pdf = m_tmp->filePath(u"never.pdf"_s);
    m_printer = [pdf] { return forms::pdfPrinter(pdf); };
    // A row gone behind the form's back: the list fails before any page is printed.
    char *error = nullptr;
    // Deleted straight in SQLite after the form has opened, so the form's record set still counts
    // the row and fails on reading it.
    QCOMPARE(sqlite3_exec(store::OpenDb->handle(), "DELETE FROM Item WHERE cPluno = '     2'", nullptr, nullptr,
                          &error),
             SQLITE_OK);
    child<QPushButton>(u"cmdPrint"_s)->click();
    QCOMPARE(boxes().texts(), QStringList{u"레코드가 삭제되었습니다(3167) 에러입니다."_s});
    QCOMPARE(boxes().shown().at(0).title, u"베르딘 전자저울(Prn_Item0)"_s);
    // All rows are read before a printer is asked for, so a failure here leaves no half-printed
    // list.
    QCOMPARE(m_asked, 0);
    QVERIFY(!QFile::exists(pdf));
    QVERIFY(gridWidget()->isVisible());
    QCOMPARE(status(), u"준비"_s);
    QCOMPARE(data()->caption(), u"아이템    Record: 1"_s);
}

void ListPrintTest::pdfThroughTheHook_data()
{
    QTest::addColumn<Form>("form");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("pages");
    QTest::newRow("67 items") << Form::Item << u"item-list.pdf"_s << 2;
    QTest::newRow("3 messages") << Form::Kanggo << u"message-list.pdf"_s << 1;
}

void ListPrintTest::pdfThroughTheHook()
{
    QFETCH(Form, form);
    QFETCH(QString, file);
    QFETCH(int, pages);
    if (form == Form::Item) {
        // Hangul names of every length up to the cut, and one past it.
        const QString syllables = u"가나다라마바사아자차카타파하거너더러머버서어저처커터퍼허"_s;
        // Every third name mixes ASCII and Hangul; the others take i % 28 syllables. Record 55
        // gets 27, one more than the 26 that are printed. Record 5 has a Null item code.
        for (int i = 1; i <= 67; ++i)
            db().addRow(u"Item"_s, {{u"cPluno"_s, u"%1"_s.arg(i, 6)},
                                     {u"cItmn1"_s, i % 3 == 0 ? u"Apple %1 사과"_s.arg(i) : syllables.left(i % 28)},
                                     {u"cItmco"_s, i == 5 ? store::Value{} : store::Value{u"%1"_s.arg(i * 101, 8)}}});
    } else {
        db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 1"_s}, {u"cMesg1"_s, u"오늘의 특가 상품입니다"_s}});
        db().addRow(u"Kanggo"_s, {{u"cMesno"_s, u" 2"_s}, {u"cMesg1"_s, QString(52, QChar(0xD55C))}});
        // 104 half-width characters fill the same 104 columns as the 52 Hangul of the record
        // before.
        db().addRow(u"Kanggo"_s,
                     {{u"cMesno"_s, u"12"_s}, {u"cMesg1"_s, QString(10, u'1') + QString(94, u'-')}});
    }
    openForm(form);
    const QString pdf = QStringLiteral(LIST_OUTPUT_DIR) + u'/' + file;
    // Removes the output of an earlier run, so the checks below cannot pass on an old file.
    QFile::remove(pdf);
    m_printer = [pdf] {
        auto p = forms::pdfPrinter(pdf);
        // The paper is set here because the MediaBox check below depends on it.
        p->setPageSize(QPageSize(QPageSize::A4));
        return p;
    };
    child<QPushButton>(u"cmdPrint"_s)->click();
    QVERIFY(boxes().shown().empty());
    QCOMPARE(pageCount(pdf), pages);
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Portrait A4: 595 x 842 points.
    QVERIFY(f.readAll().contains("/MediaBox [0 0 595.000000 842.000000]"));
}

void ListPrintTest::pagesLaidOutOneAtATime()
{
    // Each page is laid out just before it is drawn and dropped after: the model never holds
    // more than the page being drawn.
    QStringList events;
    const QString pdf = m_tmp->filePath(u"pages.pdf"_s);
    auto printer = forms::pdfPrinter(pdf);
    // 327 rows: four full pages and 63 rows on the fifth.
    const Rows rows = itemRows(5 * 66 - 3);
    // Page numbers start at 1, so page 5 takes the rows from index 264; mid returns the 63 that
    // are left. The second callback runs after each page is drawn, and the order of the events
    // shows that no page is laid out ahead.
    editors::printListPages(
        *printer, editors::listPageCount(int(rows.size())),
        [&](int number) {
            events << u"lay out %1"_s.arg(number);
            return editors::layOutPage(editors::itemList(), rows.mid((number - 1) * 66, 66), number);
        },
        [&] { events << u"drawn"_s; });
    QCOMPARE(events, (QStringList{u"lay out 1"_s, u"drawn"_s, u"lay out 2"_s, u"drawn"_s, u"lay out 3"_s, u"drawn"_s,
                                  u"lay out 4"_s, u"drawn"_s, u"lay out 5"_s, u"drawn"_s}));
    QCOMPARE(pageCount(pdf), 5);
    // Page by page, the pages are those of the whole list laid out at once.
    const QList<ListPage> whole = editors::layOutList(editors::itemList(), rows);
    QCOMPARE(whole.size(), 5);
    const ListPage last = editors::layOutPage(editors::itemList(), rows.mid(4 * 66, 66), 5);
    QCOMPARE(rowTexts(last, 28), rowTexts(whole[4], 28));
    QCOMPARE(last.textAt(83, 58), u" - 5 - "_s);
    QCOMPARE(last.textAt(82, 12), kRule);
}

namespace {
// A clock on which every reading is 30 ms after the one before.
class SteppingClock final : public platform::Clock {
public:
    // Time moves with the readings and not with the real clock, so the test does not depend on the
    // speed of the machine. The first reading is 30.
    qint64 nowMs() override { return m_now += 30; }
    // Moves the time on without waiting.
    void sleepMs(int ms) override { m_now += ms; }

private:
    qint64 m_now = 0;
};

// Counts the paints of a widget.
class PaintCounter final : public QObject {
public:
    // Sees the events sent to this widget itself; paints of its child widgets are not counted.
    explicit PaintCounter(QWidget *w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // The base class returns false, so the event still reaches the widget and it is painted as
        // usual.
        return QObject::eventFilter(watched, event);
    }
};
} // namespace

void ListPrintTest::windowKeptAliveWhilePrinting()
{
    // A list of many pages: the form is painted while the list is laid out and drawn, and a
    // close asked for meanwhile is refused.
    addItems(10 * 66);
    openForm(Form::Item);
    const QString pdf = m_tmp->filePath(u"alive.pdf"_s);
    // Stays at -1 if no printer is asked for, and then fails the check below.
    int paintsWhenAsked = -1;
    PaintCounter counter(m_form.get());
    m_printer = [&] {
        paintsWhenAsked = counter.paints;
        return forms::pdfPrinter(pdf);
    };
    // Starts as true, so the check that the close was refused also fails if the timer never ran.
    bool closed = true;
    // click returns only when the list has printed, so the timer can fire inside it only if the
    // printing handles events.
    QTimer::singleShot(0, m_form.get(), [&] { closed = m_form->close(); }); // runs inside the print
    SteppingClock clock;
    // The clock is a local object, so it is taken out again right after the click. No check stands
    // in between, because a failing one would return and leave the pointer behind.
    platform::setClock(&clock);
    child<QPushButton>(u"cmdPrint"_s)->click();
    platform::setClock(nullptr);
    QVERIFY(paintsWhenAsked >= 1); // the status and the hidden grid, before the printer
    // Paints after the printer was asked for can only come from events handled during the layout
    // and drawing of the ten pages.
    QVERIFY2(counter.paints - paintsWhenAsked >= 5, qPrintable(QString::number(counter.paints - paintsWhenAsked)));
    QVERIFY(!closed);
    QVERIFY(m_form->isVisible());
    QCOMPARE(pageCount(pdf), 10);
    QVERIFY(boxes().shown().empty());
    QVERIFY(gridWidget()->isVisible());
    QCOMPARE(status(), u"준비"_s);
    // Once the list has printed, the form closes again.
    QVERIFY(m_form->close());
}

// The application object must exist before any widget is made. The exit code is that of qExec, 0
// when every test passed.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    forms::setUpApplication(app);
    ListPrintTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ListPrintTest.moc"
