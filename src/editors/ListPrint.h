#pragma once
// The printed item and message lists. One page model serves both: which text stands at which
// line and column of which page, the page breaks its own (66 rows a page, never the
// printer's). A thin renderer places each character of the model on the printer's character
// grid, so the columns line up whatever the font does.
#include "store/Recordset.h"
#include "store/fields/Field.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <functional>
#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace forms {
class DataControl;
} // namespace forms

namespace editors {

inline constexpr int kListLines = 83;       // lines of a page, the page number the last
inline constexpr int kListRowsPerPage = 66; // record rows on lines 16 to 81
inline constexpr int kListFirstRowLine = 16;
// The end of a message line of 104 bytes at column 20: the grid is narrowed until it fits.
inline constexpr int kListColumns = 124;

// One text at a line (from 1) and a column (from 1; a double-byte character takes two).
struct ListText {
    int line;
    int column;
    QString text;
};

struct ListPage {
    int number = 1;
    QList<ListText> texts;

    // The text placed exactly at line and column; a null string when none is.
    QString textAt(int line, int column) const;
    // The character that begins in column of line: a blank where nothing stands, U+0000 in
    // the second column of a double-byte character.
    QChar charAt(int line, int column) const;
};

// A field of a row: printed at its column, cut to its first maxChars characters (0: whole).
struct ListField {
    store::Field field;
    int column;
    int maxChars;
};

struct ListHeading {
    const char16_t *text;
    int column;
};

// What makes one list differ from the other.
struct ListLayout {
    const char16_t *title;
    int titleColumn;
    std::vector<ListHeading> headings;
    std::vector<ListField> fields;
    const char16_t *noDataTag; // title tag of the box for an empty record set
    const char16_t *errorTag;  // title tag of the printing error's box
};

const ListLayout &itemList();
const ListLayout &kanggoList();

// The rows of a recordset in its order from position first, at most count of them (all when
// count is negative), each the layout's fields, read by position so that the current record
// never moves and nothing bound to it is redrawn.
QList<QList<store::Value>> listRows(const store::Recordset &records, const ListLayout &layout, int first = 0,
                                    int count = -1);

// Reads every record of the list once, without keeping it, so that a record that cannot be
// read fails before the printer is asked; between runs after each record.
void checkListRows(const store::Recordset &records, const ListLayout &layout, const std::function<void()> &between);

// The pages a list of n records takes: ceil(n / 66), and one for none.
int listPageCount(int records);

// Page number of a list whose rows on that page are rows (at most 66): the frame, the rows, the
// closing rule and the page number on lines 82 and 83, on the last page too. A Null prints
// one blank.
ListPage layOutPage(const ListLayout &layout, const QList<QList<store::Value>> &rows, int number);

// Every page of the list at once, 66 rows a page.
QList<ListPage> layOutList(const ListLayout &layout, const QList<QList<store::Value>> &rows);

// The character grid on a printable area: the line pitch is the font's line spacing and the
// column unit its half-width advance, each made smaller when needed so that 83 lines and 124
// columns fit.
struct ListGrid {
    qreal pitch;
    qreal unit;
    qreal ascent;
};
ListGrid fitListGrid(const QSizeF &printable, qreal lineSpacing, qreal halfAdvance, qreal ascent);

// Draws a page with the painter's font, each character at its own column; nothing wraps.
void drawListPage(QPainter &painter, const ListPage &page, const ListGrid &grid);

// Prints pageCount pages on printer, portrait, NanumGothicCoding 9 pt, each laid out by
// pageAt(number) just before it is drawn and dropped after, so that one page at a time is
// held however long the list; afterPage runs after each page. Raises the printer's error when
// it cannot start or fails; the document is then aborted, never reported printed.
void printListPages(QPrinter &printer, int pageCount, const std::function<ListPage(int number)> &pageAt,
                    const std::function<void()> &afterPage = {});

// The whole list of the records on the default printer: every record read once, then the
// pages laid out from the records one at a time as they are drawn. While it prints, window
// (when given) refuses to close and is painted every 50 ms, the operator's input waiting. A
// failure shows its "description(number) 에러입니다." under the layout's error title, the
// document aborted.
void printList(const ListLayout &layout, const store::Recordset &records, QWidget *window = nullptr);

// The Print button of either form: the box for an empty record set, or the status text and
// the grid hidden, painted at once and kept so while the list prints, then the grid shown
// and "준비" again, after an error too.
void printButtonClicked(const ListLayout &layout, const forms::DataControl &data, QWidget &grid);

} // namespace editors
