#pragma once
// The printed item and message lists. One page model serves both: which text stands at which
// line and column of which page, the page breaks its own (66 rows a page, never the
// printer's). A thin renderer places each character of the model on the printer's character
// grid, so the columns line up whatever the font does.
#include "store/Recordset.h"

#include <QList>
#include <QSizeF>
#include <QString>

#include <vector>

class QPainter;
class QPrinter;
class QWidget;

namespace editors {

class DataControl;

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
    const char16_t *field;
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

// The rows of a recordset in its order, each the layout's fields, read by position so that
// the current record never moves and nothing bound to it is redrawn.
QList<QList<store::Value>> listRows(const store::Recordset &records, const ListLayout &layout);

// The pages of the list: the frame on every page, the rows 66 a page, the closing rule and
// the page number on lines 82 and 83 of every page, the last one too. A Null prints one blank.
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

// Prints the pages on printer, portrait, NanumGothicCoding 9 pt. Raises the printer's error
// when it cannot start or fails; the document is then aborted, never reported printed.
void printListPages(QPrinter &printer, const QList<ListPage> &pages);

// The whole list of the records on the default printer; a failure shows its
// "description(number) 에러입니다." under the layout's error title, the document aborted.
void printList(const ListLayout &layout, const store::Recordset &records);
void PrintItemList(const store::Recordset &records);
void PrintKanggoList(const store::Recordset &records);

// The Print button of either form: the box for an empty record set, or the status text, the
// grid hidden while the list prints, then the grid shown and "준비" again, after an error too.
void printButtonClicked(const ListLayout &layout, const DataControl &data, QWidget &grid);

} // namespace editors
