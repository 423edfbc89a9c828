#include "editors/KanggoForm.h"

#include "editors/InputRules.h"
#include "editors/ListPrint.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/Desktop.h"
#include "forms/Focus.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "forms/WindowCount.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"
#include "store/fields/Kanggo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace editors {

namespace {

namespace kanggo = store::kanggo;
namespace err = platform::err;
// Kept for the table's sake: no refusal of our store carries it (the schema has no relations).
constexpr int kDeleteRefused = 3200;

constexpr ErrorBox kNewErrors[] = {
    {err::RequiredFieldEmpty, u"빈칸이 있습니다. 빈칸을 채우시오.", u"New_Kang1"},
    {err::DuplicateKey, u"이미 존재하는 광고문번호입니다. 광고문번호를 변경하십시오", u"New_Kang2"},
    {0, nullptr, u"New_Kang3"},
};
constexpr ErrorBox kEditErrors[] = {
    {err::RequiredFieldEmpty, u"광고문 번호를 입력하지 않았습니다.", u"Edit_Kang1"},
    {err::DuplicateKey, u"이미 존재하는 광고문번호입니다. 광고문번호를 변경하십시오", u"Edit_Kang2"},
    {0, nullptr, u"Edit_Kang3"},
};
constexpr ErrorBox kDeleteErrors[] = {
    {kDeleteRefused, u"데이터를 삭제할수 없습니다.\r\n \r\n확인 하시길...", u"Delete_Kang1"},
    {0, nullptr, u"Delete_Kang2"},
};

const QString kBlankMessage = u"광고문 내용이 없습니다.\r\n광고문 내용은 꼭 입력해야 합니다.\r\n 확인하시길......"_s;
const QString kCaption = u"광고문    Record: "_s;

const QList<store::Column> kGridColumns{{kanggo::Mesno, u"광고문 번호"_s}, {kanggo::Mesg1, u"광고문 1단"_s}};

} // namespace

KanggoForm::KanggoForm(QWidget *parent) : forms::ModalEditor(parent)
{
    // The client area holds the controls' extent (11175 twips wide with the border): out to
    // the grid's right edge, down to the data control's bottom edge.
    setUpFixedDialog(this, u"frmInKanggo"_s, u"광고문 등록"_s, 11160, 5175);

    buildControls();
    wireInputs();

    // Load: the flags, the data control's record source, the cancel button; then the data
    // control opens on the first record and shows it.
    m_notAdding = true;
    m_notEditing = true;
    m_dtaKanggo->setRecordSource(store::selections::kanggo());
    m_cmdCancel->setEnabled(false);
    forms::guarded([this] { m_dtaKanggo->refresh(); });
    // The window opens with the focus on 신규, the first control of its tab order, as the item
    // form does (Qt would give it to the grid, the first control made).
    m_cmdNew->setFocus(Qt::OtherFocusReason);
}

KanggoForm::~KanggoForm() = default;

RecordState KanggoForm::state() const
{
    if (!m_notAdding)
        return RecordState::Adding;
    if (!m_notEditing)
        return RecordState::Editing;
    return RecordState::Browse;
}

void KanggoForm::buildControls()
{
    m_dbgKanggo = new forms::DataGrid(kGridColumns, this);
    m_dbgKanggo->setObjectName(u"dbgKanggo"_s);
    place(m_dbgKanggo, 60, 75, 11085, 3735);
    // The number as wide as its header, the message line the rest (sizing by contents would
    // read every row).
    const QFontMetrics header(m_dbgKanggo->horizontalHeader()->font());
    m_dbgKanggo->setColumnWidth(0, header.horizontalAdvance(kGridColumns[0].header) + 16);
    m_dbgKanggo->horizontalHeader()->setStretchLastSection(true);

    captionPanel(this, u"SSPanel1"_s, u"광고문 번호"_s, 60, 3945, 1875, 390);
    m_mskcMesno = new forms::MaskedBox(kanggo::Mesno.size, forms::MaskClass::Digits, this);
    m_mskcMesno->setObjectName(u"mskcMesno"_s);
    place(m_mskcMesno, 2100, 3945, 765, 390);

    m_chkCopy = new QCheckBox(u"복사"_s, this);
    m_chkCopy->setObjectName(u"chkCopy"_s);
    place(m_chkCopy, 4410, 3870, 990, 330);

    const QFont bold = forms::formFont(u"굴림"_s, 12, true);
    auto button = [&](const QString &name, const QString &text, int left) {
        QPushButton *b = formButton(this, name, text, bold);
        place(b, left, 3870, 1080, 330);
        return b;
    };
    m_cmdNew = button(u"cmdNew"_s, u"신규(&N)"_s, 5610);
    m_cmdEdit = button(u"cmdEdit"_s, u"수정(&U)"_s, 6690);
    m_cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7770);
    m_cmdDelete = button(u"cmdDelete"_s, u"삭제(&D)"_s, 8850);
    m_cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 10050);
    statusHint(m_cmdNew, u"새로운 데이터를 입력한다."_s);
    statusHint(m_cmdEdit, u"현재의 레코드를 수정한다."_s);
    statusHint(m_cmdCancel, u"현재의 작업을 취소한다."_s);
    statusHint(m_cmdDelete, u"현재의 레코드를 삭제한다."_s);
    statusHint(m_cmdPrint, u"목록을 프린터로 인쇄한다."_s);

    captionPanel(this, u"SSPanel2"_s, u"광고문  1단"_s, 60, 4440, 1335, 330);
    m_cbocJunb1 = dropDownList(this, u"cbocJunb1"_s, sizeEntries());
    place(m_cbocJunb1, 1410, 4440, 1335, 360);
    m_txtcMesg1 = new forms::LineBox(this);
    m_txtcMesg1->setObjectName(u"txtcMesg1"_s);
    place(m_txtcMesg1, 2760, 4440, 8355, 360);

    m_dtaKanggo = new forms::DataControl(this);
    m_dtaKanggo->setObjectName(u"dtaKanggo"_s);
    m_dtaKanggo->setCaption(u"광고문"_s);
    place(m_dtaKanggo, 120, 4830, 10905, 345);
    m_dtaKanggo->bind(m_mskcMesno, kanggo::Mesno);
    m_dtaKanggo->bind(m_txtcMesg1, kanggo::Mesg1);
    m_dbgKanggo->setDataControl(m_dtaKanggo);
    m_dbgKanggo->viewport()->installEventFilter(this);
    m_buttons = {m_cmdNew, m_cmdEdit, m_cmdCancel, m_cmdDelete, m_cmdPrint, m_dtaKanggo, m_dbgKanggo};

    connect(m_dtaKanggo, &forms::DataControl::repositioned, this, &KanggoForm::showRecord);
    connect(m_dtaKanggo, &forms::DataControl::aboutToMove, this, &KanggoForm::clearChanged);
    auto guard = [this](void (KanggoForm::*f)()) { return [this, f] { forms::guarded([this, f] { (this->*f)(); }); }; };
    connect(m_cmdNew, &QPushButton::clicked, this, guard(&KanggoForm::newClicked));
    connect(m_cmdEdit, &QPushButton::clicked, this, guard(&KanggoForm::editClicked));
    connect(m_cmdCancel, &QPushButton::clicked, this, guard(&KanggoForm::cancel));
    connect(m_cmdDelete, &QPushButton::clicked, this, guard(&KanggoForm::remove));
    connect(m_cmdPrint, &QPushButton::clicked, this,
            [this] { forms::guarded([this] { printButtonClicked(kanggoList(), *m_dtaKanggo, *m_dbgKanggo); }); });

    const QList<QWidget *> order{m_cmdNew, m_cmdEdit, m_cmdCancel, m_cmdDelete, m_cmdPrint, m_mskcMesno, m_cbocJunb1,
                                 m_txtcMesg1, m_dbgKanggo, m_chkCopy};
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

void KanggoForm::wireInputs()
{
    forms::onLeft(m_mskcMesno, [this] { rightAlignBox(*m_mskcMesno); });
    forms::onLeft(m_cbocJunb1, [this] { applyLineWidth(*m_cbocJunb1, *m_txtcMesg1); });
    forms::onEntered(m_txtcMesg1, [this] { applyLineWidth(*m_cbocJunb1, *m_txtcMesg1); });
    // lineLengthGuard is the line box's own guard: it keeps to the limit applyLineWidth set.
    for (QWidget *w : {static_cast<QWidget *>(m_mskcMesno), static_cast<QWidget *>(m_cbocJunb1),
                       static_cast<QWidget *>(m_txtcMesg1)})
        forms::enterMovesOn(w);
}

// --- the record display -------------------------------------------------------------

store::Recordset &KanggoForm::records() const
{
    store::Recordset *rs = m_dtaKanggo->recordset();
    if (!rs || !rs->isOpen())
        platform::raise(store::dberr::ObjectClosed);
    return *rs;
}

bool KanggoForm::anyRecord() const
{
    const store::Recordset *rs = m_dtaKanggo->recordset();
    return rs && rs->isOpen() && rs->recordCount() > 0;
}

void KanggoForm::showRecord()
{
    const store::Recordset *rs = m_dtaKanggo->recordset();
    const bool onRow = anyRecord() && rs->absolutePosition() >= 0;
    // Each step by itself: one that cannot be done is passed over.
    try {
        if (!anyRecord()) {
            m_cbocJunb1->setCurrentIndex(-1);
        } else if (onRow) {
            const store::Value code = rs->value(kanggo::Junb1);
            m_cbocJunb1->setCurrentIndex(code ? listIndexOf(*code, m_cbocJunb1->count()) : kSizeFullWidth);
        }
    } catch (const platform::RuntimeError &) {
    }
    m_dtaKanggo->setCaption(kCaption + QString::number(onRow ? rs->absolutePosition() + 1 : 0));
}

void KanggoForm::clearChanged()
{
    m_mskcMesno->setChanged(false);
    m_txtcMesg1->setChanged(false);
}

void KanggoForm::enableInputs(bool enabled)
{
    // Last to first: a focused input that is disabled hands the focus on, and it must not
    // land in the message line, whose entering converts its text.
    m_txtcMesg1->setEnabled(enabled);
    m_cbocJunb1->setEnabled(enabled);
    m_mskcMesno->setEnabled(enabled);
}

void KanggoForm::focusNumber()
{
    m_mskcMesno->setFocus(Qt::OtherFocusReason);
    m_mskcMesno->setSelection(0, kanggo::Mesno.size);
}

void KanggoForm::activated()
{
    if (!anyRecord())
        m_buttons.enableRecordButtons(false);
    enableInputs(state() != RecordState::Browse);
}

// --- adding and editing ---------------------------------------------------------------

void KanggoForm::newClicked()
{
    if (m_notAdding)
        startAdding();
    else
        save();
}

void KanggoForm::editClicked()
{
    if (m_notEditing)
        startEditing();
    else
        save();
}

void KanggoForm::startAdding()
{
    int copiedIndex = -1;
    QString copiedText;
    const bool copy = m_chkCopy->isChecked();
    const int ended = runSteps(
        {
            [&] {
                if (anyRecord())
                    m_savedBookmark = records().bookmark();
            },
            [&] {
                if (copy) {
                    copiedIndex = m_cbocJunb1->currentIndex();
                    copiedText = m_txtcMesg1->text();
                }
            },
            [&] { clearChanged(); },
            [&] { records().addNew(); },
            [&] {
                // The bound boxes show the new, empty record.
                m_mskcMesno->setBoxText(QString(kanggo::Mesno.size, u' '));
                m_txtcMesg1->setBoxText(copy ? copiedText : QString());
                m_cbocJunb1->setCurrentIndex(copy ? copiedIndex : kSizeFullWidth);
            },
            [&] {
                m_notAdding = false;
                m_buttons.show(RecordState::Adding, anyRecord());
            },
            [&] {
                enableInputs(true);
                focusNumber();
            },
        },
        kNewErrors);
    if (ended == err::DuplicateKey)
        focusNumber();
}

void KanggoForm::startEditing()
{
    const int ended = runSteps(
        {
            [&] {
                store::Recordset &rs = records();
                m_savedBookmark = rs.bookmark();
                m_editedNumber = store::val(rs.textOrEmpty(kanggo::Mesno));
                rs.edit();
            },
            [&] {
                m_notEditing = false;
                m_buttons.show(RecordState::Editing, anyRecord());
            },
            [&] {
                // The number stays editable: a record can be given another number.
                enableInputs(true);
                focusNumber();
            },
        },
        kEditErrors);
    if (ended != 0)
        focusNumber();
}

bool KanggoForm::save()
{
    const bool adding = !m_notAdding;
    if (isBlankLine(m_txtcMesg1->text())) { // a message of blanks is no message
        // Not stored: a fresh add or edit begins.
        forms::messageBox(kBlankMessage, forms::scaleTitle(adding ? u"New_Kang1" : u"Edit_Kang1"));
        cancel();
        adding ? startAdding() : startEditing();
        return false;
    }
    try {
        // Trimmed, right-aligned with blanks, the last places kept ("5" -> " 5", "" -> "  ").
        m_mskcMesno->setBoxText(
            store::rightInField(m_mskcMesno->boxText().trimmed(), kanggo::Mesno.size, store::Cut::KeepLast));
        const double number = store::val(m_mskcMesno->boxText());
        // A key of 0 is no message: it would be stored, shown and dropped at closing.
        if (number == 0)
            platform::raise(err::RequiredFieldEmpty);
        // " 5", "5" and "05" are one number; the text index sees three. An edit that keeps
        // its record's number is no clash.
        if ((adding || number != m_editedNumber) && numberInUse(kanggo::Table, kanggo::Mesno, number))
            platform::raise(err::DuplicateKey);
        store::Recordset &rs = records();
        // No selection (a copy from an empty table) leaves the field's default or stored code.
        if (m_cbocJunb1->currentIndex() >= 0)
            rs.setValue(kanggo::Junb1, QString::number(m_cbocJunb1->currentIndex()));
        m_dtaKanggo->storeBound();
        rs.update();
    } catch (const platform::RuntimeError &e) {
        // Refused: the state stays, with everything typed.
        if (showErrorBox(e, adding ? kNewErrors : kEditErrors) != 0)
            focusNumber();
        return false;
    }
    if (adding) {
        m_dtaKanggo->moveLast(); // the record just added
        m_notAdding = true;
    } else {
        m_notEditing = true;
    }
    m_buttons.show(RecordState::Browse, anyRecord());
    enableInputs(false);
    if (!adding)
        m_dtaKanggo->reposition(); // the record stays current, in its stored form
    return true;
}

void KanggoForm::cancel()
{
    store::Recordset *rs = m_dtaKanggo->recordset();
    const bool open = rs && rs->isOpen();
    auto backToSaved = [&] {
        // The typed values are dropped; the saved record is shown with its stored values.
        if (open && rs->editing())
            rs->cancelUpdate();
        try {
            rs->setBookmark(m_savedBookmark);
        } catch (const platform::RuntimeError &) {
        }
        if (rs->bof())
            rs->moveFirst();
        m_dtaKanggo->reposition();
    };
    if (!m_notAdding) {
        if (anyRecord()) {
            backToSaved();
        } else {
            if (open && rs->editing())
                rs->cancelUpdate();
            m_cbocJunb1->setCurrentIndex(-1);
            m_mskcMesno->setBoxText(QString(kanggo::Mesno.size, u' '));
            m_txtcMesg1->setBoxText(u" "_s);
        }
        m_notAdding = true;
    } else if (!m_notEditing) {
        if (open)
            backToSaved();
        m_notEditing = true;
    }
    clearChanged();
    m_buttons.show(RecordState::Browse, anyRecord());
    enableInputs(false);
}

// --- deleting and closing -------------------------------------------------------------

void KanggoForm::remove()
{
    if (!confirmDelete())
        return;
    runSteps(
        {
            [&] { records().remove(); },
            [&] { records().movePrevious(); },
            [&] {
                if (!anyRecord())
                    m_buttons.enableRecordButtons(false);
                else if (records().bof())
                    records().moveFirst();
            },
            // The query runs again: its first record becomes the current one.
            [&] { m_dtaKanggo->refresh(); },
        },
        kDeleteErrors);
}

void KanggoForm::unload()
{
    // Whatever happens to the clean-up, the window is counted out and the status restored.
    struct CountOut {
        ~CountOut()
        {
            forms::countWindowClosed();
            forms::showStatus(QString(), false);
        }
    } countOut;
    // A pending add or edit is dropped, storing nothing; one record numbered 0 that came
    // from elsewhere goes.
    store::Recordset *rs = m_dtaKanggo->recordset();
    if (rs && rs->isOpen() && rs->findFirstByNumber(kanggo::Mesno, 0)) {
        rs->remove();
        m_dtaKanggo->refresh();
    }
    m_dtaKanggo->close();
}

// --- window ---------------------------------------------------------------------------

bool KanggoForm::eventFilter(QObject *watched, QEvent *event)
{
    // After the grid has handled the click itself, so the row it chose does not follow.
    if (watched == m_dbgKanggo->viewport() && event->type() == QEvent::MouseButtonDblClick)
        QTimer::singleShot(0, this, [this] { forms::guarded([this] { m_dtaKanggo->refresh(); }); });
    return forms::ModalEditor::eventFilter(watched, event);
}

} // namespace editors
