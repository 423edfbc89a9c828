#pragma once
// The input boxes of the forms, with the behaviours the forms need and Qt's boxes lack:
// - MaskedBox: n places of one character class with a blank prompt; its text is what it
//   shows (blanks included); refuses every other character, typed, pasted or committed by
//   the input method; selects all on getting the focus, by the keyboard, the program or a
//   mouse press; a click into the focused box puts the caret at the place clicked, never past
//   the last character typed; a width change keeps the value right-aligned and loses nothing
//   (a narrower box shows the last places of the whole text it holds).
// - LengthGuard: a limit in characters or in code page 949 bytes that refuses the part of an
//   insertion that would pass it, never cuts a text, never stops deleting; refuses characters
//   code page 949 cannot encode; converts inserted text to the box's input-method width. It
//   guards a QLineEdit or a QPlainTextEdit.
// - LineBox: a line box with such a guard and the caret at 0 after the program sets its text;
//   getting the focus selects nothing, so the first key typed is inserted.
#include <QLineEdit>
#include <QPointer>

class QPlainTextEdit;

namespace forms {

// Half-width <-> full-width: only U+0021-007E <-> U+FF01-FF5E and U+0020 <-> U+3000. (NFKC or
// a half-width jamo map would give characters code page 949 cannot encode.)
QString toFullWidth(const QString &text);
QString toHalfWidth(const QString &text);

// The Hangul input-method modes; Off converts nothing.
enum class InputMode { Off, FullWidth, HalfWidth };
enum class LimitUnit { Characters, Cp949Bytes };

class LengthGuard final : public QObject {
    Q_OBJECT
public:
    explicit LengthGuard(QLineEdit *box);
    explicit LengthGuard(QPlainTextEdit *box);

    void setLimit(int limit, LimitUnit unit = LimitUnit::Characters);
    int limit() const { return m_limit; }
    LimitUnit unit() const { return m_unit; }
    void setInputMode(InputMode mode) { m_mode = mode; }
    InputMode inputMode() const { return m_mode; }
    // What a line break of a multi-line box counts towards the limit: 1 by default, 2 where
    // the text is stored with CR LF.
    void setLineBreakLength(int length) { m_lineBreakLength = length; }

    // Length of a text in the guard's unit.
    int lengthOf(const QString &text) const;
    // What of `inserted` may go in where `kept` (the text without the selection it replaces)
    // stays: converted to the input mode's width, without characters code page 949 lacks,
    // cut between characters so that the result keeps to the limit; nothing at all when
    // `kept` is already past it.
    QString admissible(const QString &kept, const QString &inserted) const;
    // Inserts at the caret as typing would, through the guard.
    void insert(const QString &text);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void install(QWidget *box);
    QString keptText() const;
    void insertRaw(const QString &text);
    void paste();

    QPointer<QLineEdit> m_line;
    QPointer<QPlainTextEdit> m_plain;
    int m_limit = 32767;
    LimitUnit m_unit = LimitUnit::Characters;
    InputMode m_mode = InputMode::Off;
    int m_lineBreakLength = 1;
    bool m_resending = false;
};

// The character classes of masked boxes.
enum class MaskClass {
    Digits,         // ASCII 0-9 only: no '+', '-', full-width or other Unicode digits
    PrintableAscii, // U+0021-007E
    PrintableAsciiAndBlank, // U+0020-007E: a typed or pasted blank fills its place
};

class MaskedBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(int places, MaskClass cls = MaskClass::Digits, QWidget *parent = nullptr);

    int places() const { return m_places; }
    // A new number of places; the value stays right-aligned. The box keeps the whole text the
    // program gave it or the operator typed: narrower, it shows the last places; wider again,
    // the whole. The same number again changes nothing.
    void setPlaces(int places);
    // The box's text for the program: every place, a blank where none was typed; what it shows.
    QString boxText() const { return displayText(); }
    // The whole text the box holds, which a narrower box shows only the last places of; what
    // it shows once the operator has typed into it.
    QString wholeText() const { return m_whole; }
    // Sets the text as the program does: the caret then stands at 0. A text longer than the
    // box's places is held whole and its last places shown.
    void setBoxText(const QString &text);
    // The changed mark: set by typing, cleared by the program.
    bool changed() const { return isModified(); }
    void setChanged(bool changed) { setModified(changed); }

    bool admits(QChar c) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString filtered(const QString &text) const;
    void paste();
    void showText(const QString &text); // the text on the places, as the program sets it
    // The end of what was typed: after the last character that is not a blank.
    int typedEnd() const;

    int m_places;
    MaskClass m_class;
    QString m_whole;
    bool m_programSets = false;
    // The focus came with this press: its select-all stands until the button is released.
    bool m_pressSelects = false;
};

class LineBox final : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(int inputMode READ inputModeValue)
public:
    explicit LineBox(QWidget *parent = nullptr);

    LengthGuard &guard() { return *m_guard; }
    void setLimit(int limit, LimitUnit unit = LimitUnit::Characters) { m_guard->setLimit(limit, unit); }
    int limit() const { return m_guard->limit(); }
    void setInputMode(InputMode mode) { m_guard->setInputMode(mode); }
    InputMode inputMode() const { return m_guard->inputMode(); }
    // Sets the text as the program does (never cut): the caret then stands at 0.
    void setBoxText(const QString &text);
    bool changed() const { return isModified(); }
    void setChanged(bool changed) { setModified(changed); }

protected:
    void focusInEvent(QFocusEvent *event) override;

private:
    int inputModeValue() const { return int(inputMode()); }
    LengthGuard *m_guard;
};

} // namespace forms
