#include "editors/ItemForm.h"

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
#include "store/NumberText.h"
#include "store/TextHelpers.h"
#include "store/fields/Item.h"
#include "store/fields/Kanggo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include <span>

using namespace Qt::StringLiterals;
using forms::twips;

namespace editors {

namespace {

namespace item = store::item;
namespace kanggo = store::kanggo;

const QList<store::Column> kGridColumns{
    {item::Pluno, u"호출 번호"_s},     {item::Itmn1, u"상품명 1단"_s}, {item::Itmn2, u"상품명 2단"_s},
    {item::Itmn3, u"상품명 3단"_s},    {item::Itmn4, u"상품명 4단"_s}, {item::Itmco, u"상품코드"_s},
    {item::Junfg, u"판매모드"_s},      {item::Jugkg, u"정중량"_s},     {item::Tarew, u"용기중량"_s},
    {item::Junsu, u"정액갯수"_s},      {item::Yuhfl, u"유효기간플래그"_s}, {item::Yuhsu, u"유효기간일수"_s},
    {item::Kang2, u"광고문2"_s},
};

const QString kCaption = u"아이템    Record: "_s;

namespace err = platform::err;
// Kept for the table's sake: no refusal of our store carries it (the schema has no relations).
constexpr int kDeleteRefused = 3200;
// In weighing mode the price box holds five places; the fixed-price mode gives it the field's six.
constexpr int kWeighingPricePlaces = 5;

constexpr ErrorBox kNewErrors[] = {
    {err::RequiredFieldEmpty, u"빈칸이 있습니다. 빈칸을 채우시오.", u"New_Item1"},
    {err::DuplicateKey, u"이미 존재하는 호출 번호입니다. 호출 번호를 변경하십시오", u"New_Item2"},
    {0, nullptr, u"New_Item3"},
};
constexpr ErrorBox kEditErrors[] = {
    {err::RequiredFieldEmpty, u"호출 번호를 입력하지 않았습니다.", u"Edit_Item1"},
    {err::DuplicateKey, u"이미 존재하는 호출 번호입니다. 호출 번호를 변경하십시오", u"Edit_Item2"},
    {0, nullptr, u"Edit_Item3"},
};
constexpr ErrorBox kDeleteErrors[] = {
    {kDeleteRefused, u"데이터를 삭제할수 없습니다.\r\n \r\n확인 하시길...", u"Delete_Item1"},
    {0, nullptr, u"Delete_Item2"},
};

const QString kNoNameLine = u"상품명 1단이 없습니다.\r\n상품명 1단은 꼭 입력해야 합니다.\r\n 확인하시길......"_s;
const QString kNoMessage = u"해당 광고문이 입력되어 있지 않습니다.\r\n먼저 광고문을 등록하시고 사용하시길.."_s;
const QString kBadPlu = u"호출 번호가 잘못되었습니다.\r\n호출 번호는 '1' 이상이어야 함\r\n 확인하시길......"_s;

// "입력하신 상품명 단수가 < 3.5 >단입니다." for a weight of 7 half lines.
QString tooManyLines(int halfLines)
{
    const QString lines = u' ' + QString::number(halfLines / 2) + (halfLines % 2 ? u".5"_s : QString());
    return u"입력하신 상품명 단수가 <"_s + lines
        + u" >단입니다.\r\n저울에서는 상품명 단수가 2.5단을 넘게 인쇄할수 없습니다.\r\n확인하시길......"_s;
}

} // namespace

ItemForm::ItemForm(QWidget *parent) : forms::ModalEditor(parent)
{
    // The client area holds the controls' extent: 11040 twips wide with the border, down to
    // the data control's bottom edge.
    setUpFixedDialog(this, u"frmInItem"_s, u"단품 등록"_s, 10980, 6405, forms::Placement::Screen);
    setMouseTracking(true);

    buildControls();
    buildInputs();
    wireInputs();
    setTabOrder();

    // Opening, in order: the flags, the data control's record source, the cancel button, the
    // last PLU text; then the data control opens on the first record and shows it.
    m_notAdding = true;
    m_notEditing = true;
    m_dtaItem->setRecordSource(store::selections::item());
    m_cmdCancel->setEnabled(false);
    m_lastPluText = QString(item::Pluno.size, u' ');
    forms::guarded([this] { m_dtaItem->refresh(); });
}

ItemForm::~ItemForm() = default;

ItemForm::State ItemForm::state() const
{
    if (!m_notAdding)
        return State::Adding;
    if (!m_notEditing)
        return State::Editing;
    return State::Browse;
}

void ItemForm::buildControls()
{
    m_dbgItem = new forms::DataGrid(kGridColumns, this);
    m_dbgItem->setObjectName(u"dbgItem"_s);
    place(m_dbgItem, 90, 30, 10860, 2760);
    m_dbgItem->setEnabled(false);
    // Columns as wide as their headers (the name lines wider): sizing by contents would read
    // every row.
    const QFontMetrics fm(m_dbgItem->horizontalHeader()->font());
    for (int c = 0; c < int(kGridColumns.size()); ++c) {
        const bool nameLine = c >= 1 && c <= 4;
        m_dbgItem->setColumnWidth(c, nameLine ? twips(1500) : fm.horizontalAdvance(kGridColumns[c].header) + 16);
    }

    const QFont bold = forms::formFont(u"굴림"_s, 12, true);
    auto check = [&](const QString &name, const QString &text, int left, int width) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(name);
        c->setFont(bold);
        place(c, left, 2850, width, 285);
        return c;
    };
    m_chkCopy = check(u"chkCopy"_s, u"복사"_s, 3120, 900);
    m_chkItem = check(u"chkItem"_s, u"품명순"_s, 4050, 1275);

    auto button = [&](const QString &name, const QString &text, int left) {
        QPushButton *b = formButton(this, name, text, bold); // Enter clicks a focused one only
        place(b, left, 2850, 1080, 330);
        return b;
    };
    m_cmdNew = button(u"cmdNew"_s, u"신규(&N)"_s, 5430);
    m_cmdEdit = button(u"cmdEdit"_s, u"수정(&U)"_s, 6510);
    m_cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7590);
    m_cmdDelete = button(u"cmdDelete"_s, u"삭제(&D)"_s, 8670);
    m_cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 9870);
    // The hints over the buttons; 신규 has none, and the window's own empty hint is not for a button.
    m_cmdNew->setMouseTracking(true);
    statusHint(m_cmdEdit, u"현재의 레코드를 수정한다."_s);
    statusHint(m_cmdCancel, u"현재의 작업을 취소한다."_s);
    statusHint(m_cmdDelete, u"현재의 레코드를 삭제한다."_s);
    statusHint(m_cmdPrint, u"목록을 프린터로 인쇄한다."_s);

    m_dtaItem = new forms::DataControl(this);
    m_dtaItem->setObjectName(u"dtaItem"_s);
    m_dtaItem->setCaption(u"아이템"_s);
    place(m_dtaItem, 60, 6060, 10905, 315);
    m_dbgItem->setDataControl(m_dtaItem);
    m_buttons = {m_cmdNew, m_cmdEdit, m_cmdCancel, m_cmdDelete, m_cmdPrint, m_dtaItem, m_dbgItem};
    auto clicked = [this](QPushButton *b, void (ItemForm::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { forms::guarded([this, f] { (this->*f)(); }); });
    };
    clicked(m_cmdNew, &ItemForm::newClicked);
    clicked(m_cmdEdit, &ItemForm::editClicked);
    clicked(m_cmdCancel, &ItemForm::cancel);
    clicked(m_cmdDelete, &ItemForm::remove);

    connect(m_dtaItem, &forms::DataControl::repositioned, this, &ItemForm::showRecord);
    connect(m_dtaItem, &forms::DataControl::aboutToMove, this, &ItemForm::clearMoveMarks);
    connect(m_chkItem, &QCheckBox::clicked, this, [this] { forms::guarded([this] { sortOrderClicked(); }); });
    connect(m_cmdPrint, &QPushButton::clicked, this,
            [this] { forms::guarded([this] { printButtonClicked(itemList(), *m_dtaItem, *m_dbgItem); }); });
}

void ItemForm::buildInputs()
{
    captionPanel(this, u"SSPanel4"_s, u"호출 번호"_s, 105, 3030, 1425, 390);
    m_mskcPluno = new forms::MaskedBox(item::Pluno.size, forms::MaskClass::Digits, this);
    m_mskcPluno->setObjectName(u"mskcPluno"_s);
    m_mskcPluno->setFont(forms::formFont(u"굴림"_s, 14.25, true));
    place(m_mskcPluno, 1620, 3030, 1335, 390);
    m_mskcPluno->setEnabled(false); // enabled by the activation

    const std::array<const char16_t *, 4> panels{u"SSPanel1", u"SSPanel5", u"SSPanel6", u"SSPanel2"};
    const std::array<int, 4> tops{3510, 3855, 4215, 4560};
    const std::array<store::Field, 4> nameFields{item::Itmn1, item::Itmn2, item::Itmn3, item::Itmn4};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        captionPanel(this, QString::fromUtf16(panels[size_t(i)]), u"품명 "_s + n + u"단"_s, 90, tops[size_t(i)], 1095, 330);
        m_cbocJunb[size_t(i)] = dropDownList(this, u"cbocJunb"_s + n, sizeEntries());
        place(m_cbocJunb[size_t(i)], 1200, tops[size_t(i)], 1335, 360);
        auto *line = new forms::LineBox(this);
        line->setObjectName(u"txtcItmn"_s + n);
        line->setLimit(52);
        place(line, 2580, tops[size_t(i)], 8355, 360);
        m_txtcItmn[size_t(i)] = line;
        m_dtaItem->bind(line, nameFields[size_t(i)]);
    }

    auto masked = [this](const QString &name, int places, int left, int top, int width) {
        auto *m = new forms::MaskedBox(places, forms::MaskClass::Digits, this);
        m->setObjectName(name);
        place(m, left, top, width, 330);
        return m;
    };
    captionPanel(this, u"SSPanel7"_s, u"상품코드"_s, 90, 4950, 1095, 330);
    m_mskcItmco = masked(u"mskcItmco"_s, item::Itmco.size, 1200, 4950, 1455);
    captionPanel(this, u"SSPanel3"_s, u"판매모드"_s, 3000, 4950, 1095, 330);
    m_cbocJunfg = dropDownList(this, u"cbocJunfg"_s, {u"계량모드"_s, u"정액모드"_s});
    place(m_cbocJunfg, 4110, 4950, 1335, 360);

    m_ssPanel9 = captionPanel(this, u"SSPanel9"_s, u"단      가"_s, 90, 5310, 1095, 330);
    m_mskcJupri = masked(u"mskcJupri"_s, kWeighingPricePlaces, 1200, 5310, 1185);
    captionPanel(this, u"SSPanel20"_s, u"정  중  량"_s, 3000, 5310, 1095, 330);
    m_mskcJugkg = masked(u"mskcJugkg"_s, item::Jugkg.size, 4110, 5310, 1035);
    captionPanel(this, u"SSPanel8"_s, u"용기중량"_s, 6840, 5310, 1095, 330);
    m_mskcTarew = masked(u"mskcTarew"_s, item::Tarew.size, 7950, 5310, 855);

    captionPanel(this, u"SSPanel18"_s, u"정액갯수"_s, 90, 5670, 1095, 330);
    m_mskcJunsu = masked(u"mskcJunsu"_s, item::Junsu.size, 1200, 5670, 525);
    captionPanel(this, u"SSPanel25"_s, u"유효기간"_s, 3000, 5670, 1095, 330);
    m_cbocYuhfl = dropDownList(this, u"cbocYuhfl"_s,
                     {u"0 : 참   조"_s, u"1 : 금   지"_s, u"2 : 가공만"_s, u"3 : 유효만"_s, u"4 : 양   쪽"_s});
    place(m_cbocYuhfl, 4110, 5670, 1545, 360);
    m_mskcYuhsu = masked(u"mskcYuhsu"_s, item::Yuhsu.size, 5700, 5670, 645);
    captionPanel(this, u"SSPanel29"_s, u"광고문 2"_s, 6840, 5670, 1095, 330);
    m_mskcKang2 = masked(u"mskcKang2"_s, item::Kang2.size, 7950, 5670, 525);
}

void ItemForm::wireInputs()
{
    auto guard = [this](auto f) { return [this, f] { forms::guarded([this, f] { f(this); }); }; };

    // The PLU box: Enter and Tab (with or without Shift) go to the look-up; left, it is
    // right-aligned.
    forms::onKeyDown(m_mskcPluno, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        bool used = true;
        forms::guarded([&] { used = pluKeyDown(key); });
        return used;
    });
    connect(m_mskcJupri, &QLineEdit::textEdited, this, [this] { m_priceTyped = true; });
    for (forms::MaskedBox *box : {m_mskcPluno, m_mskcItmco, m_mskcJunsu, m_mskcYuhsu})
        forms::onLeft(box, [box] { rightAlignBox(*box); });
    forms::onLeft(m_mskcKang2, [this] {
        rightAlignBox(*m_mskcKang2);
        // The look-up may open a box: never inside the focus-out.
        forms::queueCheck(this, [this] { forms::guarded([this] { checkMessageNumber(); }); });
    });
    forms::onEntered(m_mskcJupri, guard([](ItemForm *f) { f->applySaleMode(); }));
    forms::onLeft(m_cbocJunfg, guard([](ItemForm *f) { f->applySaleMode(); }));

    for (size_t i = 0; i < 4; ++i) {
        QComboBox *size = m_cbocJunb[i];
        forms::LineBox *line = m_txtcItmn[i];
        forms::onLeft(size, [size, line] { applyLineWidth(*size, *line); });
        forms::onEntered(line, [size, line] { applyLineWidth(*size, *line); });
    }

    QList<QWidget *> moveOn{m_mskcItmco, m_cbocJunfg, m_mskcJupri, m_mskcJugkg, m_mskcTarew,
                            m_mskcJunsu, m_cbocYuhfl, m_mskcYuhsu, m_mskcKang2};
    for (size_t i = 0; i < 4; ++i)
        moveOn << m_cbocJunb[i] << m_txtcItmn[i];
    for (QWidget *w : moveOn)
        forms::enterMovesOn(w);
}

void ItemForm::setTabOrder()
{
    QList<QWidget *> order{m_cmdNew, m_cmdEdit, m_cmdCancel, m_cmdDelete, m_cmdPrint, m_mskcPluno};
    for (size_t i = 0; i < 4; ++i)
        order << m_cbocJunb[i] << m_txtcItmn[i];
    order << m_mskcItmco << m_cbocJunfg << m_mskcJupri << m_mskcJugkg << m_mskcJunsu << m_cbocYuhfl << m_mskcYuhsu
          << m_mskcKang2 << m_chkItem << m_chkCopy << m_dbgItem << m_mskcTarew;
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// --- the record display -------------------------------------------------------------

void ItemForm::applySaleMode()
{
    const bool weighing = m_cbocJunfg->currentIndex() == 0;
    m_ssPanel9->setText(weighing ? u"단      가"_s : u"정  금  액"_s);
    m_mskcJupri->setPlaces(weighing ? kWeighingPricePlaces : item::Jupri.size);
}

void ItemForm::showRecord()
{
    store::Recordset *rs = m_dtaItem->recordset();
    const bool any = rs && rs->isOpen() && rs->recordCount() > 0;
    const bool onRow = any && rs->absolutePosition() >= 0;
    // Each step by itself: one that cannot be done is passed over.
    auto step = [](auto f) {
        try {
            f();
        } catch (const platform::RuntimeError &) {
        }
    };

    // 1. Lists: a Null gives the list's default; a code outside the list, no selection.
    struct ListField {
        QComboBox *list;
        store::Field field;
        int nullIndex;
    };
    const std::array<ListField, 6> lists{{{m_cbocJunb[0], item::Junb1, 0},
                                          {m_cbocJunb[1], item::Junb2, 1},
                                          {m_cbocJunb[2], item::Junb3, 1},
                                          {m_cbocJunb[3], item::Junb4, 1},
                                          {m_cbocJunfg, item::Junfg, 0},
                                          {m_cbocYuhfl, item::Yuhfl, 0}}};
    for (const ListField &l : lists) {
        step([&] {
            if (!any) {
                l.list->setCurrentIndex(-1);
            } else if (onRow) {
                const store::Value v = rs->value(l.field);
                l.list->setCurrentIndex(v ? listIndexOf(*v, l.list->count()) : l.nullIndex);
            }
        });
    }

    // 2. The price layout.
    applySaleMode();

    // 3. Line limits until a line box is entered.
    for (size_t i = 0; i < 4; ++i)
        m_txtcItmn[i]->setLimit(m_cbocJunb[i]->currentIndex() == kSizeHalfWidth ? 124 : 52);

    // 4. Number boxes: the stored value as a number, right-aligned in the box's places.
    if (onRow) {
        const std::array<std::pair<forms::MaskedBox *, store::Field>, 8> numbers{{
            {m_mskcPluno, item::Pluno},
            {m_mskcItmco, item::Itmco},
            {m_mskcJupri, item::Jupri},
            {m_mskcJugkg, item::Jugkg},
            {m_mskcTarew, item::Tarew},
            {m_mskcJunsu, item::Junsu},
            {m_mskcYuhsu, item::Yuhsu},
            {m_mskcKang2, item::Kang2},
        }};
        // The price box is given the whole stored price: in weighing mode it shows the last
        // five places, and the sixth comes back when the mode gives the box six again.
        for (const auto &[box, field] : numbers)
            step([&] {
                const int width = box == m_mskcJupri ? field.size : box->places();
                box->setBoxText(store::boxDigitsText(store::val(rs->textOrEmpty(field)), width));
            });
    }

    // 5. The record caption.
    m_dtaItem->setCaption(kCaption + QString::number(onRow ? rs->absolutePosition() + 1 : 0));
}

void ItemForm::clearMoveMarks()
{
    m_mskcPluno->setChanged(false);
    m_mskcItmco->setChanged(false);
    for (forms::LineBox *line : m_txtcItmn)
        line->setChanged(false);
}

// --- activation, sort order, closing ------------------------------------------------

bool ItemForm::removeNumberZero()
{
    store::Recordset *rs = m_dtaItem->recordset();
    if (!rs || !rs->isOpen() || !rs->findFirstByNumber(item::Pluno, 0))
        return false;
    rs->remove();
    return true;
}

void ItemForm::activated()
{
    if (removeNumberZero())
        m_dtaItem->refresh();
    store::Recordset *rs = m_dtaItem->recordset();
    if (!rs || rs->recordCount() == 0) {
        m_cmdEdit->setEnabled(false);
        m_cmdDelete->setEnabled(false);
        m_cmdPrint->setEnabled(false);
    }
    if (m_notAdding && m_notEditing)
        m_mskcPluno->setEnabled(true);
}

void ItemForm::sortOrderClicked()
{
    m_dtaItem->setRecordSource(m_chkItem->isChecked() ? store::selections::itemByName() : store::selections::item());
    m_dtaItem->refresh();
}

void ItemForm::unload()
{
    // Whatever happens to the clean-up, the window is counted out and the status restored.
    struct CountOut {
        ~CountOut()
        {
            forms::countWindowClosed();
            forms::showStatus(QString(), false);
        }
    } countOut;
    // A pending add or edit is dropped: closing stores nothing and asks nothing.
    if (store::Recordset *rs = m_dtaItem->recordset(); rs && rs->isOpen() && rs->editing())
        rs->cancelUpdate();
    removeNumberZero();
    m_dtaItem->close();
}

// --- the message-number check -------------------------------------------------------

void ItemForm::checkMessageNumber()
{
    // The box was left for a cancel or a save that disabled it: its value is no longer one
    // the operator typed, and the focus could not come back to it.
    if (!m_mskcKang2->isEnabled())
        return;
    // A save clicked with the mouse has checked the number itself and put the focus back.
    if (m_mskcKang2->hasFocus())
        return;
    const double number = store::val(m_mskcKang2->boxText());
    if (number == 0)
        return; // 0 or blank needs no message
    if (numberInUse(kanggo::Table, kanggo::Mesno, number))
        return;
    forms::messageBox(kNoMessage, forms::scaleTitle());
    m_mskcKang2->setFocus(Qt::OtherFocusReason);
}

// --- the states ---------------------------------------------------------------------

bool ItemForm::anyRecord() const
{
    const store::Recordset *rs = m_dtaItem->recordset();
    return rs && rs->isOpen() && rs->recordCount() > 0;
}

store::Recordset &ItemForm::records() const
{
    store::Recordset *rs = m_dtaItem->recordset();
    if (!rs || !rs->isOpen())
        platform::raise(store::dberr::ObjectClosed);
    return *rs;
}

void ItemForm::showState()
{
    const State s = state();
    m_buttons.show(s, anyRecord());
    m_mskcPluno->setEnabled(s != State::Editing);
    m_chkItem->setEnabled(s == State::Browse);
}

void ItemForm::enableInputs(bool enabled)
{
    for (forms::LineBox *line : m_txtcItmn)
        line->setEnabled(enabled);
    for (QComboBox *size : m_cbocJunb)
        size->setEnabled(enabled);
    for (QWidget *w : std::initializer_list<QWidget *>{m_cbocJunfg, m_cbocYuhfl, m_mskcItmco, m_mskcJupri, m_mskcJugkg,
                                                       m_mskcTarew, m_mskcJunsu, m_mskcYuhsu, m_mskcKang2})
        w->setEnabled(enabled);
}

void ItemForm::focusPlu()
{
    m_mskcPluno->setFocus(Qt::OtherFocusReason);
}

void ItemForm::newClicked()
{
    if (m_notAdding)
        startAdding();
    else
        save();
}

void ItemForm::editClicked()
{
    if (m_notEditing)
        startEditing();
    else
        save();
}

void ItemForm::startAdding()
{
    const std::array<QComboBox *, 6> lists{m_cbocJunb[0], m_cbocJunb[1], m_cbocJunb[2], m_cbocJunb[3], m_cbocJunfg, m_cbocYuhfl};
    // The seven number boxes a copy carries over (all but the PLU box).
    const std::array<forms::MaskedBox *, 7> numbers{m_mskcItmco, m_mskcJugkg, m_mskcTarew, m_mskcJunsu,
                                                       m_mskcJupri, m_mskcKang2, m_mskcYuhsu};
    // A copy needs a record to copy: from an empty table the new record starts as without one.
    const bool copy = m_chkCopy->isChecked() && anyRecord();
    std::array<int, 6> copiedLists{};
    std::array<QString, 4> copiedLines;
    std::array<QString, 7> copiedNumbers;
    const int ended = runSteps(
        {
            [&] {
                if (anyRecord())
                    m_savedBookmark = records().bookmark();
            },
            [&] {
                if (!copy)
                    return;
                for (size_t i = 0; i < lists.size(); ++i)
                    copiedLists[i] = lists[i]->currentIndex();
                for (size_t i = 0; i < 4; ++i)
                    copiedLines[i] = m_txtcItmn[i]->text();
                for (size_t i = 0; i < numbers.size(); ++i)
                    copiedNumbers[i] = numbers[i]->wholeText(); // a narrower price box shows less
            },
            [&] {
                for (forms::LineBox *line : m_txtcItmn)
                    line->setChanged(false);
                for (forms::MaskedBox *box : numbers)
                    box->setChanged(false);
                m_priceTyped = false;
            },
            [&] {
                records().addNew();
                for (forms::LineBox *line : m_txtcItmn)
                    line->setBoxText(QString()); // the bound lines show the new, empty record
            },
            [&] { m_mskcPluno->setBoxText(m_lastPluText); },
            [&] {
                if (copy) {
                    for (size_t i = 0; i < lists.size(); ++i)
                        lists[i]->setCurrentIndex(copiedLists[i]);
                    for (size_t i = 0; i < 4; ++i)
                        m_txtcItmn[i]->setBoxText(copiedLines[i]);
                    for (size_t i = 0; i < numbers.size(); ++i)
                        numbers[i]->setBoxText(copiedNumbers[i]);
                } else {
                    m_cbocJunb[0]->setCurrentIndex(kSizeLarge);
                    for (size_t i = 1; i < 4; ++i)
                        m_cbocJunb[i]->setCurrentIndex(kSizeFullWidth);
                    m_cbocJunfg->setCurrentIndex(0);
                    m_cbocYuhfl->setCurrentIndex(0);
                    for (forms::MaskedBox *box : numbers)
                        box->setBoxText(QString(box->places(), u' '));
                }
            },
            [&] {
                m_notAdding = false;
                showState();
                enableInputs(true);
                focusPlu();
            },
        },
        kNewErrors);
    if (ended == err::DuplicateKey)
        focusPlu();
}

void ItemForm::startEditing()
{
    runSteps(
        {
            [&] {
                store::Recordset &rs = records();
                m_savedBookmark = rs.bookmark();
                m_editedNumber = store::val(rs.textOrEmpty(item::Pluno));
            },
            [&] { records().edit(); },
            [&] {
                m_notEditing = false;
                showState();
            },
            // Editing never gives an item another number: the box shows the stored text, disabled.
            [&] { m_mskcPluno->setBoxText(records().textOrEmpty(item::Pluno)); },
            [&] {
                m_priceTyped = false;
                enableInputs(true);
                m_cbocJunb[0]->setFocus(Qt::OtherFocusReason);
            },
        },
        kEditErrors);
}

bool ItemForm::save()
{
    const bool adding = !m_notAdding;
    const std::span<const ErrorBox> errors = adding ? std::span<const ErrorBox>(kNewErrors)
                                                    : std::span<const ErrorBox>(kEditErrors);
    try {
        if (adding)
            m_lastPluText = QString(item::Pluno.size, u' ');

        // The scale prints at most two and a half lines of name: a large line weighs two
        // halves, any other one. Lines 1 to 4 count when line 4 has text, 1 to 3 when line 3
        // has, else none.
        const int counted = !isBlankLine(m_txtcItmn[3]->text()) ? 4 : !isBlankLine(m_txtcItmn[2]->text()) ? 3 : 0;
        int halves = 0;
        for (int i = 0; i < counted; ++i)
            halves += m_cbocJunb[size_t(i)]->currentIndex() == kSizeLarge ? 2 : 1;
        if (halves > 5) {
            forms::messageBox(tooManyLines(halves), forms::scaleTitle());
            m_cbocJunb[1]->setFocus(Qt::OtherFocusReason);
            return false;
        }

        const double message = store::val(m_mskcKang2->boxText());
        const bool missing = message > 0 && !numberInUse(kanggo::Table, kanggo::Mesno, message);
        const bool named = !isBlankLine(m_txtcItmn[0]->text());
        if (store::val(m_mskcPluno->boxText()) <= 0 || missing || !named) {
            if (!named) {
                forms::messageBox(kNoNameLine, forms::scaleTitle());
                m_txtcItmn[0]->setFocus(Qt::OtherFocusReason);
            } else if (missing) {
                forms::messageBox(kNoMessage, forms::scaleTitle());
                m_mskcKang2->setFocus(Qt::OtherFocusReason);
            } else {
                forms::messageBox(kBadPlu, forms::scaleTitle(adding ? u"New_Item1" : u"Edit_Item1"));
                if (adding)
                    focusPlu(); // in an edit the PLU box is disabled: the focus stays
            }
            return false;
        }
        storeRecord(adding);
    } catch (const platform::RuntimeError &e) {
        // Refused: nothing is stored, the state stays with everything typed.
        if (showErrorBox(e, errors) == err::DuplicateKey && adding)
            focusPlu();
        return false;
    }

    // Back to Browse; the focus goes first, so that no input is left by being disabled.
    if (adding) {
        m_notAdding = true;
        m_dtaItem->moveLast(); // the record just added
    } else {
        m_notEditing = true;
        m_dtaItem->reposition(); // the record stays current, in its stored form
    }
    showState();
    focusPlu();
    enableInputs(false);
    return true;
}

void ItemForm::storeRecord(bool adding)
{
    const double plu = store::val(m_mskcPluno->boxText());
    // Received rows hold "000012" where the form writes "    12": the unique index cannot see
    // that they are one number. An edit that keeps its number is no clash.
    if ((adding || plu != m_editedNumber) && numberInUse(item::Table, item::Pluno, plu))
        platform::raise(err::DuplicateKey);

    store::Recordset &rs = records();
    auto number = [&](store::Field field, const forms::MaskedBox *box) {
        rs.setValue(field, store::boxDigitsText(store::val(box->boxText()), field.size));
    };
    // A list without a selection is left unwritten: a new record keeps the field's default,
    // an edit the stored code.
    auto list = [&](store::Field field, const QComboBox *box) {
        if (box->currentIndex() >= 0)
            rs.setValue(field, QString::number(box->currentIndex()));
    };
    number(item::Pluno, m_mskcPluno);
    list(item::Junb1, m_cbocJunb[0]);
    list(item::Junb2, m_cbocJunb[1]);
    list(item::Junb3, m_cbocJunb[2]);
    list(item::Junb4, m_cbocJunb[3]);
    list(item::Junfg, m_cbocJunfg);
    list(item::Yuhfl, m_cbocYuhfl);
    number(item::Itmco, m_mskcItmco);
    // Unless the operator typed a price, an edit writes the stored one unchanged: a
    // weighing-mode box shows only the last five places of a six-digit price.
    if (adding || m_priceTyped)
        number(item::Jupri, m_mskcJupri);
    number(item::Jugkg, m_mskcJugkg);
    number(item::Tarew, m_mskcTarew);
    number(item::Junsu, m_mskcJunsu);
    number(item::Yuhsu, m_mskcYuhsu);
    number(item::Kang2, m_mskcKang2);
    m_dtaItem->storeBound(); // the four name lines
    rs.update();
}

void ItemForm::cancel()
{
    m_lastPluText = QString(item::Pluno.size, u' ');
    store::Recordset *rs = m_dtaItem->recordset();
    const bool open = rs && rs->isOpen();
    if (open && rs->editing())
        rs->cancelUpdate();
    auto backToSaved = [&] {
        try {
            rs->setBookmark(m_savedBookmark);
        } catch (const platform::RuntimeError &) {
        }
        if (rs->bof())
            rs->moveFirst();
        m_dtaItem->reposition(); // the saved record with its stored values
    };
    if (!m_notAdding) {
        if (!anyRecord()) {
            m_mskcPluno->setBoxText(QString(item::Pluno.size, u' '));
            m_cbocJunb[0]->setCurrentIndex(-1);
            m_cbocJunb[1]->setCurrentIndex(-1);
            m_txtcItmn[0]->setBoxText(QString());
            m_txtcItmn[1]->setBoxText(QString());
            m_mskcItmco->setBoxText(QString(m_mskcItmco->places(), u' '));
        } else {
            backToSaved();
        }
        m_notAdding = true;
    } else if (!m_notEditing) {
        if (open)
            backToSaved();
        m_notEditing = true;
    }
    m_mskcPluno->setChanged(false);
    m_txtcItmn[0]->setChanged(false);
    m_txtcItmn[1]->setChanged(false);
    m_mskcItmco->setChanged(false);
    showState();
    focusPlu();
    enableInputs(false);
}

void ItemForm::remove()
{
    if (!confirmDelete())
        return;
    runSteps(
        {
            [&] { records().remove(); },
            [&] { records().moveNext(); },
            [&] {
                store::Recordset &rs = records();
                if (!anyRecord()) {
                    m_buttons.enableRecordButtons(false);
                    return;
                }
                if (rs.bof())
                    rs.moveFirst();
                if (rs.eof())
                    rs.moveLast();
            },
            [&] { m_dtaItem->reposition(); },
        },
        kDeleteErrors);
}

// --- the PLU look-up ----------------------------------------------------------------

bool ItemForm::pluKeyDown(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    m_lastPluText = m_mskcPluno->boxText();
    const double value = store::val(m_lastPluText);
    if (value > 0 && state() == State::Browse) {
        store::Recordset &rs = records();
        if (!rs.findFirstByNumber(item::Pluno, value)) {
            startAdding(); // with the number just typed
        } else {
            m_dtaItem->reposition();
            const QString question = u' ' + QString::number(value, 'f', 0)
                + u"번의 자료가 있습니다. \r\n수정하시겠습니까? "_s;
            if (forms::messageBox(question, forms::scaleTitle(u"Item_pluno1"), forms::Buttons::OkCancel)
                == forms::Answer::Ok) {
                startEditing();
                return true; // the focus is where editing put it
            }
        }
    }
    if (value == 0) {
        forms::messageBox(u"호출번호를 입력하십시오."_s, forms::scaleTitle());
        focusPlu();
        return true;
    }
    if (!enter)
        return false; // the Tab itself moves the focus, once
    forms::focusNextControl(m_mskcPluno);
    return true;
}

// --- window ---------------------------------------------------------------------------

void ItemForm::mouseMoveEvent(QMouseEvent *event)
{
    // Only the window's own surface: a move over a control is that control's.
    if (!childAt(event->position().toPoint()))
        forms::showStatus(QString(), false);
    forms::ModalEditor::mouseMoveEvent(event);
}

} // namespace editors
