// The forms layer: masked and line boxes, focus and keys, the modal editor base, the
// "activated" notice, the print targets, the status line and the conversion error box.
#include "ScriptedBoxes.h"
#include "forms/Activation.h"
#include "forms/Desktop.h"
#include "forms/Focus.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/MdiEditor.h"
#include "forms/MessageBox.h"
#include "forms/ModalEditor.h"
#include "forms/Print.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "platform/RuntimeError.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using forms::InputMode;
using forms::LimitUnit;

namespace {

// Typing a text as one key stroke carries it (QTest::keyClicks aborts on non-Latin-1 text).
void typeText(QWidget *w, const QString &text)
{
    // The key code is Key_unknown, so a box can act only on the text the event carries. The whole
    // text comes as one insertion, and sendEvent returns after delivery, so the caller can compare
    // at once.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void commitText(QWidget *w, const QString &text)
{
    // A commit comes as an input method event, not a key press, so a filter that looks at key
    // presses alone would let it through.
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
}

void pasteText(QWidget *w, const QString &text)
{
    // This replaces the clipboard of the whole session, so each paste sets its own text first.
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

void sendFocus(QWidget *w, QEvent::Type type, Qt::FocusReason reason)
{
    // Only the event is delivered; the application's focus widget stays what it was. That lets a
    // test choose the reason freely, even for a widget that is not shown.
    QFocusEvent e(type, reason);
    QApplication::sendEvent(w, &e);
}

} // namespace

// Qt Test runs the slots in the order declared here, and a slot ending in _data feeds the rows of
// the slot it is named after. The tests build their own widgets, but the activation watcher, the
// open window count, the printer handler, the cursor and the clipboard outlive a test, so a test
// that uses one sets it first or puts it back.
class FormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void maskedBoxRefuses_data();
    void maskedBoxRefuses();
    void maskedBoxPaste();
    void contextMenuPasteIsFiltered();
    void maskedBoxWidthChange_data();
    void maskedBoxWidthChange();
    void lineBoxArrivalSelectsNothing_data();
    void lineBoxArrivalSelectsNothing();
    void maskedBoxSelectsAllOnControlFocusOnly();
    void caretAtStartAndChangedMark();
    void widthConversion_data();
    void widthConversion();
    void lineGuard_data();
    void lineGuard();
    void lineGuardOverLongTextDeletes();
    void plainTextGuard();
    void focusNoticesIgnoreBoxesAndPopups();
    void nextControlSkipsDisabledAndHidden();
    void enterMovesOnFromClosedCombo();
    void enterClicksFocusedButton();
    void queuedCheckRunsLaterAndAlone();
    void modalEditorKeysAndUnload();
    void mdiEditorUnloadsOnce_data();
    void mdiEditorUnloadsOnce();
    void activationNotice();
    void printTargets();
    void dotumMapsToNanumGothic();
    void showStatus();
    void conversionError();
};

void FormsTest::maskedBoxRefuses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("byInputMethod");
    // The expected text has all six places, with a blank for each empty one, so a refused
    // character shows as six blanks and not as an empty string.
    QTest::addColumn<QString>("shown");
    QTest::newRow("digit taken") << u"5"_s << false << u"5     "_s;
    QTest::newRow("letter a") << u"a"_s << false << u"      "_s;
    QTest::newRow("plus") << u"+"_s << false << u"      "_s;
    QTest::newRow("minus") << u"-"_s << false << u"      "_s;
    // Unicode counts this character as a decimal digit, so a test with QChar::isDigit would take
    // it. The box takes only 0 to 9.
    QTest::newRow("full-width one") << u"１"_s << false << u"      "_s;
    QTest::newRow("circled one") << u"①"_s << false << u"      "_s;
    QTest::newRow("superscript two") << u"²"_s << false << u"      "_s;
    QTest::newRow("committed full-width one") << u"１"_s << true << u"      "_s;
    QTest::newRow("committed digits") << u"42"_s << true << u"42    "_s;
}

void FormsTest::maskedBoxRefuses()
{
    QFETCH(QString, text);
    QFETCH(bool, byInputMethod);
    QFETCH(QString, shown);
    forms::MaskedBox box(6);
    box.setCursorPosition(0);
    if (byInputMethod)
        commitText(&box, text);
    else
        typeText(&box, text);
    QCOMPARE(box.boxText(), shown);
    // The text keeps its full width whatever was refused; callers can rely on its length.
    QCOMPARE(box.boxText().size(), 6);
}

void FormsTest::maskedBoxPaste()
{
    forms::MaskedBox box(6);
    box.setCursorPosition(0);
    pasteText(&box, u"12a"_s);
    // The refused letter uses up no place: 1 and 2 stand in the first two and the other four stay
    // blank.
    QCOMPARE(box.boxText(), u"12    "_s);
    // A non-ASCII digit is dropped too, the others stay.
    forms::MaskedBox other(6);
    other.setCursorPosition(0);
    pasteText(&other, u"1１2"_s);
    QCOMPARE(other.boxText(), u"12    "_s);
    // The printable-ASCII class refuses Hangul and the blank is a prompt, not a character.
    forms::MaskedBox ascii(2, forms::MaskClass::PrintableAscii);
    ascii.setCursorPosition(0);
    // 가 is dropped without taking a place, so F and ~ fill both.
    pasteText(&ascii, u"가F~"_s);
    QCOMPARE(ascii.boxText(), u"F~"_s);
    // With the blank in its class, a pasted blank fills its place.
    forms::MaskedBox blank(2, forms::MaskClass::PrintableAsciiAndBlank);
    blank.setCursorPosition(0);
    // The blank takes the first place, 가 is dropped and 5 lands in the second. Were the blank
    // skipped as a prompt, 5 would stand first.
    pasteText(&blank, u" 가5"_s);
    QCOMPARE(blank.boxText(), u" 5"_s);
}

void FormsTest::contextMenuPasteIsFiltered()
{
    // The context menu's paste takes the same way as Ctrl+V: the class of a masked box, the
    // limit of a line box.
    forms::MaskedBox digits(6);
    forms::LineBox line;
    line.setLimit(4);
    for (QLineEdit *box : std::initializer_list<QLineEdit *>{&digits, &line}) {
        QGuiApplication::clipboard()->setText(u"12a3456"_s);
        bool pasted = false;
        // The timer is started before the event is sent, because `pasted` is checked as soon as
        // sendEvent returns. The lambda can run only while the menu's event loop spins inside that
        // call.
        QTimer::singleShot(0, [&] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!menu)
                return;
            // Qt writes the shortcut behind a tab in the action's text. Matching on it finds the
            // paste action whatever language the label is in.
            const QString shortcut = u'\t' + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
            for (QAction *a : menu->actions())
                if (a->text().endsWith(shortcut)) {
                    a->trigger();
                    pasted = true;
                }
            // Triggering an action from code does not close its menu, so it is closed here to let
            // the event handler return.
            menu->close();
        });
        box->setCursorPosition(0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        QApplication::sendEvent(box, &event);
        QVERIFY(pasted);
    }
    // The same seven characters give two results: the masked box drops the a and has room for the
    // six digits, while the line box keeps the a and stops after four characters.
    QCOMPARE(digits.boxText(), u"123456"_s);
    QCOMPARE(line.text(), u"12a3"_s);
}

void FormsTest::maskedBoxWidthChange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("typed"); // typed over the whole text after the change
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("back"); // shown at the first width again
    // The value stays at the right edge: going from six places to five removes one leading blank,
    // and going back adds it again.
    QTest::newRow("6 to 5 keeps 1500") << 6 << u"  1500"_s << 5 << QString() << u" 1500"_s << u"  1500"_s;
    QTest::newRow("5 to 6 keeps 1500") << 5 << u" 1500"_s << 6 << QString() << u"  1500"_s << u" 1500"_s;
    // The first placing is not remembered. "15" given at the left comes back as "    15", at the
    // right.
    QTest::newRow("left-placed value goes right") << 6 << u"15"_s << 5 << QString() << u"   15"_s << u"    15"_s;
    // The digit that no longer fits is hidden, not lost: five places show 54321, and six show
    // 654321 again.
    QTest::newRow("six digits: the last five shown, all six back")
        << 6 << u"654321"_s << 5 << QString() << u"54321"_s << u"654321"_s;
    QTest::newRow("a longer text given: its last places shown")
        << 5 << u"123456"_s << 6 << QString() << u"123456"_s << u"23456"_s;
    // Typing replaces the hidden digit too. Back at six places the box shows a blank and 54329,
    // not 654329.
    QTest::newRow("typed while narrower: what it shows") << 6 << u"654321"_s << 5 << u"54329"_s << u"54329"_s
                                                         << u" 54329"_s;
    QTest::newRow("blank stays blank") << 6 << u""_s << 5 << QString() << u"     "_s << u"      "_s;
}

void FormsTest::maskedBoxWidthChange()
{
    QFETCH(int, from);
    QFETCH(QString, text);
    QFETCH(int, to);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, back);
    forms::MaskedBox box(from);
    box.setBoxText(text);
    box.setPlaces(to);
    // An empty `typed` means that the row changes only the width.
    if (!typed.isEmpty()) {
        // With everything selected, the typed digits replace the whole text instead of meeting a
        // full box.
        box.selectAll();
        typeText(&box, typed);
    }
    QCOMPARE(box.boxText(), shown);
    QCOMPARE(box.maxLength(), to);
    box.setPlaces(from);
    QCOMPARE(box.boxText(), back);
}

void FormsTest::lineBoxArrivalSelectsNothing_data()
{
    QTest::addColumn<int>("reason");
    QTest::newRow("Tab") << int(Qt::TabFocusReason);
    QTest::newRow("Shift+Tab") << int(Qt::BacktabFocusReason);
    QTest::newRow("shortcut") << int(Qt::ShortcutFocusReason);
    QTest::newRow("mouse") << int(Qt::MouseFocusReason);
    QTest::newRow("the program") << int(Qt::OtherFocusReason);
}

void FormsTest::lineBoxArrivalSelectsNothing()
{
    QFETCH(int, reason);
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *other = new QLineEdit(&w);
    auto *line = new forms::LineBox(&w);
    lay->addWidget(other);
    lay->addWidget(line);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The focus has to start elsewhere: setFocus on a widget that already has it sends no focus
    // event, and the reason would go untested.
    other->setFocus();
    line->setBoxText(u"국산 콩나물"_s);
    line->setFocus(Qt::FocusReason(reason));
    QVERIFY(line->hasFocus());
    // A plain QLineEdit selects its whole text when it is reached by Tab, Shift+Tab or a shortcut.
    QVERIFY(!line->hasSelectedText());
    QCOMPARE(line->cursorPosition(), 0);
    typeText(line, u"X"_s);
    // With a selection the X would have replaced the name. Standing in front of it, it shows both
    // that nothing was selected and that the caret was at the start.
    QCOMPARE(line->text(), u"X국산 콩나물"_s);
}

void FormsTest::maskedBoxSelectsAllOnControlFocusOnly()
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *other = new QLineEdit(&w);
    auto *box = new forms::MaskedBox(6, forms::MaskClass::Digits, &w);
    lay->addWidget(other);
    lay->addWidget(box);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    box->setBoxText(u"    12"_s);
    box->setFocus(Qt::TabFocusReason);
    // The selection covers all six places, leading blanks included, so the first digit typed
    // replaces the old value.
    QCOMPARE(box->selectedText(), u"    12"_s);
    // Coming back from a box (ActiveWindow) or a popup is no "got focus".
    box->deselect();
    // The box still has the focus; only the reason of this extra event differs from a real
    // arrival.
    sendFocus(box, QEvent::FocusIn, Qt::ActiveWindowFocusReason);
    QVERIFY(!box->hasSelectedText());
    sendFocus(box, QEvent::FocusIn, Qt::PopupFocusReason);
    QVERIFY(!box->hasSelectedText());
}

void FormsTest::caretAtStartAndChangedMark()
{
    forms::LineBox line;
    line.setText(u"상품 이름"_s);
    // A plain QLineEdit leaves the caret at the end after setText; this box puts it at the start,
    // so a long text shows its beginning.
    QCOMPARE(line.cursorPosition(), 0);
    QVERIFY(!line.changed());
    line.setCursorPosition(line.text().size());
    typeText(&line, u"A"_s);
    QCOMPARE(line.text(), u"상품 이름A"_s);
    QCOMPARE(line.cursorPosition(), 6); // typing moves the caret on
    QVERIFY(line.changed());
    line.setText(u"x"_s);
    // setText clears the mark, so changed() tells of typing since the text was last set by the
    // program.
    QVERIFY(!line.changed());

    forms::MaskedBox box(6);
    box.setText(u"    12"_s);
    QCOMPARE(box.cursorPosition(), 0);
    QCOMPARE(box.boxText(), u"    12"_s);
    typeText(&box, u"3"_s);
    QVERIFY(box.changed());
}

void FormsTest::widthConversion_data()
{
    QTest::addColumn<QString>("half");
    QTest::addColumn<QString>("full");
    // Each character from ! to ~ has a full-width twin at a fixed distance, A (U+0041) and Ａ
    // (U+FF21) for example. The blank does not follow that rule and becomes U+3000.
    QTest::newRow("ascii and blank") << u"Ab 09!~"_s << u"Ａｂ　０９！～"_s;
    QTest::newRow("hangul stays") << u"사과 1kg"_s << u"사과　１ｋｇ"_s;
    // Circled digits, half-width kana and the no-break blank lie outside the converted range and
    // must come through both directions unchanged.
    QTest::newRow("nothing else changes") << u"①ｱ\u00A0"_s << u"①ｱ\u00A0"_s;
}

void FormsTest::widthConversion()
{
    QFETCH(QString, half);
    QFETCH(QString, full);
    QCOMPARE(forms::toFullWidth(half), full);
    QCOMPARE(forms::toHalfWidth(full), half);
    // One character becomes one character, so converting cannot push a text over a limit counted
    // in characters. In code page 949 bytes an ASCII character does grow from one to two.
    QCOMPARE(forms::toFullWidth(half).size(), half.size());
}

void FormsTest::lineGuard_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("unit");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("how"); // typed, pasted or committed
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<QString>("after");
    const int chars = int(LimitUnit::Characters);
    const int bytes = int(LimitUnit::Cp949Bytes);
    const int off = int(InputMode::Off);
    QTest::newRow("typed within") << 5 << chars << off << u"abc"_s << u"typed"_s << u"d"_s << u"abcd"_s;
    QTest::newRow("typed at the limit refused") << 3 << chars << off << u"abc"_s << u"typed"_s << u"d"_s << u"abc"_s;
    QTest::newRow("paste keeps what fits") << 5 << chars << off << u"abc"_s << u"pasted"_s << u"defgh"_s << u"abcde"_s;
    // 25 characters plus two would be 27, so 나 becomes the 26th and 다 is cut.
    QTest::newRow("commit keeps what fits") << 26 << chars << off << QString(25, u'가') << u"committed"_s
                                            << u"나다"_s << QString(25, u'가') + u"나"_s;
    QTest::newRow("bytes: a syllable is two") << 4 << bytes << off << u"가"_s << u"pasted"_s << u"나다"_s << u"가나"_s;
    // 가 uses two of the three bytes and 나 would need two more. The insertion ends there: the a
    // behind it is not taken, although its single byte would fit.
    QTest::newRow("bytes: no half syllable") << 3 << bytes << off << u"가"_s << u"pasted"_s << u"나a"_s << u"가"_s;
    // A character that the code page lacks is skipped and the rest goes on, so b still arrives.
    // Running out of room, in contrast, ends the insertion.
    QTest::newRow("no code page 949 code refused") << 10 << chars << off << u""_s << u"pasted"_s << u"a😀b"_s << u"ab"_s;
    QTest::newRow("committed emoji refused") << 10 << chars << off << u""_s << u"committed"_s << u"😀"_s << u""_s;
    QTest::newRow("full-width mode converts") << 10 << chars << int(InputMode::FullWidth) << u""_s << u"typed"_s
                                              << u"A"_s << u"Ａ"_s;
    // The ideographic blank becomes a plain one; Hangul has no half-width twin here and stays.
    QTest::newRow("half-width mode converts") << 10 << chars << int(InputMode::HalfWidth) << u""_s << u"pasted"_s
                                              << u"Ａ　가"_s << u"A 가"_s;
    QTest::newRow("line break dropped") << 10 << chars << off << u""_s << u"pasted"_s << u"ab\ncd"_s << u"abcd"_s;
}

void FormsTest::lineGuard()
{
    QFETCH(int, limit);
    QFETCH(int, unit);
    QFETCH(int, mode);
    QFETCH(QString, before);
    QFETCH(QString, how);
    QFETCH(QString, inserted);
    QFETCH(QString, after);
    forms::LineBox box;
    // The limit and the mode are in place before the text, so `before` too is set on a box that
    // already has its guard.
    box.setLimit(limit, LimitUnit(unit));
    box.setInputMode(InputMode(mode));
    box.setBoxText(before);
    // The box leaves the caret at the start of a text it is given; the expected results have the
    // insertion at the end.
    box.setCursorPosition(box.text().size());
    if (how == u"typed"_s)
        typeText(&box, inserted);
    else if (how == u"pasted"_s)
        pasteText(&box, inserted);
    else
        commitText(&box, inserted);
    QCOMPARE(box.text(), after);
}

void FormsTest::lineGuardOverLongTextDeletes()
{
    // A stored text longer than the limit is never cut; typing is refused, deleting works, and
    // replacing a selection is judged on the result.
    forms::LineBox box;
    box.setLimit(26);
    const QString stored = QString(30, u'Ａ');
    box.setBoxText(stored);
    QCOMPARE(box.text(), stored);
    box.setCursorPosition(30);
    // All three ways in are tried, since key, commit and paste reach the box by different routes
    // and each must refuse.
    typeText(&box, u"B"_s);
    commitText(&box, u"가"_s);
    pasteText(&box, u"C"_s);
    QCOMPARE(box.text(), stored);
    QTest::keyClick(&box, Qt::Key_Backspace);
    QCOMPARE(box.text().size(), 29);
    // 29 characters less the four selected plus one typed is 26, exactly the limit, so the
    // replacement is taken although the text was too long before it.
    box.setSelection(0, 4);
    typeText(&box, u"z"_s);
    QCOMPARE(box.text(), u"z"_s + QString(25, u'Ａ'));
    // A read-only box takes nothing, through the guard or past it, even with room left.
    box.setCursorPosition(26);
    // One character is removed first, which leaves 25 of 26. The refusals that follow then come
    // from the read-only state and not from a full box.
    QTest::keyClick(&box, Qt::Key_Backspace);
    box.setReadOnly(true);
    typeText(&box, u"q"_s);
    pasteText(&box, u"q"_s);
    QCOMPARE(box.text(), u"z"_s + QString(24, u'Ａ'));
}

void FormsTest::plainTextGuard()
{
    QPlainTextEdit edit;
    // The edit is a plain Qt one, so the limit seen here comes from the guard alone.
    auto *guard = new forms::LengthGuard(&edit);
    guard->setLimit(8, LimitUnit::Cp949Bytes);
    pasteText(&edit, u"가나\r\n다라마"_s);
    // 가나 (4) + line break (1) + 다 (2) = 7; 라 would make 9.
    QCOMPARE(edit.toPlainText(), u"가나\n다"_s);
    // This x fills the eighth byte. It fits only because \r\n counted as one byte; at two the text
    // would already have been full.
    typeText(&edit, u"x"_s);
    QCOMPARE(edit.toPlainText(), u"가나\n다x"_s);
    typeText(&edit, u"y"_s);
    // A line break costs a byte like any other character, so Return is refused in a full edit.
    // After the Backspace below there are seven bytes, and Return fits.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.toPlainText(), u"가나\n다x"_s);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.toPlainText(), u"가나\n다\n"_s);
}

void FormsTest::focusNoticesIgnoreBoxesAndPopups()
{
    QLineEdit edit;
    int entered = 0;
    int left = 0;
    forms::onEntered(&edit, [&] { ++entered; });
    forms::onLeft(&edit, [&] { ++left; });
    // These reasons mean that a window or a popup took the focus for a while. Counting them would
    // run a field's enter and leave code each time a message box came up.
    for (Qt::FocusReason r : {Qt::ActiveWindowFocusReason, Qt::PopupFocusReason}) {
        sendFocus(&edit, QEvent::FocusOut, r);
        sendFocus(&edit, QEvent::FocusIn, r);
    }
    QCOMPARE(entered, 0);
    QCOMPARE(left, 0);
    for (Qt::FocusReason r : {Qt::TabFocusReason, Qt::MouseFocusReason, Qt::OtherFocusReason}) {
        sendFocus(&edit, QEvent::FocusIn, r);
        sendFocus(&edit, QEvent::FocusOut, r);
    }
    // One count for each of the three reasons, so a real arrival or departure gives exactly one
    // notice.
    QCOMPARE(entered, 3);
    QCOMPARE(left, 3);
}

void FormsTest::nextControlSkipsDisabledAndHidden()
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    QList<QLineEdit *> edits;
    for (int i = 0; i < 5; ++i) {
        edits << new QLineEdit(&w);
        lay->addWidget(edits.last());
    }
    // The tab order follows creation, not the layout. The label is therefore passed on the way
    // from the last edit back to the first, and skipped as it takes no focus.
    auto *label = new QLabel(u"no focus"_s, &w);
    lay->insertWidget(1, label);
    edits[1]->setEnabled(false);
    // An explicit hide() outlasts the show() of the parent, so this edit stays hidden.
    edits[2]->hide();
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    edits[0]->setFocus();
    // From 0 the search passes the disabled 1 and the hidden 2. The return value is the control
    // that got the focus.
    QCOMPARE(forms::focusNextControl(edits[0]), edits[3]);
    QCOMPARE(QApplication::focusWidget(), edits[3]);
    forms::focusNextControl(edits[3]);
    // Past the last control the tab order starts again at the first.
    QCOMPARE(forms::focusNextControl(edits[4]), edits[0]);
}

void FormsTest::enterMovesOnFromClosedCombo()
{
    QWidget w;
    auto *lay = new QVBoxLayout(&w);
    auto *combo = new QComboBox(&w);
    combo->addItems({u"대문자"_s, u"소전각"_s});
    auto *edit = new QLineEdit(&w);
    lay->addWidget(combo);
    lay->addWidget(edit);
    forms::enterMovesOn(combo);
    forms::enterMovesOn(edit);
    w.show();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), edit);
    // The keypad's Enter is a different key code from Return, so both are tried. The edit is the
    // last control, so the focus goes round to the combo.
    QTest::keyClick(edit, Qt::Key_Enter);
    QCOMPARE(QApplication::focusWidget(), combo);
}

void FormsTest::enterClicksFocusedButton()
{
    QWidget w;
    // The parent is a plain QWidget and not a dialog, so the button is not auto-default and would
    // ignore Enter by itself. The clicks counted come from enterClicks.
    auto *b = new QPushButton(u"저장"_s, &w);
    forms::enterClicks(b);
    QSignalSpy clicks(b, &QPushButton::clicked);
    QTest::keyClick(b, Qt::Key_Return);
    QTest::keyClick(b, Qt::Key_Enter);
    QCOMPARE(clicks.count(), 2);
}

void FormsTest::queuedCheckRunsLaterAndAlone()
{
    QObject context;
    QStringList log;
    forms::queueCheck(&context, [&] {
        log << u"first"_s;
        // A check that opens a box spins an event loop: a second check queued meanwhile is
        // skipped, as it would otherwise open a second box over the first.
        forms::queueCheck(&context, [&] { log << u"nested"_s; });
        // The check counts as running for as long as its function has not returned. A failure here
        // leaves only this lambda, not the test.
        QVERIFY(forms::checkOrBoxUp());
        // This stands for the event loop of an open box and gives the nested check its chance to
        // run.
        QCoreApplication::processEvents();
    });
    QVERIFY(log.isEmpty()); // not inside the caller
    QCoreApplication::processEvents();
    // The nested check is dropped and not put off: it is missing even after the outer one has
    // ended.
    QCOMPARE(log, QStringList{u"first"_s});
    QVERIFY(!forms::checkOrBoxUp());
}

namespace {
// A small editor that counts its button clicks, unloads and activations, so the test can tell once
// from twice and from never.
class Editor final : public forms::ModalEditor {
public:
    Editor()
    {
        auto *lay = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        button = new QPushButton(u"신규(&N)"_s, this);
        button->setAutoDefault(false); // so Enter on it reaches the editor's own handling
        button->setDefault(true);      // the button a plain QDialog would click on any Enter
        lay->addWidget(edit);
        lay->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this] { ++clicks; });
    }
    QLineEdit *edit;
    QPushButton *button;
    int clicks = 0;
    int unloads = 0;
    int activations = 0;

protected:
    void unload() override { ++unloads; }
    void activated() override { ++activations; }
};
} // namespace

void FormsTest::modalEditorKeysAndUnload()
{
    // The activation watcher is one object for the whole program. Resetting it keeps an earlier
    // window from affecting the count below.
    forms::Activation::instance().reset();
    Editor e;
    e.show();
    QVERIFY(QTest::qWaitForWindowActive(&e));
    // The notice may come through the event loop after the window is active, so the test waits for
    // it.
    QTRY_COMPARE(e.activations, 1);
    e.edit->setFocus();
    QTest::keyClick(e.edit, Qt::Key_Return);
    QTest::keyClick(e.edit, Qt::Key_Escape);
    // A plain QDialog would have clicked the default button on Return and closed on Escape.
    // Neither may happen from a field.
    QCOMPARE(e.clicks, 0);
    QVERIFY(e.isVisible());
    e.button->setFocus();
    QTest::keyClick(e.button, Qt::Key_Return);
    QCOMPARE(e.clicks, 1);
    e.close();
    // close() and done() both end the editor, and the second must not unload it again.
    e.done(0);
    QCOMPARE(e.unloads, 1);
    QVERIFY(!e.isVisible());
}

namespace {
// The count goes to an int of the test by reference, because the child is already destroyed when
// the total is read.
class MdiChild final : public forms::MdiEditor {
public:
    MdiChild(Counted counted, int &unloads, bool unloadWhenDestroyed)
        : MdiEditor(counted), m_unloads(unloads), m_unloadWhenDestroyed(unloadWhenDestroyed)
    {
    }
    ~MdiChild() override
    {
        // This has to stand in the most derived destructor. Once the base class destructor runs, a
        // virtual call no longer reaches the unload() of this class.
        if (m_unloadWhenDestroyed)
            unloadOnce();
    }
    // The count an unload sees: a counted window is counted out after its own unload.
    qint16 countSeen = -1;

protected:
    void unload() override
    {
        ++m_unloads;
        countSeen = forms::OpenWindowCount;
    }

private:
    int &m_unloads;
    bool m_unloadWhenDestroyed;
};
} // namespace

void FormsTest::mdiEditorUnloadsOnce_data()
{
    QTest::addColumn<bool>("counted");
    QTest::addColumn<bool>("closeFirst");
    // The count starts at 2 in each row, so 1 means that the window was counted out once and 2
    // that it was left alone.
    QTest::addColumn<int>("countAfter");
    QTest::newRow("counted, closed") << true << true << 1;
    QTest::newRow("counted, destroyed unclosed") << true << false << 1;
    QTest::newRow("not counted, closed") << false << true << 2;
}

void FormsTest::mdiEditorUnloadsOnce()
{
    QFETCH(bool, counted);
    QFETCH(bool, closeFirst);
    QFETCH(int, countAfter);
    using Counted = forms::MdiEditor::Counted;

    QMainWindow frame;
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    frame.show();
    // Set by hand, as making the child does not raise it: the unload still sees 2.
    forms::OpenWindowCount = 2;
    int unloads = 0;
    {
        auto *child = new MdiChild(counted ? Counted::Yes : Counted::No, unloads, true);
        QMdiSubWindow *sub = area->addSubWindow(child);
        sub->show();
        if (closeFirst) {
            QVERIFY(sub->close()); // the frame asks its child
            QCOMPARE(unloads, 1);
            // Qt puts off deletion on close until the event loop runs, so the child can still be
            // read here. Nothing between the close and `delete sub` may process events.
            QCOMPARE(child->countSeen, 2);
            QVERIFY(child->unloaded());
            child->close(); // a second close runs nothing
        }
        // Deleting the frame deletes the child. In the unclosed row this is the first and only
        // unload; in the others the destructor's call must do nothing.
        delete sub; // the destructor's unload runs only if none ran
    }
    QCOMPARE(unloads, 1);
    QCOMPARE(forms::OpenWindowCount, countAfter);
    // The count is a global, so it goes back to zero for whatever runs next.
    forms::OpenWindowCount = 0;
}

void FormsTest::activationNotice()
{
    auto &act = forms::Activation::instance();
    act.reset();
    QMainWindow frame;
    auto *area = new QMdiArea(&frame);
    frame.setCentralWidget(area);
    act.watchFrame(&frame, area);
    auto *a = new QWidget;
    auto *b = new QWidget;
    QMdiSubWindow *subA = area->addSubWindow(a);
    QMdiSubWindow *subB = area->addSubWindow(b);
    QStringList log;
    forms::onActivated(a, [&] { log << u"a"_s; });
    forms::onActivated(b, [&] { log << u"b"_s; });
    frame.show();
    subA->show();
    subB->show();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    area->setActiveSubWindow(subA);
    // Showing the windows may log several notices, so only the last entry is checked. value()
    // gives an empty string for an empty log, where indexing would be out of range.
    QTRY_COMPARE(log.value(log.size() - 1), u"a"_s);
    log.clear();

    // Another child: the notice.
    area->setActiveSubWindow(subB);
    // The whole list is compared, so a second notice for the same change would fail.
    QTRY_COMPARE(log, QStringList{u"b"_s});
    log.clear();

    // A box (any window we do not watch) comes and goes: nothing.
    {
        QDialog box(&frame);
        box.show();
        box.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // That nothing happens cannot be waited for, so the test gives a late notice some time to
        // arrive before it looks at the log.
        QTest::qWait(20);
    }
    frame.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&frame));
    QTest::qWait(50);
    QCOMPARE(log, QStringList());

    // Another application and back: nothing.
    QApplication::setActiveWindow(nullptr);
    QTest::qWait(20);
    QApplication::setActiveWindow(&frame);
    QTest::qWait(50);
    // The child window stayed the same, which is why coming back is not a new activation.
    QCOMPARE(area->activeSubWindow(), subB);
    QCOMPARE(log, QStringList());

    // Back to the first child: the notice again.
    area->setActiveSubWindow(subA);
    QTRY_COMPARE(log, QStringList{u"a"_s});
}

void FormsTest::printTargets()
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"list.pdf"_s);
    // The handler stands in for the printer choice of the whole program. It holds `pdf` by
    // reference, so it has to be removed before this function returns.
    forms::setPrinterHandler([&](forms::PrintTarget t) -> std::unique_ptr<QPrinter> {
        if (t == forms::PrintTarget::PrintDialog)
            return nullptr; // cancelled
        return forms::pdfPrinter(pdf);
    });
    // A null printer means that the user cancelled, so callers must test the result before they
    // print.
    QVERIFY(!forms::choosePrinter(nullptr));
    auto printer = forms::defaultPrinter();
    QVERIFY(printer);
    {
        // The block ends the job before the file is read, so the painter and its output are closed
        // by then.
        forms::PrintJob job(*printer);
        job.painter().drawText(100, 100, u"단품 목록"_s);
        job.finish();
    }
    QFile f(pdf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.read(5) == "%PDF-");

    // A printer that cannot start raises our error.
    auto bad = forms::pdfPrinter(dir.filePath(u"no/such/folder/x.pdf"_s));
    // Zero stays if nothing is thrown, and the comparison below then fails.
    int number = 0;
    try {
        // The folder does not exist, so painting cannot begin. The error comes from the
        // constructor, and no half-started job is left to use.
        forms::PrintJob job(*bad);
    } catch (const platform::RuntimeError &e) {
        number = e.number();
    }
    QCOMPARE(number, platform::err::PrinterError);
    forms::setPrinterHandler({});
}

void FormsTest::dotumMapsToNanumGothic()
{
    // family() gives the name asked for, so this checks the mapping and does not depend on the
    // font being installed.
    QCOMPARE(forms::formFont(u"돋움"_s, 9).family(), u"NanumGothic"_s);
    QCOMPARE(forms::formFont(u"굴림"_s, 12, true).family(), u"NanumGothic"_s);
}

void FormsTest::showStatus()
{
    auto &win = forms::mainWindow();
    forms::setBusyCursor();
    // An empty text shows the ready word, and the busy cursor goes back to normal.
    forms::showStatus(QString(), true);
    QCOMPARE(win.panelText(1), u"준비"_s);
    QVERIFY(!forms::isBusyCursor());

    forms::setBusyCursor();
    // The text is shown exactly as given, trailing blank included, and the busy cursor stays. That
    // is why it is reset by hand below.
    forms::showStatus(u"준비 "_s, false);
    QCOMPARE(win.panelText(1), u"준비 "_s);
    QVERIFY(forms::isBusyCursor());
    forms::setDefaultCursor();

    forms::showStatus(u"저울에 데이타 전송 중입니다."_s, true);
    // With the flag set, a request to wait is added behind the text. The text's own full stop is
    // kept, hence the ".," in the middle.
    QCOMPARE(win.panelText(1), u"저울에 데이타 전송 중입니다., 기다려 주십시오..."_s);
}

void FormsTest::conversionError()
{
    testsupport::ScriptedBoxes boxes;
    // The largest qint16 passes through unchanged and opens no box.
    QCOMPARE(forms::valueOrConversionError(qint16(32767)), qint16(32767));
    QVERIFY(boxes.shown().empty());
    // The answer is lined up before the call, because the box opens and is answered inside it.
    boxes.answer(forms::Answer::Ok);
    // No value means one box with the conversion error and then 0, so the caller goes on with a
    // usable number.
    QCOMPARE(forms::valueOrConversionError(std::nullopt), qint16(0));
    QCOMPARE(boxes.shown().size(), size_t(1));
    QCOMPARE(boxes.shown()[0].text, u"변환오류"_s);
    QCOMPARE(boxes.shown()[0].title, QString::fromUtf16(forms::kDefaultTitle));
    QCOMPARE(boxes.shown()[0].buttons, forms::Buttons::Ok);
    QCOMPARE(boxes.unexpected(), 0);
}

QTEST_MAIN(FormsTest)
#include "FormsTest.moc"
