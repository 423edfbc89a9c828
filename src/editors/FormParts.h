#pragma once
// Pieces the record forms share: the platform's layout helpers (placing controls in twips,
// caption panels, drop-down lists), buttons in the forms' look, status hints, the delete
// question, the error boxes chosen by error number, the buttons' look in the browse, add and
// edit states, and the look-up of a key number among the other rows.
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"

#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>
#include <span>

class QFont;
class QPushButton;
class QWidget;

namespace platform {
class RuntimeError;
}

namespace forms {
class DataControl;
} // namespace forms

namespace editors {

// The states of the record forms, named by their flags notAdding and notEditing.
enum class RecordState { Browse, Adding, Editing };

// A modal record window: its name and caption, a fixed single border without minimise and
// maximise, centred on its owner (or where placement says) when shown, the form font 굴림 12
// and a fixed client area of width x height twips.
void setUpFixedDialog(QWidget *window, const QString &name, const QString &caption, int width, int height,
                      forms::Placement placement = forms::Placement::Owner);

// The forms lay out their controls as every window of the program does.
using forms::captionPanel;
using forms::dropDownList;
using forms::place;

// A button of the forms: Enter clicks it only when it has the focus, never as a default.
QPushButton *formButton(QWidget *parent, const QString &name, const QString &text, const QFont &font);

// Moving the mouse over control shows text in the status bar (not busy); it stays until
// something else sets the status bar.
void statusHint(QWidget *control, const QString &text);

// "정말 삭제하시겠습니까?" with OK and Cancel; true for OK.
bool confirmDelete();

// One row of a routine's error table. number 0 is the row of every other error, whose text
// is the error's own "description(number) 에러입니다.".
struct ErrorBox {
    int number;
    const char16_t *text; // nullptr: the error's own text
    const char16_t *tag;  // the title's tag: "베르딘 전자저울(tag)"
};
// Shows the box of the error's row and returns its number (0 for any other error).
int showErrorBox(const platform::RuntimeError &error, std::span<const ErrorBox> table);

// Runs a routine's steps in order under its error table: an error of a row with a number of
// its own (3314, 3022, 3200) ends the routine after its box and that number is returned; any
// other error shows its box and the next step runs. 0 when every step ran.
int runSteps(std::initializer_list<std::function<void()>> steps, std::span<const ErrorBox> table);

// The controls whose look follows the state, and that look:
// Browse: new and edit with their own captions, edit, delete and print while the table holds
// a record, cancel disabled, data control and grid enabled; Adding: new shows "저장(&S)" and
// everything else but cancel is disabled; Editing: the same with edit.
struct RecordButtons {
    QPushButton *cmdNew;
    QPushButton *cmdEdit;
    QPushButton *cmdCancel;
    QPushButton *cmdDelete;
    QPushButton *cmdPrint;
    forms::DataControl *data;
    QWidget *grid;

    void show(RecordState state, bool anyRecord) const;
    // Edit, delete and print, which need a record.
    void enableRecordButtons(bool enabled) const;
};

// True when a stored row of the table holds a key whose number is value, compared as numbers
// ("5", " 5" and "05" are one number, which the text index cannot see). Reads a recordset of
// its own over the open database, so the form's pending add or edit stays as it is.
bool numberInUse(const QString &table, const QString &field, double value);

// A name or message line without text: empty, or blanks only (a blank typed in full-width
// mode is U+3000).
bool isBlankLine(const QString &text);

} // namespace editors
