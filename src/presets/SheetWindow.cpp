#include "presets/SheetWindow.h"

#include "forms/Activation.h"
#include "forms/DataControl.h"
#include "forms/DataGrid.h"
#include "forms/Desktop.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "platform/Cp949.h"
#include "presets/KeySheet.h"
#include "presets/KeysWindow.h"
#include "store/Database.h"
#include "store/NumberText.h"
#include "store/Recordset.h"
#include "store/fields/Item.h"
#include "store/fields/Preset.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;
using forms::place;
using forms::twips;

namespace presets {

namespace item = store::item;
namespace preset = store::preset;

namespace {

const QList<store::Column> kGridColumns{
    {item::Pluno, u"호출 번호"_s},  {item::Itmn1, u"상품명 1단"_s},     {item::Itmn2, u"상품명 2단"_s},
    {item::Itmn3, u"상품명 3단"_s}, {item::Itmn4, u"상품명 4단"_s},     {item::Jupri, u"정금액"_s},
    {item::Jugkg, u"정중량"_s},     {item::Junsu, u"정액갯수"_s},       {item::Junfg, u"정액플래그"_s},
    {item::Itmco, u"상품코드"_s},   {item::Yuhfl, u"유효기간플래그"_s}, {item::Yuhsu, u"유효기간일수"_s},
    {item::Kang2, u"광고문2"_s},
};

constexpr std::array<int, 8> kCellLefts{60, 825, 1575, 2340, 3105, 3855, 4620, 5385};
constexpr std::array<int, 5> kCellTops{2400, 3225, 4065, 4890, 5730};
constexpr int kCellWidth = 765, kCellHeight = 825;

// Key numbers as the sheet stores them: right-aligned with blanks in the key field's width.
QString keyNumberText(int n)
{
    return store::rightInField(QString::number(n), preset::Preno.size, store::Cut::Never);
}

// A stored text, or one blank for an empty one.
QString storedOrBlank(const QString &text)
{
    return platform::AnsiLen(text) == 0 ? u" "_s : text;
}

} // namespace

frmSheet::frmSheet(QWidget *parent) : MdiEditor(Counted::Yes, parent)
{
    setObjectName(u"frmSheet"_s);
    setWindowTitle(u"프리세트 키 입력"_s);
    setFixedSize(twips(8790), twips(6600));

    buildControls();
    buildCells();

    // Load: the flag, both queries, empty displays, show mode.
    setChanged(false);
    dtaItem->setRecordSource(store::selections::item());
    dtaSheet->setRecordSource(store::selections::preset());
    lblcPluno->clear();
    lblcItmn1->clear();
    optSeek->setChecked(true);
    forms::guarded([this] {
        dtaItem->refresh();
        dtaSheet->refresh();
    });

    forms::onActivated(this, [this] { forms::guarded([this] { Display_Text(); }); });
}

frmSheet::~frmSheet() = default;

void frmSheet::buildControls()
{
    const QFont bold = forms::formFont(u"굴림"_s, 12, true);

    dtaItem = new forms::DataControl(this);
    dtaItem->setObjectName(u"dtaItem"_s);
    dtaItem->setCaption(u"아이템"_s);
    dtaItem->hide(); // outside the visible client area
    dtaSheet = new forms::DataControl(this);
    dtaSheet->setObjectName(u"dtaSheet"_s);
    dtaSheet->setCaption(u"프리세트"_s);
    dtaSheet->hide();

    dbgItem = new forms::DataGrid(kGridColumns, this);
    dbgItem->setObjectName(u"dbgItem"_s);
    place(dbgItem, 60, 30, 8655, 2325);
    dbgItem->setDataControl(dtaItem);

    chkItem = new QCheckBox(u"품명 순"_s, this);
    chkItem->setObjectName(u"chkItem"_s);
    chkItem->setFont(bold);
    place(chkItem, 6330, 2430, 2385, 285);

    auto option = [&](const QString &name, const QString &text, int top) {
        auto *o = new QRadioButton(text, this);
        o->setObjectName(name);
        o->setFont(bold);
        place(o, 6330, top, 2385, 345);
        return o;
    };
    optSeek = option(u"optSeek"_s, u"프리세트 조회"_s, 2730);
    optCopy = option(u"optCopy"_s, u"프리세트 복사"_s, 3060);
    optDel = option(u"optDel"_s, u"프리세트 삭제"_s, 3390);
    m_modes = new QButtonGroup(this);
    m_modes->addButton(optSeek);
    m_modes->addButton(optCopy);
    m_modes->addButton(optDel);

    auto label = [&](const QString &name, const QString &text, int left, int top, int width, int height) {
        auto *l = new QLabel(text, this);
        l->setObjectName(name);
        l->setFont(bold);
        place(l, left, top, width, height);
        return l;
    };
    Label1 = label(u"Label1"_s, u"호출 번호 : "_s, 6330, 3810, 1305, 255);
    lblcPluno = label(u"lblcPluno"_s, QString(), 7710, 3780, 1005, 315);
    lblcPluno->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblcPluno->setAlignment(Qt::AlignCenter);
    Label2 = label(u"Label2"_s, u"상품명 1단 : "_s, 6360, 4110, 1575, 285);
    lblcItmn1 = label(u"lblcItmn1"_s, QString(), 6330, 4410, 2385, 855);
    lblcItmn1->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblcItmn1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblcItmn1->setWordWrap(true);

    auto button = [&](const QString &name, const QString &text, int left, int top, int width) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFont(bold);
        b->setAutoDefault(false);
        place(b, left, top, width, 405);
        return b;
    };
    Command1 = button(u"Command1"_s, u"전체삭제"_s, 6330, 5730, 1245);
    cmdPrint = button(u"cmdPrint"_s, u"인쇄(&P)"_s, 7650, 5730, 1065);
    cmdSave = button(u"cmdSave"_s, u"저장(&S)"_s, 6330, 6150, 1245);
    cmdCancel = button(u"cmdCancel"_s, u"취소(&C)"_s, 7650, 6150, 1065);

    auto handle = [this](auto member) { return [this, member] { forms::guarded([&] { (this->*member)(); }); }; };
    connect(chkItem, &QCheckBox::clicked, this, handle(&frmSheet::sortClicked));
    connect(optCopy, &QRadioButton::clicked, this, handle(&frmSheet::copyModeClicked));
    connect(optDel, &QRadioButton::clicked, this, handle(&frmSheet::deleteModeClicked));
    connect(dbgItem, &QAbstractItemView::pressed, this, handle(&frmSheet::gridClicked));
    connect(dtaItem, &forms::DataControl::repositioned, this, [this] {
        if (mode() == Mode::Copy)
            forms::guarded([this] { showCurrentItem(); });
    });
    connect(Command1, &QPushButton::clicked, this, handle(&frmSheet::clearAllClicked));
    connect(cmdSave, &QPushButton::clicked, this, handle(&frmSheet::saveClicked));
    connect(cmdCancel, &QPushButton::clicked, this, handle(&frmSheet::cancelClicked));
    connect(cmdPrint, &QPushButton::clicked, this, handle(&frmSheet::printClicked));
}

void frmSheet::buildCells()
{
    const QFont cellFont = forms::formFont(u"돋움"_s, 9);
    for (int i = 0; i < PresetKeyCount; ++i) {
        auto *cell = new QPlainTextEdit(this);
        cell->setObjectName(u"txtSheet%1"_s.arg(i));
        cell->setFont(cellFont);
        cell->setTabChangesFocus(true);
        cell->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cell->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        cell->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        cell->document()->setDocumentMargin(1);
        place(cell, kCellLefts[size_t(keyColumn(i + 1))], kCellTops[size_t(keyRow(i + 1))], kCellWidth, kCellHeight);
        auto *guard = new forms::LengthGuard(cell);
        guard->setLimit(LabelTextBytes, forms::LimitUnit::Cp949Bytes);
        guard->setLineBreakLength(2);
        // Installed after the guard, so it sees every key before the guard takes it.
        cell->installEventFilter(this);
        cell->viewport()->installEventFilter(this);
        // Text changed by the operator in any other way (the context menu's paste) is a change too.
        connect(cell, &QPlainTextEdit::textChanged, this, [this] {
            if (!m_settingCells)
                setChanged(true);
        });
        txtSheet[size_t(i)] = cell;
    }
}

bool frmSheet::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < PresetKeyCount; ++i) {
        QPlainTextEdit *cell = txtSheet[size_t(i)];
        if (watched == cell) {
            if (event->type() == QEvent::KeyPress) {
                const int key = static_cast<QKeyEvent *>(event)->key();
                if (key != Qt::Key_Tab && key != Qt::Key_Backtab)
                    setChanged(true);
            } else if (event->type() == QEvent::InputMethod) {
                if (!static_cast<QInputMethodEvent *>(event)->commitString().isEmpty())
                    setChanged(true);
            }
            break;
        }
        if (watched == cell->viewport()) {
            if (event->type() == QEvent::MouseButtonRelease) {
                auto *me = static_cast<QMouseEvent *>(event);
                if (me->button() == Qt::LeftButton && cell->viewport()->rect().contains(me->position().toPoint()))
                    forms::guarded([this, i] { cellClicked(i); });
            }
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

frmSheet::Mode frmSheet::mode() const
{
    if (optCopy->isChecked())
        return Mode::Copy;
    if (optDel->isChecked())
        return Mode::Delete;
    return Mode::Seek;
}

QString frmSheet::cellText(int i) const
{
    QString text = txtSheet[size_t(i)]->toPlainText();
    text.replace(u"\n"_s, u"\r\n"_s);
    return text;
}

void frmSheet::setCell(int i, const QString &stored)
{
    QString text = stored;
    text.replace(u"\r\n"_s, u"\n"_s);
    m_settingCells = true;
    txtSheet[size_t(i)]->setPlainText(text); // shown whole, never cut
    m_settingCells = false;
}

void frmSheet::Display_Text()
{
    store::Recordset *rs = dtaSheet->recordset();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0)
        return; // the cells keep what they hold
    for (int n = 1; n <= PresetKeyCount; ++n) {
        const size_t i = size_t(n - 1);
        rs->moveFirst();
        if (rs->findFirstByNumber(preset::Preno, n)) {
            setCell(int(i), rs->textOrEmpty(preset::Preit));
            txtPluno[i] = rs->textOrEmpty(preset::Predt);
        } else {
            setCell(int(i), QString());
            txtPluno[i].clear();
        }
    }
}

void frmSheet::showCurrentItem()
{
    store::Recordset *rs = dtaItem->recordset();
    if (!rs || !rs->isOpen() || rs->recordCount() == 0 || rs->eof() || rs->bof()) {
        lblcPluno->clear();
        lblcItmn1->clear();
        return;
    }
    lblcPluno->setText(rs->textOrEmpty(item::Pluno));
    lblcItmn1->setText(rs->textOrEmpty(item::Itmn1));
}

void frmSheet::copyModeClicked()
{
    if (optCopy->isChecked())
        showCurrentItem();
}

void frmSheet::deleteModeClicked()
{
    if (optDel->isChecked()) {
        lblcPluno->clear();
        lblcItmn1->clear();
    }
}

void frmSheet::gridClicked()
{
    if (!optCopy->isChecked()) {
        optCopy->setChecked(true);
        copyModeClicked();
    }
}

void frmSheet::sortClicked()
{
    dtaItem->setRecordSource(chkItem->isChecked() ? store::selections::itemByName() : store::selections::item());
    dtaItem->refresh();
}

void frmSheet::cellClicked(int i)
{
    const size_t c = size_t(i);
    switch (mode()) {
    case Mode::Copy:
        setCell(i, lblcItmn1->text());
        txtPluno[c] = lblcPluno->text();
        setChanged(true);
        break;
    case Mode::Delete:
        setCell(i, QString());
        txtPluno[c].clear();
        lblcItmn1->setText(cellText(i));
        lblcPluno->setText(txtPluno[c]);
        setChanged(true);
        break;
    case Mode::Seek:
        lblcItmn1->setText(cellText(i));
        lblcPluno->setText(txtPluno[c]);
        break;
    }
}

void frmSheet::clearAllClicked()
{
    for (int i = 0; i < PresetKeyCount; ++i) {
        setCell(i, QString());
        txtPluno[size_t(i)].clear();
    }
    setChanged(true);
}

void frmSheet::SavePresetSheet()
{
    store::Recordset *rs = dtaSheet->recordset();
    if (!rs || !rs->isOpen())
        platform::raise(store::dberr::ObjectClosed);
    for (int n = 1; n <= PresetKeyCount; ++n) {
        const size_t i = size_t(n - 1);
        if (rs->recordCount() > 0) {
            rs->moveFirst();
            if (rs->findFirstByNumber(preset::Preno, n))
                rs->edit();
            else
                rs->addNew();
        } else {
            rs->addNew();
        }
        // The failed key is not left pending for the next save; the ones before it stay written.
        store::EditScope edit(*rs);
        rs->setValue(preset::Preno, keyNumberText(n));
        rs->setValue(preset::Pretp, u" 1"_s);
        rs->setValue(preset::Predt, storedOrBlank(txtPluno[i]));
        rs->setValue(preset::Preit, storedOrBlank(cellText(int(i))));
        edit.commit();
    }
}

bool frmSheet::saveWithMessage()
{
    try {
        SavePresetSheet();
    } catch (const platform::RuntimeError &e) {
        forms::messageBox(platform::errorText(e), forms::scaleTitle());
        return false;
    }
    forms::messageBox(u"프리세트 키를 저장하였습니다."_s);
    setChanged(false);
    return true;
}

bool frmSheet::askSave()
{
    return forms::messageBox(u"자료가 변경되었습니다.\r\n저장할까요?"_s, QString(), forms::Buttons::YesNo)
           == forms::Answer::Yes;
}

void frmSheet::saveClicked()
{
    saveWithMessage();
}

void frmSheet::cancelClicked()
{
    if (changed() && askSave() && !saveWithMessage())
        return; // the failed save keeps the window open with its changes
    forms::closeWithFrame(this);
}

void frmSheet::printClicked()
{
    if (changed()) {
        if (!askSave()) {
            forms::messageBox(u"저장이 취소되었기에 인쇄도 하지 않습니다."_s);
            return;
        }
        try {
            SavePresetSheet();
        } catch (const platform::RuntimeError &e) {
            forms::messageBox(platform::errorText(e), forms::scaleTitle());
            return;
        }
        setChanged(false);
        dtaSheet->refresh();
    }
    auto *keys = new frmKeys;
    forms::mainWindow().addMdiChild(keys, forms::FrameKind::Fixed);
    // Wider than most frames: it stands at the top left, where the preset keys begin.
    if (QMdiSubWindow *sub = forms::mdiFrameOf(keys))
        sub->move(0, 0);
}

void frmSheet::unload()
{
    forms::ShowStatus(QString(), false);
    dtaItem->close();
    dtaSheet->close();
}

} // namespace presets
