#pragma once
// The input boxes of the forms, with the behaviours the original boxes had and Qt's lack:
// - MaskedBox: n places of one character class with a blank prompt; its text is what it
//   shows (blanks included); refuses every other character, typed, pasted or committed by
//   the input method; selects all on getting the focus; a width change keeps the value
//   right-aligned.
// - LengthGuard: a limit in characters or in code page 949 bytes that refuses the part of an
//   insertion that would pass it, never cuts a text, never stops deleting; refuses characters
//   code page 949 cannot encode; converts inserted text to the box's input-method width. It
//   guards a QLineEdit or a QPlainTextEdit.
// - LineBox: a line box with such a guard and the caret at 0 after the program sets its text.
#include <QLineEdit>
#include <QPointer>

class QPlainTextEdit;

namespace platform {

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
    bool m_resending = false;
};

// The character classes of masked boxes.
enum class MaskClass {
    Digits,         // ASCII 0-9 only: no '+', '-', full-width or other Unicode digits
    PrintableAscii, // U+0021-007E
};

class MaskedBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedBox(int places, MaskClass cls = MaskClass::Digits, QWidget *parent = nullptr);

    int places() const { return m_places; }
    // A new number of places; the value stays right-aligned (its last places are kept). The
    // same number again changes nothing.
    void setPlaces(int places);
    // The box's text for the program: every place, a blank where none was typed.
    QString boxText() const { return displayText(); }
    // Sets the text as the program does: the caret then stands at 0.
    void setBoxText(const QString &text);
    // The changed mark: set by typing, cleared by the program.
    bool changed() const { return isModified(); }
    void setChanged(bool changed) { setModified(changed); }

    bool admits(QChar c) const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString filtered(const QString &text) const;
    void paste();

    int m_places;
    MaskClass m_class;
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

private:
    int inputModeValue() const { return int(inputMode()); }
    LengthGuard *m_guard;
};

} // namespace platform
