#include "forms/Inputs.h"

#include "forms/Focus.h"
#include "platform/Cp949.h"
#include "store/NumberText.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace forms {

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

bool typedText(const QKeyEvent *ke)
{
    const QString t = ke->text();
    return !t.isEmpty() && t.at(0).isPrint() && !(ke->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// The paste entry of a standard context menu. Qt 6.4 names none of its actions, so it is known
// by the Paste shortcut the entry's text ends with, whatever the translation.
QAction *pasteAction(QMenu *menu)
{
    const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction *a : menu->actions())
        if (a->objectName() == QStringLiteral("edit-paste") || a->text().endsWith(shortcut))
            return a;
    return nullptr;
}

// The standard context menu with its paste going through our own.
void showMenu(QMenu *menu, const QPoint &at, const std::function<void()> &paste)
{
    if (auto *p = pasteAction(menu)) {
        QObject::disconnect(p, &QAction::triggered, nullptr, nullptr);
        QObject::connect(p, &QAction::triggered, menu, paste);
    }
    menu->exec(at);
    delete menu;
}

// A program's setText leaves the caret at 0 (Qt's puts it at the end); typing moves it on.
void caretAtStartWhenSet(QLineEdit *box)
{
    auto edited = std::make_shared<bool>(false);
    QObject::connect(box, &QLineEdit::textEdited, box, [edited] { *edited = true; });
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

void LengthGuard::setLimit(int limit, LimitUnit unit)
{
    m_limit = limit;
    m_unit = unit;
}

int LengthGuard::lengthOf(const QString &text) const
{
    const int breaks = int(text.count(u'\n'));
    const int plain = m_unit == LimitUnit::Characters ? int(text.size()) : int(platform::toCp949(text).size());
    return plain + breaks * (m_lineBreakLength - 1);
}

QString LengthGuard::admissible(const QString &kept, const QString &inserted) const
{
    QString text = m_mode == InputMode::FullWidth   ? toFullWidth(inserted)
                   : m_mode == InputMode::HalfWidth ? toHalfWidth(inserted)
                                                    : inserted;
    int length = lengthOf(kept);
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        const QString c = text.mid(i, n);
        i += n;
        const bool lineBreak = c == u"\n"_s;
        if (lineBreak ? !m_plain : (!c.at(0).isPrint() || !platform::isCp949Encodable(c)))
            continue; // refused at input, the rest still goes in
        const int add = lengthOf(c);
        if (length + add > m_limit)
            break; // never past the limit: the rest is refused
        length += add;
        out += c;
    }
    return out;
}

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
        QTextCursor c = m_plain->textCursor();
        c.insertText(text);
        m_plain->setTextCursor(c);
    }
}

void LengthGuard::insert(const QString &text)
{
    QString t = text;
    t.replace(u"\r\n"_s, u"\n"_s);
    const QString part = admissible(keptText(), t);
    if (!part.isEmpty())
        insertRaw(part);
}

void LengthGuard::paste()
{
    insert(QGuiApplication::clipboard()->text());
}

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
        if (m_resending || ie->commitString().isEmpty())
            break;
        QInputMethodEvent copy(ie->preeditString(), ie->attributes());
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
    m_whole = displayText();
    // Typing, a paste or any set but our own: the box holds what it shows.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_programSets)
            m_whole = displayText();
    });
}

bool MaskedBox::admits(QChar c) const
{
    const char16_t u = c.unicode();
    switch (m_class) {
    case MaskClass::Digits: return u >= u'0' && u <= u'9';
    case MaskClass::PrintableAscii: return u >= 0x21 && u <= 0x7E;
    case MaskClass::PrintableAsciiAndBlank: return u >= 0x20 && u <= 0x7E;
    }
    return false;
}

QString MaskedBox::filtered(const QString &text) const
{
    QString out;
    for (QChar c : text)
        if (admits(c))
            out += c;
    return out;
}

void MaskedBox::showText(const QString &text)
{
    m_programSets = true;
    setText(text);
    m_programSets = false;
}

void MaskedBox::setPlaces(int places)
{
    if (places == m_places)
        return; // the same mask again leaves the text where it stands
    // setInputMask would re-place the text left to right and cut it: the value is placed
    // right-aligned from the whole text, which stays as it was.
    QString value = m_whole;
    while (value.endsWith(u' '))
        value.chop(1);
    while (value.startsWith(u' '))
        value.remove(0, 1);
    m_places = places;
    m_programSets = true;
    setInputMask(maskOf(places, m_class));
    m_programSets = false;
    showText(store::rightInField(value, places, store::Cut::KeepLast));
}

void MaskedBox::setBoxText(const QString &text)
{
    showText(text.size() > m_places ? text.right(m_places) : text);
    m_whole = text.size() > m_places ? text : displayText();
    setCursorPosition(0);
}

int MaskedBox::typedEnd() const
{
    const QString shown = displayText();
    int end = int(shown.size());
    while (end > 0 && shown.at(end - 1) == u' ')
        --end;
    return end;
}

void MaskedBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event); // moves the cursor, so the selection comes after it
    if (isControlFocusReason(event->reason())) {
        setSelection(0, m_places);
        // The press that brought the focus would move the cursor and drop the selection.
        m_pressSelects = event->reason() == Qt::MouseFocusReason;
    }
}

void MaskedBox::focusOutEvent(QFocusEvent *event)
{
    m_pressSelects = false;
    QLineEdit::focusOutEvent(event);
}

void MaskedBox::mousePressEvent(QMouseEvent *event)
{
    if (m_pressSelects) {
        if (event->button() == Qt::LeftButton) {
            event->accept(); // the whole text stays selected, as after a Tab
            return;
        }
        m_pressSelects = false; // another button: the box's own handling (a middle-button paste)
    }
    QLineEdit::mousePressEvent(event);
    // In the focused box the caret goes where the click was, but never past what was typed:
    // there it stands just after the last character (at the first place of an empty box),
    // where the next character typed goes in.
    if (event->button() == Qt::LeftButton && !hasSelectedText() && cursorPosition() > typedEnd())
        setCursorPosition(typedEnd());
}

void MaskedBox::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressSelects) {
        event->accept(); // no drag out of the select-all the focus brought
        return;
    }
    QLineEdit::mouseMoveEvent(event);
}

void MaskedBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    // A double click on the blanks after the text selects no place past it.
    if (event->button() == Qt::LeftButton && (!hasSelectedText() || selectionStart() >= typedEnd()))
        setCursorPosition(std::min(cursorPosition(), typedEnd()));
}

void MaskedBox::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (typedText(event) && filtered(event->text()) != event->text())
        return; // refused: no place takes it
    QLineEdit::keyPressEvent(event);
}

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
    if (m_pressSelects && event->button() == Qt::LeftButton) {
        m_pressSelects = false;
        event->accept();
        return;
    }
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
    setCursorPosition(0);
}

void LineBox::focusInEvent(QFocusEvent *event)
{
    // Qt selects a line box's whole text when Tab brings the focus, and the first key typed
    // would replace the line: the caret stays where it stood and nothing is selected.
    const int caret = cursorPosition();
    const bool selected = hasSelectedText();
    QLineEdit::focusInEvent(event);
    if (!selected && hasSelectedText())
        setCursorPosition(caret);
}

} // namespace forms
