/*
 * Controls what the user can put into text boxes, whichever way it arrives: keys, input method,
 * clipboard, middle button or context menu. LengthGuard is an event filter that takes input before
 * its box does, converts its width, drops what code page 949 cannot hold and stops at a limit;
 * LineBox is a line edit with such a guard. MaskedBox does its own filtering by overriding the
 * event handlers, with a fixed number of places. Text set by the program passes neither filter.
 */
#include "platform/Inputs.h"

#include "platform/Cp949.h"
#include "platform/Focus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;

namespace platform {

// The printable ASCII run maps by a constant shift: "A", 0x41, becomes 0xFF21. The blank needs its
// own case because its wide form, 0x3000, lies outside that run.
QString toFullWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= 0x21 && c.unicode() <= 0x7E)
            c = QChar(char16_t(c.unicode() - 0x21 + 0xFF01));
        else if (c.unicode() == 0x20)
            c = QChar(char16_t(0x3000));
    }
    return out;
}

// The reverse of toFullWidth: 0xFF21 goes back to 0x41. Characters outside the wide run, Hangul
// among them, stay as they are.
QString toHalfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        if (c.unicode() >= 0xFF01 && c.unicode() <= 0xFF5E)
            c = QChar(char16_t(c.unicode() - 0xFF01 + 0x21));
        else if (c.unicode() == 0x3000)
            c = QChar(u' ');
    }
    return out;
}

namespace {

// Control and Meta combinations are shortcuts, not typing, so they go on to the box's own
// handling.
bool typedText(const QKeyEvent *ke)
{
    const QString t = ke->text();
    return !t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// The standard context menu with its paste going through our own.
void showMenu(QMenu *menu, const QPoint &at, const std::function<void()> &paste)
{
    if (auto *p = menu->findChild<QAction *>(QStringLiteral("edit-paste"))) {
        // Without this the box's own paste would run as well and bring the text in unfiltered.
        QObject::disconnect(p, &QAction::triggered, nullptr, nullptr);
        QObject::connect(p, &QAction::triggered, menu, paste);
    }
    // Blocks until the menu closes, so a chosen paste has run before the menu is deleted.
    menu->exec(at);
    delete menu;
}

// A program's setText leaves the caret at 0, as the original boxes do; typing moves it on.
void caretAtStartWhenSet(QLineEdit *box)
{
    // Shared by both connections, and freed when the box and its connections go.
    auto edited = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::textEdited, box, [edited] { *edited = true; });
    // QLineEdit emits textEdited before textChanged for the user's edits and textChanged alone for
    // setText, so an unset flag here means the program set the text. The flag is cleared for the
    // next change.
    QObject::connect(box, &QLineEdit::textChanged, box, [box, edited] {
        if (!*edited)
            box->setCursorPosition(0);
        *edited = false;
    });
}

} // namespace

// --- LengthGuard ----------------------------------------------------------------------

LengthGuard::LengthGuard(QLineEdit *box) : QObject(box), m_line(box)
{
    install(box);
}

LengthGuard::LengthGuard(QPlainTextEdit *box) : QObject(box), m_plain(box)
{
    install(box);
    box->viewport()->installEventFilter(this); // its context menu arrives there
    box->viewport()->setAcceptDrops(false);
}

void LengthGuard::install(QWidget *box)
{
    setObjectName(QStringLiteral("lengthGuard"));
    box->installEventFilter(this);
    box->setAcceptDrops(false); // a drop would bypass the guard
}

// Text already in the box is not cut; the new limit counts from the next insertion.
void LengthGuard::setLimit(int limit, LimitUnit unit)
{
    m_limit = limit;
    m_unit = unit;
}

// A Hangul syllable counts 1 in characters but 2 in code page 949 bytes.
int LengthGuard::lengthOf(const QString &text) const
{
    return m_unit == LimitUnit::Characters ? int(text.size()) : int(toCp949(text).size());
}

// Returns the part of inserted that may join kept. Width is converted first, so the limit measures
// what will really stand in the box: "AB" made full-width, with an empty box and a limit of 3
// bytes, gives only the wide A, since the second letter would make 4.
QString LengthGuard::admissible(const QString &kept, const QString &inserted) const
{
    QString text = m_mode == InputMode::FullWidth   ? toFullWidth(inserted)
                   : m_mode == InputMode::HalfWidth ? toHalfWidth(inserted)
                                                    : inserted;
    int length = lengthOf(kept);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is tested and counted as one unit, so it is never split.
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n;
        const bool lineBreak = c == u"\n"_s;
        // A line break is not printable, so it needs its own rule: only the multi-line box takes
        // it.
        if (lineBreak ? !m_plain : (!c.at(0).isPrint() || !isCp949Encodable(c)))
            continue; // refused at input, the rest still goes in
        const int add = lengthOf(c);
        if (length + add > m_limit)
            break; // never past the limit: the rest is refused
        length += add;
        out += c;
    }
    return out;
}

// The text that stays after an insertion, which replaces the selection. With "12345", "34"
// selected and a limit of 5, there is room for 2 more.
QString LengthGuard::keptText() const
{
    if (m_line) {
        QString t = m_line->text();
        if (m_line->hasSelectedText())
            t.remove(m_line->selectionStart(), m_line->selectedText().size());
        return t;
    }
    if (m_plain) {
        const QTextCursor c = m_plain->textCursor();
        QString t = m_plain->toPlainText();
        t.remove(c.selectionStart(), c.selectionEnd() - c.selectionStart());
        return t;
    }
    return {};
}

void LengthGuard::insertRaw(const QString &text)
{
    if (m_line) {
        m_line->insert(text);
    } else if (m_plain) {
        // textCursor() returns a copy, so it is set back to leave the caret after the new text.
        QTextCursor c = m_plain->textCursor();
        c.insertText(text);
        m_plain->setTextCursor(c);
    }
}

// The way in for keys, pastes and line breaks. When nothing is admissible the box is left alone,
// selection included.
void LengthGuard::insert(const QString &text)
{
    QString t = text;
    // A Windows line end becomes one character, so it counts once against the limit.
    t.replace(u"\r\n"_s, u"\n"_s);
    const QString part = admissible(keptText(), t);
    if (!part.isEmpty())
        insertRaw(part);
}

void LengthGuard::paste()
{
    insert(QGuiApplication::clipboard()->text());
}

// Returning true keeps the event from the box, so input handled here is not inserted a second
// time. Arrows, Backspace and other keys not caught here go on to the box.
bool LengthGuard::eventFilter(QObject *watched, QEvent *event)
{
    if ((m_line && m_line->isReadOnly()) || (m_plain && m_plain->isReadOnly()))
        return QObject::eventFilter(watched, event); // nothing goes in: the box's own handling
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        if (ke->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (typedText(ke)) {
            insert(ke->text());
            return true;
        }
        if (m_plain && (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter)) {
            insert(u"\n"_s); // a line break counts too
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // X11 pastes the selection with the middle button, past any keyboard check.
        if (static_cast<QMouseEvent *>(event)->button() == Qt::MiddleButton) {
            insert(QGuiApplication::clipboard()->text(QClipboard::Selection));
            return true;
        }
        break;
    case QEvent::InputMethod: {
        auto *ie = static_cast<QInputMethodEvent *>(event);
        // Composition text without a commit passes untouched, so the user sees the syllable being
        // formed. m_resending lets the filtered copy sent below through this same filter; without
        // it the copy would be caught again without end.
        if (m_resending || ie->commitString().isEmpty())
            break;
        QInputMethodEvent copy(ie->preeditString(), ie->attributes());
        // The commit is replaced even when nothing of it is admissible, so the box still receives
        // the event and can end its composition.
        copy.setCommitString(admissible(keptText(), ie->commitString()), ie->replacementStart(),
                             ie->replacementLength());
        m_resending = true;
        QCoreApplication::sendEvent(watched, &copy);
        m_resending = false;
        return true;
    }
    case QEvent::ContextMenu: {
        auto *ce = static_cast<QContextMenuEvent *>(event);
        QMenu *menu = m_line ? m_line->createStandardContextMenu()
                             : m_plain ? m_plain->createStandardContextMenu() : nullptr;
        if (!menu)
            break;
        showMenu(menu, ce->globalPos(), [this] { paste(); });
        return true;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

// --- MaskedBox ------------------------------------------------------------------------

namespace {
// Three digit places give "000; ": each place may stay empty, and the character after the
// semicolon makes empty places show as blanks.
QString maskOf(int places, MaskClass cls)
{
    return QString(places, cls == MaskClass::Digits ? u'0' : u'x') + u"; "_s;
}
} // namespace

MaskedBox::MaskedBox(int places, MaskClass cls, QWidget *parent)
    : QLineEdit(parent), m_places(places), m_class(cls)
{
    setInputMask(maskOf(places, cls));
    setAcceptDrops(false);
    caretAtStartWhenSet(this);
}

// The Digits class takes 0 to 9; otherwise any printable ASCII character but the blank.
bool MaskedBox::admits(QChar c) const
{
    const char16_t u = c.unicode();
    return m_class == MaskClass::Digits ? (u >= u'0' && u <= u'9') : (u >= 0x21 && u <= 0x7E);
}

QString MaskedBox::filtered(const QString &text) const
{
    QString out;
    for (QChar c : text)
        if (admits(c))
            out += c;
    return out;
}

// Changes the number of places and keeps the value right-aligned: "12" in 5 places becomes three
// blanks and "12", while "12345" cut to 3 places keeps "345".
void MaskedBox::setPlaces(int places)
{
    if (places == m_places)
        return; // the same mask again leaves the text where it stands
    // Read before the mask changes, because the new mask would rework the text. The blanks at both
    // ends are only padding and are trimmed.
    QString value = displayText();
    while (value.endsWith(u' '))
        value.chop(1);
    while (value.startsWith(u' '))
        value.remove(0, 1);
    m_places = places;
    setInputMask(maskOf(places, m_class));
    setText((QString(places, u' ') + value).right(places));
}

void MaskedBox::setBoxText(const QString &text)
{
    setText(text);
    // Setting the same text again emits no textChanged, so the caret is moved here too.
    setCursorPosition(0);
}

void MaskedBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event); // moves the cursor, so the selection comes after it
    // Selects the empty places as well, so typing replaces the whole field.
    if (isControlFocusReason(event->reason()))
        setSelection(0, m_places);
}

void MaskedBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    // One character that does not fit refuses the whole key text; editing keys and shortcuts are
    // not typed text and pass.
    if (typedText(event) && filtered(event->text()) != event->text())
        return; // refused: no place takes it
    QLineEdit::keyPressEvent(event);
}

// Unlike a key, a commit is thinned rather than refused: "1a2" in a digits box enters "12".
void MaskedBox::inputMethodEvent(QInputMethodEvent *event)
{
    if (event->commitString().isEmpty() || filtered(event->commitString()) == event->commitString()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    QInputMethodEvent copy(event->preeditString(), event->attributes());
    copy.setCommitString(filtered(event->commitString()), event->replacementStart(),
                         event->replacementLength());
    QLineEdit::inputMethodEvent(&copy);
}

void MaskedBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The release is kept from QLineEdit even when nothing fits, so its own unfiltered selection
    // paste never runs.
    if (event->button() == Qt::MiddleButton) { // X11's selection paste
        const QString part = filtered(QGuiApplication::clipboard()->text(QClipboard::Selection));
        if (!part.isEmpty() && !isReadOnly())
            insert(part);
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void MaskedBox::contextMenuEvent(QContextMenuEvent *event)
{
    showMenu(createStandardContextMenu(), event->globalPos(), [this] { paste(); });
}

// Shared by the paste shortcut and the context menu. Unfit characters are left out, and if none
// remain the selection is not disturbed.
void MaskedBox::paste()
{
    if (isReadOnly())
        return;
    const QString part = filtered(QGuiApplication::clipboard()->text());
    if (!part.isEmpty())
        insert(part);
}

// --- LineBox --------------------------------------------------------------------------

LineBox::LineBox(QWidget *parent) : QLineEdit(parent), m_guard(new LengthGuard(this))
{
    caretAtStartWhenSet(this);
}

void LineBox::setBoxText(const QString &text)
{
    setText(text);
    // Needed for an unchanged text, where the textChanged handler does not run.
    setCursorPosition(0);
}

} // namespace platform
