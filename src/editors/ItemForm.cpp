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
    notAdding = true;
    notEditing = true;
    dtaItem->setRecordSource(store::selections::item());
    cmdCancel->setEnabled(false);
    LastPluText = QString(item::Pluno.size, u' ');
    forms::guarded([this] { dtaItem->refresh(); });
}

ItemForm::~ItemForm() = default;

ItemForm::State ItemForm::state() const
{
    if (!notAdding)
        return State::Adding;
    if (!notEditing)
        return State::Editing;
    return State::Browse;
}

void ItemForm::buildControls()
{
    dbgItem = new forms::DataGrid(kGridColumns, this);
    dbgItem->setObjectName(u"dbgItem"_s);
    place(dbgItem, 90, 30, 10860, 2760);
    dbgItem->setEnabled(false);
    // Columns as wide as their headers (the name lines wider): sizing by contents would read
    // every row.
    const QFontMetrics fm(dbgItem->horizontalHeader()->font());
    for (int c = 0; c < int(kGridColumns.size()); ++c) {
        const bool nameLine = c >= 1 && c <= 4;
        dbgItem->setColumnWidth(c, nameLine ? twips(1500) : fm.horizontalAdvance(kGridColumns[c].header) + 16);
    }

    const QFont bold = forms::formFont(u"굴림"_s, 12, true);
    auto check = [&](const QString &name, const QString &text, int left, int width) {
        auto *c = new QCheckBox(text, this);
        c->setObjectName(name);
        c->setFont(bold);
        place(c, left, 2850, width, 285);
        return c;
    };
    chkCopy = check(u"chkCopy"_s, u"복사"_s, 3120, 900);
    chkItem = check(u"chkItem"_s, u"품명순"_s, 4050, 1275);

    auto button = [&](const QString &name, const QString &text, int left) {
        QPushButton *b = formButton(this, name, text, bold); // Enter clicks a focused one only
        place(b, left, 2850, 1080, 330);
        return b;
    };
    cmdNew = button(u"cmdNew"_s, u"신규(&N)"_s, 5430);
    cmdEdit = button(u"cmdEdit"_s, u"수정(&U)"_s, 6510);
    cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7590);
    cmdDelete = button(u"cmdDelete"_s, u"삭제(&D)"_s, 8670);
    cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 9870);
    // The hints over the buttons; 신규 has none, and the window's own empty hint is not for a button.
    cmdNew->setMouseTracking(true);
    statusHint(cmdEdit, u"현재의 레코드를 수정한다."_s);
    statusHint(cmdCancel, u"현재의 작업을 취소한다."_s);
    statusHint(cmdDelete, u"현재의 레코드를 삭제한다."_s);
    statusHint(cmdPrint, u"목록을 프린터로 인쇄한다."_s);

    dtaItem = new forms::DataControl(this);
    dtaItem->setObjectName(u"dtaItem"_s);
    dtaItem->setCaption(u"아이템"_s);
    place(dtaItem, 60, 6060, 10905, 315);
    dbgItem->setDataControl(dtaItem);
    m_buttons = {cmdNew, cmdEdit, cmdCancel, cmdDelete, cmdPrint, dtaItem, dbgItem};
    auto clicked = [this](QPushButton *b, void (ItemForm::*f)()) {
        connect(b, &QPushButton::clicked, this, [this, f] { forms::guarded([this, f] { (this->*f)(); }); });
    };
    clicked(cmdNew, &ItemForm::newClicked);
    clicked(cmdEdit, &ItemForm::editClicked);
    clicked(cmdCancel, &ItemForm::cancel);
    clicked(cmdDelete, &ItemForm::remove);

    connect(dtaItem, &forms::DataControl::repositioned, this, &ItemForm::showRecord);
    connect(dtaItem, &forms::DataControl::aboutToMove, this, &ItemForm::clearMoveMarks);
    connect(chkItem, &QCheckBox::clicked, this, [this] { forms::guarded([this] { sortOrderClicked(); }); });
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { forms::guarded([this] { printButtonClicked(itemList(), *dtaItem, *dbgItem); }); });
}

void ItemForm::buildInputs()
{
    captionPanel(this, u"SSPanel4"_s, u"호출 번호"_s, 105, 3030, 1425, 390);
    mskcPluno = new forms::MaskedBox(item::Pluno.size, forms::MaskClass::Digits, this);
    mskcPluno->setObjectName(u"mskcPluno"_s);
    mskcPluno->setFont(forms::formFont(u"굴림"_s, 14.25, true));
    place(mskcPluno, 1620, 3030, 1335, 390);
    mskcPluno->setEnabled(false); // enabled by the activation

    const std::array<const char16_t *, 4> panels{u"SSPanel1", u"SSPanel5", u"SSPanel6", u"SSPanel2"};
    const std::array<int, 4> tops{3510, 3855, 4215, 4560};
    const std::array<store::Field, 4> nameFields{item::Itmn1, item::Itmn2, item::Itmn3, item::Itmn4};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        captionPanel(this, QString::fromUtf16(panels[size_t(i)]), u"품명 "_s + n + u"단"_s, 90, tops[size_t(i)], 1095, 330);
        cbocJunb[size_t(i)] = dropDownList(this, u"cbocJunb"_s + n, sizeEntries());
        place(cbocJunb[size_t(i)], 1200, tops[size_t(i)], 1335, 360);
        auto *line = new forms::LineBox(this);
        line->setObjectName(u"txtcItmn"_s + n);
        line->setLimit(52);
        place(line, 2580, tops[size_t(i)], 8355, 360);
        txtcItmn[size_t(i)] = line;
        dtaItem->bind(line, nameFields[size_t(i)]);
    }

    auto masked = [this](const QString &name, int places, int left, int top, int width) {
        auto *m = new forms::MaskedBox(places, forms::MaskClass::Digits, this);
        m->setObjectName(name);
        place(m, left, top, width, 330);
        return m;
    };
    captionPanel(this, u"SSPanel7"_s, u"상품코드"_s, 90, 4950, 1095, 330);
    mskcItmco = masked(u"mskcItmco"_s, item::Itmco.size, 1200, 4950, 1455);
    captionPanel(this, u"SSPanel3"_s, u"판매모드"_s, 3000, 4950, 1095, 330);
    cbocJunfg = dropDownList(this, u"cbocJunfg"_s, {u"계량모드"_s, u"정액모드"_s});
    place(cbocJunfg, 4110, 4950, 1335, 360);

    SSPanel9 = captionPanel(this, u"SSPanel9"_s, u"단      가"_s, 90, 5310, 1095, 330);
    mskcJupri = masked(u"mskcJupri"_s, kWeighingPricePlaces, 1200, 5310, 1185);
    captionPanel(this, u"SSPanel20"_s, u"정  중  량"_s, 3000, 5310, 1095, 330);
    mskcJugkg = masked(u"mskcJugkg"_s, item::Jugkg.size, 4110, 5310, 1035);
    captionPanel(this, u"SSPanel8"_s, u"용기중량"_s, 6840, 5310, 1095, 330);
    mskcTarew = masked(u"mskcTarew"_s, item::Tarew.size, 7950, 5310, 855);

    captionPanel(this, u"SSPanel18"_s, u"정액갯수"_s, 90, 5670, 1095, 330);
    mskcJunsu = masked(u"mskcJunsu"_s, item::Junsu.size, 1200, 5670, 525);
    captionPanel(this, u"SSPanel25"_s, u"유효기간"_s, 3000, 5670, 1095, 330);
    cbocYuhfl = dropDownList(this, u"cbocYuhfl"_s,
                     {u"0 : 참   조"_s, u"1 : 금   지"_s, u"2 : 가공만"_s, u"3 : 유효만"_s, u"4 : 양   쪽"_s});
    place(cbocYuhfl, 4110, 5670, 1545, 360);
    mskcYuhsu = masked(u"mskcYuhsu"_s, item::Yuhsu.size, 5700, 5670, 645);
    captionPanel(this, u"SSPanel29"_s, u"광고문 2"_s, 6840, 5670, 1095, 330);
    mskcKang2 = masked(u"mskcKang2"_s, item::Kang2.size, 7950, 5670, 525);
}

void ItemForm::wireInputs()
{
    auto guard = [this](auto f) { return [this, f] { forms::guarded([this, f] { f(this); }); }; };

    // The PLU box: Enter and Tab (with or without Shift) go to the look-up; left, it is
    // right-aligned.
    forms::onKeyDown(mskcPluno, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
            return false;
        bool used = true;
        forms::guarded([&] { used = pluKeyDown(key); });
        return used;
    });
    connect(mskcJupri, &QLineEdit::textEdited, this, [this] { m_priceTyped = true; });
    for (forms::MaskedBox *box : {mskcPluno, mskcItmco, mskcJunsu, mskcYuhsu})
        forms::onLeft(box, [box] { RightAlignBox(*box); });
    forms::onLeft(mskcKang2, [this] {
        RightAlignBox(*mskcKang2);
        // The look-up may open a box: never inside the focus-out.
        forms::queueCheck(this, [this] { forms::guarded([this] { checkMessageNumber(); }); });
    });
    forms::onEntered(mskcJupri, guard([](ItemForm *f) { f->ApplySaleMode(); }));
    forms::onLeft(cbocJunfg, guard([](ItemForm *f) { f->ApplySaleMode(); }));

    for (size_t i = 0; i < 4; ++i) {
        QComboBox *size = cbocJunb[i];
        forms::LineBox *line = txtcItmn[i];
        forms::onLeft(size, [size, line] { ApplyLineWidth(*size, *line); });
        forms::onEntered(line, [size, line] { ApplyLineWidth(*size, *line); });
    }

    QList<QWidget *> moveOn{mskcItmco, cbocJunfg, mskcJupri, mskcJugkg, mskcTarew,
                            mskcJunsu, cbocYuhfl, mskcYuhsu, mskcKang2};
    for (size_t i = 0; i < 4; ++i)
        moveOn << cbocJunb[i] << txtcItmn[i];
    for (QWidget *w : moveOn)
        forms::enterMovesOn(w);
}

void ItemForm::setTabOrder()
{
    QList<QWidget *> order{cmdNew, cmdEdit, cmdCancel, cmdDelete, cmdPrint, mskcPluno};
    for (size_t i = 0; i < 4; ++i)
        order << cbocJunb[i] << txtcItmn[i];
    order << mskcItmco << cbocJunfg << mskcJupri << mskcJugkg << mskcJunsu << cbocYuhfl << mskcYuhsu
          << mskcKang2 << chkItem << chkCopy << dbgItem << mskcTarew;
    for (int i = 0; i + 1 < order.size(); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);
}

// --- the record display -------------------------------------------------------------

void ItemForm::ApplySaleMode()
{
    const bool weighing = cbocJunfg->currentIndex() == 0;
    SSPanel9->setText(weighing ? u"단      가"_s : u"정  금  액"_s);
    mskcJupri->setPlaces(weighing ? kWeighingPricePlaces : item::Jupri.size);
}

void ItemForm::showRecord()
{
    store::Recordset *rs = dtaItem->recordset();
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
    const std::array<ListField, 6> lists{{{cbocJunb[0], item::Junb1, 0},
                                          {cbocJunb[1], item::Junb2, 1},
                                          {cbocJunb[2], item::Junb3, 1},
                                          {cbocJunb[3], item::Junb4, 1},
                                          {cbocJunfg, item::Junfg, 0},
                                          {cbocYuhfl, item::Yuhfl, 0}}};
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
    ApplySaleMode();

    // 3. Line limits until a line box is entered.
    for (size_t i = 0; i < 4; ++i)
        txtcItmn[i]->setLimit(cbocJunb[i]->currentIndex() == kSizeHalfWidth ? 124 : 52);

    // 4. Number boxes: the stored value as a number, right-aligned in the box's places.
    if (onRow) {
        const std::array<std::pair<forms::MaskedBox *, store::Field>, 8> numbers{{
            {mskcPluno, item::Pluno},
            {mskcItmco, item::Itmco},
            {mskcJupri, item::Jupri},
            {mskcJugkg, item::Jugkg},
            {mskcTarew, item::Tarew},
            {mskcJunsu, item::Junsu},
            {mskcYuhsu, item::Yuhsu},
            {mskcKang2, item::Kang2},
        }};
        // The price box is given the whole stored price: in weighing mode it shows the last
        // five places, and the sixth comes back when the mode gives the box six again.
        for (const auto &[box, field] : numbers)
            step([&] {
                const int width = box == mskcJupri ? field.size : box->places();
                box->setBoxText(store::boxDigitsText(store::Val(rs->textOrEmpty(field)), width));
            });
    }

    // 5. The record caption.
    dtaItem->setCaption(kCaption + QString::number(onRow ? rs->absolutePosition() + 1 : 0));
}

void ItemForm::clearMoveMarks()
{
    mskcPluno->setChanged(false);
    mskcItmco->setChanged(false);
    for (forms::LineBox *line : txtcItmn)
        line->setChanged(false);
}

// --- activation, sort order, closing ------------------------------------------------

bool ItemForm::removeNumberZero()
{
    store::Recordset *rs = dtaItem->recordset();
    if (!rs || !rs->isOpen() || !rs->findFirstByNumber(item::Pluno, 0))
        return false;
    rs->remove();
    return true;
}

void ItemForm::activated()
{
    if (removeNumberZero())
        dtaItem->refresh();
    store::Recordset *rs = dtaItem->recordset();
    if (!rs || rs->recordCount() == 0) {
        cmdEdit->setEnabled(false);
        cmdDelete->setEnabled(false);
        cmdPrint->setEnabled(false);
    }
    if (notAdding && notEditing)
        mskcPluno->setEnabled(true);
}

void ItemForm::sortOrderClicked()
{
    dtaItem->setRecordSource(chkItem->isChecked() ? store::selections::itemByName() : store::selections::item());
    dtaItem->refresh();
}

void ItemForm::unload()
{
    // Whatever happens to the clean-up, the window is counted out and the status restored.
    struct CountOut {
        ~CountOut()
        {
            forms::countWindowClosed();
            forms::ShowStatus(QString(), false);
        }
    } countOut;
    // A pending add or edit is dropped: closing stores nothing and asks nothing.
    if (store::Recordset *rs = dtaItem->recordset(); rs && rs->isOpen() && rs->editing())
        rs->cancelUpdate();
    removeNumberZero();
    dtaItem->close();
}

// --- the message-number check -------------------------------------------------------

void ItemForm::checkMessageNumber()
{
    // The box was left for a cancel or a save that disabled it: its value is no longer one
    // the operator typed, and the focus could not come back to it.
    if (!mskcKang2->isEnabled())
        return;
    // A save clicked with the mouse has checked the number itself and put the focus back.
    if (mskcKang2->hasFocus())
        return;
    const double number = store::Val(mskcKang2->boxText());
    if (number == 0)
        return; // 0 or blank needs no message
    if (numberInUse(kanggo::Table, kanggo::Mesno, number))
        return;
    forms::messageBox(kNoMessage, forms::scaleTitle());
    mskcKang2->setFocus(Qt::OtherFocusReason);
}

// --- the states ---------------------------------------------------------------------

bool ItemForm::anyRecord() const
{
    const store::Recordset *rs = dtaItem->recordset();
    return rs && rs->isOpen() && rs->recordCount() > 0;
}

store::Recordset &ItemForm::records() const
{
    store::Recordset *rs = dtaItem->recordset();
    if (!rs || !rs->isOpen())
        platform::raise(store::dberr::ObjectClosed);
    return *rs;
}

void ItemForm::showState()
{
    const State s = state();
    m_buttons.show(s, anyRecord());
    mskcPluno->setEnabled(s != State::Editing);
    chkItem->setEnabled(s == State::Browse);
}

void ItemForm::EnableInputs(bool enabled)
{
    for (forms::LineBox *line : txtcItmn)
        line->setEnabled(enabled);
    for (QComboBox *size : cbocJunb)
        size->setEnabled(enabled);
    for (QWidget *w : std::initializer_list<QWidget *>{cbocJunfg, cbocYuhfl, mskcItmco, mskcJupri, mskcJugkg,
                                                       mskcTarew, mskcJunsu, mskcYuhsu, mskcKang2})
        w->setEnabled(enabled);
}

void ItemForm::focusPlu()
{
    mskcPluno->setFocus(Qt::OtherFocusReason);
}

void ItemForm::newClicked()
{
    if (notAdding)
        startAdding();
    else
        save();
}

void ItemForm::editClicked()
{
    if (notEditing)
        startEditing();
    else
        save();
}

void ItemForm::startAdding()
{
    const std::array<QComboBox *, 6> lists{cbocJunb[0], cbocJunb[1], cbocJunb[2], cbocJunb[3], cbocJunfg, cbocYuhfl};
    // The seven number boxes a copy carries over (all but the PLU box).
    const std::array<forms::MaskedBox *, 7> numbers{mskcItmco, mskcJugkg, mskcTarew, mskcJunsu,
                                                       mskcJupri, mskcKang2, mskcYuhsu};
    // A copy needs a record to copy: from an empty table the new record starts as without one.
    const bool copy = chkCopy->isChecked() && anyRecord();
    std::array<int, 6> copiedLists{};
    std::array<QString, 4> copiedLines;
    std::array<QString, 7> copiedNumbers;
    const int ended = runSteps(
        {
            [&] {
                if (anyRecord())
                    SavedBookmark = records().bookmark();
            },
            [&] {
                if (!copy)
                    return;
                for (size_t i = 0; i < lists.size(); ++i)
                    copiedLists[i] = lists[i]->currentIndex();
                for (size_t i = 0; i < 4; ++i)
                    copiedLines[i] = txtcItmn[i]->text();
                for (size_t i = 0; i < numbers.size(); ++i)
                    copiedNumbers[i] = numbers[i]->wholeText(); // a narrower price box shows less
            },
            [&] {
                for (forms::LineBox *line : txtcItmn)
                    line->setChanged(false);
                for (forms::MaskedBox *box : numbers)
                    box->setChanged(false);
                m_priceTyped = false;
            },
            [&] {
                records().addNew();
                for (forms::LineBox *line : txtcItmn)
                    line->setBoxText(QString()); // the bound lines show the new, empty record
            },
            [&] { mskcPluno->setBoxText(LastPluText); },
            [&] {
                if (copy) {
                    for (size_t i = 0; i < lists.size(); ++i)
                        lists[i]->setCurrentIndex(copiedLists[i]);
                    for (size_t i = 0; i < 4; ++i)
                        txtcItmn[i]->setBoxText(copiedLines[i]);
                    for (size_t i = 0; i < numbers.size(); ++i)
                        numbers[i]->setBoxText(copiedNumbers[i]);
                } else {
                    cbocJunb[0]->setCurrentIndex(kSizeLarge);
                    for (size_t i = 1; i < 4; ++i)
                        cbocJunb[i]->setCurrentIndex(kSizeFullWidth);
                    cbocJunfg->setCurrentIndex(0);
                    cbocYuhfl->setCurrentIndex(0);
                    for (forms::MaskedBox *box : numbers)
                        box->setBoxText(QString(box->places(), u' '));
                }
            },
            [&] {
                notAdding = false;
                showState();
                EnableInputs(true);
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
                SavedBookmark = rs.bookmark();
                m_editedNumber = store::Val(rs.textOrEmpty(item::Pluno));
            },
            [&] { records().edit(); },
            [&] {
                notEditing = false;
                showState();
            },
            // Editing never gives an item another number: the box shows the stored text, disabled.
            [&] { mskcPluno->setBoxText(records().textOrEmpty(item::Pluno)); },
            [&] {
                m_priceTyped = false;
                EnableInputs(true);
                cbocJunb[0]->setFocus(Qt::OtherFocusReason);
            },
        },
        kEditErrors);
}

bool ItemForm::save()
{
    const bool adding = !notAdding;
    const std::span<const ErrorBox> errors = adding ? std::span<const ErrorBox>(kNewErrors)
                                                    : std::span<const ErrorBox>(kEditErrors);
    try {
        if (adding)
            LastPluText = QString(item::Pluno.size, u' ');

        // The scale prints at most two and a half lines of name: a large line weighs two
        // halves, any other one. Lines 1 to 4 count when line 4 has text, 1 to 3 when line 3
        // has, else none.
        const int counted = !isBlankLine(txtcItmn[3]->text()) ? 4 : !isBlankLine(txtcItmn[2]->text()) ? 3 : 0;
        int halves = 0;
        for (int i = 0; i < counted; ++i)
            halves += cbocJunb[size_t(i)]->currentIndex() == kSizeLarge ? 2 : 1;
        if (halves > 5) {
            forms::messageBox(tooManyLines(halves), forms::scaleTitle());
            cbocJunb[1]->setFocus(Qt::OtherFocusReason);
            return false;
        }

        const double message = store::Val(mskcKang2->boxText());
        const bool missing = message > 0 && !numberInUse(kanggo::Table, kanggo::Mesno, message);
        const bool named = !isBlankLine(txtcItmn[0]->text());
        if (store::Val(mskcPluno->boxText()) <= 0 || missing || !named) {
            if (!named) {
                forms::messageBox(kNoNameLine, forms::scaleTitle());
                txtcItmn[0]->setFocus(Qt::OtherFocusReason);
            } else if (missing) {
                forms::messageBox(kNoMessage, forms::scaleTitle());
                mskcKang2->setFocus(Qt::OtherFocusReason);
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
        notAdding = true;
        dtaItem->moveLast(); // the record just added
    } else {
        notEditing = true;
        dtaItem->reposition(); // the record stays current, in its stored form
    }
    showState();
    focusPlu();
    EnableInputs(false);
    return true;
}

void ItemForm::storeRecord(bool adding)
{
    const double plu = store::Val(mskcPluno->boxText());
    // Received rows hold "000012" where the form writes "    12": the unique index cannot see
    // that they are one number. An edit that keeps its number is no clash.
    if ((adding || plu != m_editedNumber) && numberInUse(item::Table, item::Pluno, plu))
        platform::raise(err::DuplicateKey);

    store::Recordset &rs = records();
    auto number = [&](store::Field field, const forms::MaskedBox *box) {
        rs.setValue(field, store::boxDigitsText(store::Val(box->boxText()), field.size));
    };
    // A list without a selection is left unwritten: a new record keeps the field's default,
    // an edit the stored code.
    auto list = [&](store::Field field, const QComboBox *box) {
        if (box->currentIndex() >= 0)
            rs.setValue(field, QString::number(box->currentIndex()));
    };
    number(item::Pluno, mskcPluno);
    list(item::Junb1, cbocJunb[0]);
    list(item::Junb2, cbocJunb[1]);
    list(item::Junb3, cbocJunb[2]);
    list(item::Junb4, cbocJunb[3]);
    list(item::Junfg, cbocJunfg);
    list(item::Yuhfl, cbocYuhfl);
    number(item::Itmco, mskcItmco);
    // Unless the operator typed a price, an edit writes the stored one unchanged: a
    // weighing-mode box shows only the last five places of a six-digit price.
    if (adding || m_priceTyped)
        number(item::Jupri, mskcJupri);
    number(item::Jugkg, mskcJugkg);
    number(item::Tarew, mskcTarew);
    number(item::Junsu, mskcJunsu);
    number(item::Yuhsu, mskcYuhsu);
    number(item::Kang2, mskcKang2);
    dtaItem->storeBound(); // the four name lines
    rs.update();
}

void ItemForm::cancel()
{
    LastPluText = QString(item::Pluno.size, u' ');
    store::Recordset *rs = dtaItem->recordset();
    const bool open = rs && rs->isOpen();
    if (open && rs->editing())
        rs->cancelUpdate();
    auto backToSaved = [&] {
        try {
            rs->setBookmark(SavedBookmark);
        } catch (const platform::RuntimeError &) {
        }
        if (rs->bof())
            rs->moveFirst();
        dtaItem->reposition(); // the saved record with its stored values
    };
    if (!notAdding) {
        if (!anyRecord()) {
            mskcPluno->setBoxText(QString(item::Pluno.size, u' '));
            cbocJunb[0]->setCurrentIndex(-1);
            cbocJunb[1]->setCurrentIndex(-1);
            txtcItmn[0]->setBoxText(QString());
            txtcItmn[1]->setBoxText(QString());
            mskcItmco->setBoxText(QString(mskcItmco->places(), u' '));
        } else {
            backToSaved();
        }
        notAdding = true;
    } else if (!notEditing) {
        if (open)
            backToSaved();
        notEditing = true;
    }
    mskcPluno->setChanged(false);
    txtcItmn[0]->setChanged(false);
    txtcItmn[1]->setChanged(false);
    mskcItmco->setChanged(false);
    showState();
    focusPlu();
    EnableInputs(false);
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
            [&] { dtaItem->reposition(); },
        },
        kDeleteErrors);
}

// --- the PLU look-up ----------------------------------------------------------------

bool ItemForm::pluKeyDown(int key)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    LastPluText = mskcPluno->boxText();
    const double value = store::Val(LastPluText);
    if (value > 0 && state() == State::Browse) {
        store::Recordset &rs = records();
        if (!rs.findFirstByNumber(item::Pluno, value)) {
            startAdding(); // with the number just typed
        } else {
            dtaItem->reposition();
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
    forms::focusNextControl(mskcPluno);
    return true;
}

// --- window ---------------------------------------------------------------------------

void ItemForm::mouseMoveEvent(QMouseEvent *event)
{
    // Only the window's own surface: a move over a control is that control's.
    if (!childAt(event->position().toPoint()))
        forms::ShowStatus(QString(), false);
    forms::ModalEditor::mouseMoveEvent(event);
}

} // namespace editors
