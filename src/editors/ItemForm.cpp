#include "editors/ItemForm.h"

#include "editors/DataControl.h"
#include "editors/DataGrid.h"
#include "editors/InputRules.h"
#include "editors/ListPrint.h"
#include "platform/Desktop.h"
#include "platform/Focus.h"
#include "platform/Guard.h"
#include "platform/Inputs.h"
#include "platform/MessageBox.h"
#include "platform/WindowCount.h"
#include "store/DataFile.h"
#include "store/TextHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using platform::twips;

namespace editors {

namespace {

void place(QWidget *w, int left, int top, int width, int height)
{
    w->setGeometry(twips(left), twips(top), twips(width), twips(height));
}

// A caption panel: a framed label that takes no focus.
QLabel *captionPanel(QWidget *parent, const QString &name, const QString &text, int left, int top,
                     int width = 1095, int height = 330)
{
    auto *p = new QLabel(text, parent);
    p->setObjectName(name);
    p->setFrameStyle(QFrame::Panel | QFrame::Raised);
    p->setLineWidth(2);
    p->setAlignment(Qt::AlignCenter);
    place(p, left, top, width, height);
    return p;
}

QComboBox *list(QWidget *parent, const QString &name, const QStringList &entries)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(entries);
    c->setEditable(false);
    return c;
}

const QList<store::Column> kGridColumns{
    {u"cPluno"_s, u"호출 번호"_s},     {u"cItmn1"_s, u"상품명 1단"_s}, {u"cItmn2"_s, u"상품명 2단"_s},
    {u"cItmn3"_s, u"상품명 3단"_s},    {u"cItmn4"_s, u"상품명 4단"_s}, {u"cItmco"_s, u"상품코드"_s},
    {u"cJunfg"_s, u"판매모드"_s},      {u"cJugkg"_s, u"정중량"_s},     {u"cTarew"_s, u"용기중량"_s},
    {u"cJunsu"_s, u"정액갯수"_s},      {u"cYuhfl"_s, u"유효기간플래그"_s}, {u"cYuhsu"_s, u"유효기간일수"_s},
    {u"cKang2"_s, u"광고문2"_s},
};

const QString kCaption = u"아이템    Record: "_s;

} // namespace

ItemForm::ItemForm(QWidget *parent) : platform::ModalEditor(parent)
{
    setObjectName(u"frmInItem"_s);
    setWindowTitle(u"단품 등록"_s);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFont(platform::formFont(u"굴림"_s, 12));
    // The client area holds the controls' extent: 11040 twips wide with the border, down to
    // the data control's bottom edge.
    setFixedSize(twips(10980), twips(6405));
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
    LastPluText = QString(mskcPluno->places(), u' ');
    platform::guarded([this] { dtaItem->refresh(); });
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
    dbgItem = new DataGrid(kGridColumns, this);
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

    const QFont bold = platform::formFont(u"굴림"_s, 12, true);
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
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(bold);
        b->setAutoDefault(false); // Enter clicks a focused button only (the editor's base)
        place(b, left, 2850, 1080, 330);
        return b;
    };
    cmdNew = button(u"cmdNew"_s, u"신규(&N)"_s, 5430);
    cmdEdit = button(u"cmdEdit"_s, u"수정(&U)"_s, 6510);
    cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7590);
    cmdDelete = button(u"cmdDelete"_s, u"삭제(&D)"_s, 8670);
    cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 9870);
    for (QPushButton *b : {cmdNew, cmdEdit, cmdCancel, cmdDelete, cmdPrint}) {
        b->setMouseTracking(true);
        b->installEventFilter(this);
    }

    dtaItem = new DataControl(this);
    dtaItem->setObjectName(u"dtaItem"_s);
    dtaItem->setCaption(u"아이템"_s);
    place(dtaItem, 60, 6060, 10905, 315);
    dbgItem->setDataControl(dtaItem);

    connect(dtaItem, &DataControl::repositioned, this, &ItemForm::showRecord);
    connect(dtaItem, &DataControl::aboutToMove, this, &ItemForm::clearMoveMarks);
    connect(chkItem, &QCheckBox::clicked, this, [this] { platform::guarded([this] { sortOrderClicked(); }); });
    connect(cmdPrint, &QPushButton::clicked, this,
            [this] { platform::guarded([this] { printButtonClicked(itemList(), *dtaItem, *dbgItem); }); });
}

void ItemForm::buildInputs()
{
    captionPanel(this, u"SSPanel4"_s, u"호출 번호"_s, 105, 3030, 1425, 390);
    mskcPluno = new platform::MaskedBox(6, platform::MaskClass::Digits, this);
    mskcPluno->setObjectName(u"mskcPluno"_s);
    mskcPluno->setFont(platform::formFont(u"굴림"_s, 14.25, true));
    place(mskcPluno, 1620, 3030, 1335, 390);
    mskcPluno->setEnabled(false); // enabled by the activation

    const std::array<const char16_t *, 4> panels{u"SSPanel1", u"SSPanel5", u"SSPanel6", u"SSPanel2"};
    const std::array<int, 4> tops{3510, 3855, 4215, 4560};
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        captionPanel(this, QString::fromUtf16(panels[size_t(i)]), u"품명 "_s + n + u"단"_s, 90, tops[size_t(i)]);
        cbocJunb[size_t(i)] = list(this, u"cbocJunb"_s + n, sizeEntries());
        place(cbocJunb[size_t(i)], 1200, tops[size_t(i)], 1335, 360);
        auto *line = new platform::LineBox(this);
        line->setObjectName(u"txtcItmn"_s + n);
        line->setLimit(52);
        place(line, 2580, tops[size_t(i)], 8355, 360);
        txtcItmn[size_t(i)] = line;
        dtaItem->bind(line, u"cItmn"_s + n);
    }

    auto masked = [this](const QString &name, int places, int left, int top, int width) {
        auto *m = new platform::MaskedBox(places, platform::MaskClass::Digits, this);
        m->setObjectName(name);
        place(m, left, top, width, 330);
        return m;
    };
    captionPanel(this, u"SSPanel7"_s, u"상품코드"_s, 90, 4950);
    mskcItmco = masked(u"mskcItmco"_s, 8, 1200, 4950, 1455);
    captionPanel(this, u"SSPanel3"_s, u"판매모드"_s, 3000, 4950);
    cbocJunfg = list(this, u"cbocJunfg"_s, {u"계량모드"_s, u"정액모드"_s});
    place(cbocJunfg, 4110, 4950, 1335, 360);

    SSPanel9 = captionPanel(this, u"SSPanel9"_s, u"단      가"_s, 90, 5310);
    mskcJupri = masked(u"mskcJupri"_s, 5, 1200, 5310, 1185);
    captionPanel(this, u"SSPanel20"_s, u"정  중  량"_s, 3000, 5310);
    mskcJugkg = masked(u"mskcJugkg"_s, 5, 4110, 5310, 1035);
    captionPanel(this, u"SSPanel8"_s, u"용기중량"_s, 6840, 5310);
    mskcTarew = masked(u"mskcTarew"_s, 4, 7950, 5310, 855);

    captionPanel(this, u"SSPanel18"_s, u"정액갯수"_s, 90, 5670);
    mskcJunsu = masked(u"mskcJunsu"_s, 2, 1200, 5670, 525);
    captionPanel(this, u"SSPanel25"_s, u"유효기간"_s, 3000, 5670);
    cbocYuhfl = list(this, u"cbocYuhfl"_s,
                     {u"0 : 참   조"_s, u"1 : 금   지"_s, u"2 : 가공만"_s, u"3 : 유효만"_s, u"4 : 양   쪽"_s});
    place(cbocYuhfl, 4110, 5670, 1545, 360);
    mskcYuhsu = masked(u"mskcYuhsu"_s, 3, 5700, 5670, 645);
    captionPanel(this, u"SSPanel29"_s, u"광고문 2"_s, 6840, 5670);
    mskcKang2 = masked(u"mskcKang2"_s, 2, 7950, 5670, 525);
}

void ItemForm::wireInputs()
{
    auto guard = [this](auto f) { return [this, f] { platform::guarded([this, f] { f(this); }); }; };

    // The PLU box: Enter and Tab go to the look-up; left, it is right-aligned.
    platform::onKeyDown(mskcPluno, [this](int key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Tab)
            return false;
        if (pluLookUp && pluLookUp(key))
            return true;
        return key != Qt::Key_Tab; // Enter does nothing else; Tab moves on
    });
    for (platform::MaskedBox *box : {mskcPluno, mskcItmco, mskcJunsu, mskcYuhsu})
        platform::onLeft(box, [box] { RightAlignBox(*box); });
    platform::onLeft(mskcKang2, [this] {
        RightAlignBox(*mskcKang2);
        // The look-up may open a box: never inside the focus-out.
        platform::queueCheck(this, [this] { platform::guarded([this] { checkMessageNumber(); }); });
    });
    platform::onEntered(mskcJupri, guard([](ItemForm *f) { f->ApplySaleMode(); }));
    platform::onLeft(cbocJunfg, guard([](ItemForm *f) { f->ApplySaleMode(); }));

    for (size_t i = 0; i < 4; ++i) {
        QComboBox *size = cbocJunb[i];
        platform::LineBox *line = txtcItmn[i];
        platform::onLeft(size, [size, line] { ApplyLineWidth(*size, *line); });
        platform::onEntered(line, [size, line] { ApplyLineWidth(*size, *line); });
    }

    QList<QWidget *> moveOn{mskcItmco, cbocJunfg, mskcJupri, mskcJugkg, mskcTarew,
                            mskcJunsu, cbocYuhfl, mskcYuhsu, mskcKang2};
    for (size_t i = 0; i < 4; ++i)
        moveOn << cbocJunb[i] << txtcItmn[i];
    for (QWidget *w : moveOn)
        platform::enterMovesOn(w);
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
    mskcJupri->setPlaces(weighing ? 5 : 6);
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
        const char16_t *field;
        int nullIndex;
    };
    const std::array<ListField, 6> lists{{{cbocJunb[0], u"cJunb1", 0},
                                          {cbocJunb[1], u"cJunb2", 1},
                                          {cbocJunb[2], u"cJunb3", 1},
                                          {cbocJunb[3], u"cJunb4", 1},
                                          {cbocJunfg, u"cJunfg", 0},
                                          {cbocYuhfl, u"cYuhfl", 0}}};
    for (const ListField &l : lists) {
        step([&] {
            if (!any) {
                l.list->setCurrentIndex(-1);
            } else if (onRow) {
                const store::Value v = rs->value(QString::fromUtf16(l.field));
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
        const std::array<std::pair<platform::MaskedBox *, const char16_t *>, 8> numbers{{
            {mskcPluno, u"cPluno"},
            {mskcItmco, u"cItmco"},
            {mskcJupri, u"cJupri"},
            {mskcJugkg, u"cJugkg"},
            {mskcTarew, u"cTarew"},
            {mskcJunsu, u"cJunsu"},
            {mskcYuhsu, u"cYuhsu"},
            {mskcKang2, u"cKang2"},
        }};
        for (const auto &[box, field] : numbers)
            step([&] { box->setBoxText(numberForBox(rs->textOrEmpty(QString::fromUtf16(field)), box->places())); });
    }

    // 5. The record caption.
    dtaItem->setCaption(kCaption + QString::number(onRow ? rs->absolutePosition() + 1 : 0));
}

void ItemForm::clearMoveMarks()
{
    mskcPluno->setChanged(false);
    mskcItmco->setChanged(false);
    for (platform::LineBox *line : txtcItmn)
        line->setChanged(false);
}

// --- activation, sort order, closing ------------------------------------------------

bool ItemForm::removeNumberZero()
{
    store::Recordset *rs = dtaItem->recordset();
    if (!rs || !rs->isOpen() || !rs->findFirstByNumber(u"cPluno"_s, 0))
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
            platform::countWindowClosed();
            store::ShowStatus(QString(), false);
        }
    } countOut;
    KanggoRecordset.reset();
    removeNumberZero();
    dtaItem->close();
}

// --- the message-number check -------------------------------------------------------

void ItemForm::checkMessageNumber()
{
    const QString text = mskcKang2->boxText();
    if (store::Val(text) == 0)
        return; // 0 or blank needs no message
    KanggoRecordset.reset();
    if (!store::OpenDb)
        platform::raise(store::dberr::ObjectClosed);
    KanggoRecordset = store::Recordset::open(*store::OpenDb, store::selections::table(u"Kanggo"_s));
    if (KanggoRecordset->findFirstByNumber(u"cMesno"_s, store::Val(text)))
        return;
    platform::messageBox(u"해당 광고문이 입력되어 있지 않습니다.\r\n먼저 광고문을 등록하시고 사용하시길.."_s,
                         platform::scaleTitle());
    mskcKang2->setFocus(Qt::OtherFocusReason);
}

// --- window ---------------------------------------------------------------------------

void ItemForm::showEvent(QShowEvent *event)
{
    platform::ModalEditor::showEvent(event);
    if (!m_centred) {
        m_centred = true;
        if (QScreen *s = screen())
            move(s->availableGeometry().center() - frameGeometry().center() + pos());
    }
}

void ItemForm::mouseMoveEvent(QMouseEvent *event)
{
    // Only the window's own surface: a move over a control is that control's.
    if (!childAt(event->position().toPoint()))
        store::ShowStatus(QString(), false);
    platform::ModalEditor::mouseMoveEvent(event);
}

bool ItemForm::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && static_cast<QMouseEvent *>(event)->buttons() == Qt::NoButton) {
        if (watched == cmdEdit)
            store::ShowStatus(u"현재의 레코드를 수정한다."_s, false);
        else if (watched == cmdCancel)
            store::ShowStatus(u"현재의 작업을 취소한다."_s, false);
        else if (watched == cmdDelete)
            store::ShowStatus(u"현재의 레코드를 삭제한다."_s, false);
        else if (watched == cmdPrint)
            store::ShowStatus(u"목록을 프린터로 인쇄한다."_s, false);
        return true; // the window's own hint is not for a button
    }
    return platform::ModalEditor::eventFilter(watched, event);
}

} // namespace editors
