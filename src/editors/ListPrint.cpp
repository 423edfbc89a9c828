/*
 * Turns a record set into pages of texts placed by line and column, and draws them on the default
 * printer. A print click reaches printList, which first reads every record through checkListRows,
 * then has printListPages ask for one page at a time. Each request goes back to listRows for that
 * page's records and to layOutPage for their places, and drawListPage puts the result on paper. A
 * ListLayout supplies all that differs between the lists. Failures travel as
 * platform::RuntimeError up to printList, which shows them in a box and returns normally.
 */
#include "editors/ListPrint.h"

#include "forms/DataControl.h"
#include "forms/Desktop.h"
#include "forms/FormWindow.h"
#include "forms/MessageBox.h"
#include "forms/Print.h"
#include "forms/StatusLine.h"
#include "platform/Cp949.h"
#include "platform/RuntimeError.h"
#include "store/TextHelpers.h"
#include "store/fields/Item.h"
#include "store/fields/Kanggo.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QPrinter>
#include <QWidget>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace editors {

namespace {

constexpr int kTitleLine = 11;
// The rule fills columns 12 to 109 (12 + 98 - 1).
constexpr int kRuleColumn = 12;
constexpr int kRuleLength = 98;
constexpr int kPageNumberColumn = 58;

// A character of a text: one code point, one or two columns (its code page 949 bytes).
struct Glyph {
    QString text;
    int columns;
};

// Layout lookup and drawing both split texts here, so they agree on how many columns a character
// takes.
std::vector<Glyph> glyphs(const QString &text)
{
    std::vector<Glyph> out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A surrogate pair stays together as one glyph; a high surrogate at the very end of the
        // text is taken alone, so mid never reaches past it.
        const qsizetype n = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString g = text.mid(i, n);
        // At least one column each, so that the next character never lands on top of this one.
        out.push_back({g, std::max<int>(1, platform::ansiLen(g))});
        i += n - 1;
    }
    return out;
}

// The first n characters, never half of one.
QString firstChars(const QString &text, int n)
{
    qsizetype end = 0;
    for (int count = 0; end < text.size() && count < n; ++count)
        end += text.at(end).isHighSurrogate() && end + 1 < text.size() ? 2 : 1;
    return text.left(end);
}

} // namespace

QString ListPage::textAt(int line, int column) const
{
    for (const ListText &t : texts)
        if (t.line == line && t.column == column)
            return t.text;
    return {};
}

// Where texts overlap, the one placed later in the page wins, as the scan doesn't stop at a match.
// With two double-byte characters at column 20, columns 20 and 22 give the characters, 21 and 23
// give U+0000.
QChar ListPage::charAt(int line, int column) const
{
    QChar found = u' ';
    for (const ListText &t : texts) {
        if (t.line != line)
            continue;
        int c = t.column;
        for (const Glyph &g : glyphs(t.text)) {
            if (column == c)
                found = g.text.at(0);
            else if (column > c && column < c + g.columns)
                found = QChar(0);
            c += g.columns;
        }
    }
    return found;
}

const ListLayout &itemList()
{
    static const ListLayout layout{
        u"상품명 LIST",
        60,
        {{u"호출번호", 13}, {u"상품명 1단", 28}, {u"상품코드", 87}},
        {{store::item::Pluno, 13, 0}, {store::item::Itmn1, 28, 26}, {store::item::Itmco, 87, 0}},
        u"Print_JoItem",
        u"Prn_Item0",
    };
    return layout;
}

const ListLayout &kanggoList()
{
    static const ListLayout layout{
        u"광고문 LIST",
        52,
        {{u"번호", 13}, {u"광고문 1단", 20}},
        {{store::kanggo::Mesno, 14, 0}, {store::kanggo::Mesg1, 20, 0}},
        u"Print_Kanggo",
        u"Prn_Kanggo0",
    };
    return layout;
}

namespace {

// Resolves the names once per call instead of once per record. An unknown field raises even when
// the record set is empty.
std::vector<int> fieldIndexes(const store::Recordset &records, const ListLayout &layout)
{
    std::vector<int> fields;
    for (const ListField &f : layout.fields) {
        const int index = records.fieldIndex(f.field);
        if (index < 0)
            platform::raise(platform::err::UnknownField);
        fields.push_back(index);
    }
    return fields;
}

} // namespace

QList<QList<store::Value>> listRows(const store::Recordset &records, const ListLayout &layout, int first, int count)
{
    const std::vector<int> fields = fieldIndexes(records, layout);
    // The last page is usually short: with 70 records, first 66 and count 66, end is 70 and four
    // rows come back. A first past the end gives no rows, which is why the reserve below is held
    // at zero.
    const int end = count < 0 ? records.recordCount() : std::min(records.recordCount(), first + count);
    QList<QList<store::Value>> rows;
    rows.reserve(std::max(0, end - first));
    for (int position = first; position < end; ++position) {
        QList<store::Value> row;
        row.reserve(qsizetype(fields.size()));
        for (int index : fields)
            row.append(records.valueAt(position, index));
        rows.append(row);
    }
    return rows;
}

void checkListRows(const store::Recordset &records, const ListLayout &layout, const std::function<void()> &between)
{
    const std::vector<int> fields = fieldIndexes(records, layout);
    const int count = records.recordCount();
    for (int position = 0; position < count; ++position) {
        // The value is dropped; the read is made only for the error it may raise.
        for (int index : fields)
            records.valueAt(position, index);
        if (between)
            between();
    }
}

int listPageCount(int records)
{
    // Rounds up: 66 records give 131 / 66 = 1 page, 67 give 132 / 66 = 2. None would give 0,
    // raised to 1 so that the frame still prints.
    return std::max(1, (records + kListRowsPerPage - 1) / kListRowsPerPage);
}

ListPage layOutPage(const ListLayout &layout, const QList<QList<store::Value>> &rows, int number)
{
    const QString rule = store::repeatText(u"-"_s, kRuleLength);
    ListPage page;
    page.number = number;
    // The 5 are the title, three rules and the page number.
    page.texts.reserve(5 + qsizetype(layout.headings.size()) + rows.size() * qsizetype(layout.fields.size()));
    page.texts.append({kTitleLine, layout.titleColumn, QString::fromUtf16(layout.title)});
    page.texts.append({13, kRuleColumn, rule});
    for (const ListHeading &h : layout.headings)
        page.texts.append({14, h.column, QString::fromUtf16(h.text)});
    page.texts.append({15, kRuleColumn, rule});
    for (qsizetype i = 0; i < rows.size() && i < kListRowsPerPage; ++i) {
        for (size_t f = 0; f < layout.fields.size(); ++f) {
            const ListField &field = layout.fields[f];
            // A row shorter than the layout is treated like a Null in the missing fields.
            const store::Value v = f < size_t(rows[i].size()) ? rows[i][qsizetype(f)] : std::nullopt;
            QString text = v ? *v : u" "_s;
            if (field.maxChars > 0)
                text = firstChars(text, field.maxChars);
            page.texts.append({kListFirstRowLine + int(i), field.column, text});
        }
    }
    // The closing rule and the page number stand on the same lines on every page, the last too.
    page.texts.append({82, kRuleColumn, rule});
    page.texts.append({kListLines, kPageNumberColumn, u" - "_s + QString::number(number) + u" - "_s});
    return page;
}

QList<ListPage> layOutList(const ListLayout &layout, const QList<QList<store::Value>> &rows)
{
    QList<ListPage> pages;
    const int count = listPageCount(int(rows.size()));
    // For an empty list mid gives no rows, and the single page holds just the frame.
    for (int number = 1; number <= count; ++number)
        pages.append(layOutPage(layout, rows.mid((number - 1) * kListRowsPerPage, kListRowsPerPage), number));
    return pages;
}

ListGrid fitListGrid(const QSizeF &printable, qreal lineSpacing, qreal halfAdvance, qreal ascent)
{
    // All sizes must be in the same device pixels. With 2480 pixels of width, 124 columns leave 20
    // each, so a half advance of 25 is cut to 20 while one of 18 stays. The font itself isn't
    // scaled.
    return {std::min(lineSpacing, printable.height() / kListLines),
            std::min(halfAdvance, printable.width() / kListColumns), ascent};
}

void drawListPage(QPainter &painter, const ListPage &page, const ListGrid &grid)
{
    // A character whose own advance is its columns on the grid lands on the grid when drawn
    // as part of a run: such runs go out in one call, any other character by itself.
    const QFontMetricsF metrics(painter.font(), painter.device());
    // Measured once per distinct character and page. When the grid is narrower than the font,
    // characters fail this test and are drawn singly, each at its own column.
    QHash<QString, bool> onGrid;
    const auto fits = [&](const Glyph &g) {
        auto it = onGrid.constFind(g.text);
        if (it == onGrid.constEnd())
            it = onGrid.insert(g.text, qFuzzyCompare(metrics.horizontalAdvance(g.text), g.columns * grid.unit));
        return *it;
    };
    for (const ListText &t : page.texts) {
        const qreal baseline = (t.line - 1) * grid.pitch + grid.ascent;
        int column = t.column;
        QString run;
        int runColumn = column;
        const auto flush = [&] {
            if (!run.isEmpty())
                painter.drawText(QPointF((runColumn - 1) * grid.unit, baseline), run);
            run.clear();
        };
        for (const Glyph &g : glyphs(t.text)) {
            if (!fits(g)) {
                // The pending run goes out first, because the characters after this one must start
                // a new run at their own column.
                flush();
                painter.drawText(QPointF((column - 1) * grid.unit, baseline), g.text);
            } else {
                if (run.isEmpty())
                    runColumn = column;
                run += g.text;
            }
            column += g.columns;
        }
        // Draws the run still pending when the text ends.
        flush();
    }
}

void printListPages(QPrinter &printer, int pageCount, const std::function<ListPage(int number)> &pageAt,
                    const std::function<void()> &afterPage)
{
    // Set before the job opens and the paint rectangle is read, so the grid is fitted to the
    // portrait page.
    printer.setPageOrientation(QPageLayout::Portrait);
    forms::PrintJob job(printer);
    QPainter &painter = job.painter();
    // 바탕체 is a fixed-pitch face: the coding face is ours (the form font's 바탕체 is not).
    const QFont font = forms::formFont(u"굴림체"_s, 9);
    painter.setFont(font);
    // Measured against the printer, not the screen, to match paintRectPixels at the printer's
    // resolution.
    const QFontMetricsF metrics(font, &printer);
    const QSizeF printable = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    const ListGrid grid =
        fitListGrid(printable, metrics.lineSpacing(), metrics.horizontalAdvance(u'0'), metrics.ascent());
    for (int number = 1; number <= pageCount; ++number) {
        // A new page is begun only before the second and later pages, so no blank sheet follows
        // the last.
        if (number > 1)
            job.newPage();
        drawListPage(painter, pageAt(number), grid);
        if (afterPage)
            afterPage();
    }
    job.finish();
}

void printList(const ListLayout &layout, const store::Recordset &records, QWidget *window)
{
    try {
        // Declared inside the try block, so it is already destroyed when the catch below opens its
        // message box.
        std::optional<forms::KeptAlive> alive;
        if (window) {
            alive.emplace(window);
            alive->paint(); // the status and the hidden grid reach the screen first
        }
        const auto tick = [&] {
            if (alive)
                alive->tick();
        };
        // Every record is read once before the printer is asked, so a record that cannot be
        // read never leaves half a document behind; then each page's rows are read again as
        // the page is laid out, so that no more than a page is held.
        checkListRows(records, layout, tick);
        std::unique_ptr<QPrinter> printer = forms::defaultPrinter();
        if (!printer)
            platform::raise(platform::err::PrinterError);
        printListPages(
            *printer, listPageCount(records.recordCount()),
            [&](int number) {
                // Page 2 starts at position 66, as record positions count from 0.
                const int from = (number - 1) * kListRowsPerPage;
                return layOutPage(layout, listRows(records, layout, from, kListRowsPerPage), number);
            },
            tick);
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle(layout.errorTag));
    }
}

void printButtonClicked(const ListLayout &layout, const forms::DataControl &data, QWidget &grid)
{
    const store::Recordset *records = data.recordset();
    if (!records || !records->isOpen() || records->recordCount() == 0) {
        forms::messageBox(u"출력할 자료가 없습니다.\r\n \r\n확인하시길......"_s,
                             forms::scaleTitle(layout.noDataTag));
        return;
    }
    forms::showStatus(u"자료 인쇄 중입니다."_s, false);
    grid.hide();
    // The destructor brings the grid and the status back on every way out of the function, an
    // exception included. It runs after printList has returned, so an error box is answered while
    // the grid is still hidden.
    struct Restore {
        QWidget &grid;
        ~Restore()
        {
            grid.show();
            forms::showStatus(QString(), false);
        }
    } restore{grid};
    printList(layout, *records, grid.window());
}

} // namespace editors
