/*
 * Edits label formats kept as numbered rows of one recordset. A row is loaded into the shared
 * WorkingFormat; the controls and the preview work on that record, and storeFormat() writes it
 * back. Choosing an element runs showElement(), which fills the list and, for an element that has
 * one, ends in listClicked(), where the code is stored and the layout is computed anew. As this
 * also sets ChangeFlag, code that loads a row clears the flag only after showing it. The
 * recordset's cursor is shared too, so methods that read, edit or delete a row must place it
 * first.
 */
#include "labelformat/FormatForm.h"

#include "forms/Desktop.h"
#include "forms/Focus.h"
#include "forms/FormLayout.h"
#include "forms/FormWindow.h"
#include "forms/Guard.h"
#include "forms/Inputs.h"
#include "forms/MainWindowSink.h"
#include "forms/MessageBox.h"
#include "forms/StatusLine.h"
#include "labelformat/CharTypes.h"
#include "labelformat/LabelWindow.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/FormatRecord.h"
#include "store/NumberText.h"
#include "store/TextHelpers.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace Qt::StringLiterals;
using forms::twips;
using store::WorkingFormat;
namespace format = store::format;

namespace labelformat {

namespace {

const QString kFmtno = format::Number;

// What the form shows of each element, in the order its routines test the options.
struct FormElement {
    const char16_t *option;
    const char16_t *caption; // of the option and of the property frame
};
// Indexed by the numeric value of Element, which is also the button's id in the group, so the
// order here has to stay that of the enum.
constexpr std::array<FormElement, ElementCount> kFormElements = {{
    {u"optBcode", u"바코드"}, {u"optPdate", u"가공일"}, {u"optYdate", u"유효일"}, {u"optDanka", u"단가"},
    {u"optTsu01", u"갯수"},   {u"optJunya", u"중량"},   {u"optKumya", u"금액"},   {u"optPluno", u"호출번호"},
    {u"optPummy", u"상품명"}, {u"optJuson", u"주소"},   {u"optJummy", u"점포명"},
}};

// Options the form holds for elements it does not let the operator choose: never shown.
constexpr std::array<std::pair<const char16_t *, const char16_t *>, 8> kHiddenOptions = {{
    {u"optTkumy", u"특매 금액"}, {u"optHajkm", u"할인전금액"}, {u"optYaeb1", u"예비1"}, {u"optYaeb2", u"예비2"},
    {u"optYaeb3", u"예비3"},     {u"optYaeb4", u"예비4"},     {u"optYaeb5", u"예비5"}, {u"optYaeb6", u"예비6"},
}};

enum class Panel { Rotation, Font, None };

// Decides what the shared list offers for an element: rotations for the barcode, character types
// for an element whose definition has a type field, and nothing where typeField is negative.
Panel panelOf(Element e)
{
    if (e == Element::Barcode)
        return Panel::Rotation;
    return elementDef(e).typeField >= 0 ? Panel::Font : Panel::None;
}

constexpr int kFormWidth = 7320, kFormHeight = 3390;

using forms::place;

// The form's caption panels are all 360 twips high.
QLabel *captionPanel(QWidget *parent, const QString &name, const QString &text, int left, int top, int width)
{
    return forms::captionPanel(parent, name, text, left, top, width, 360);
}

forms::MaskedBox *masked(QWidget *parent, const QString &name, int places, int left, int top, int width)
{
    auto *m = new forms::MaskedBox(places, forms::MaskClass::Digits, parent);
    m->setObjectName(name);
    place(m, left, top, width, 360);
    return m;
}

// The form's numbers drop their fraction and are never cut to the field.
QString rightAligned(double number, int width)
{
    return store::wholeNumberText(number, width, store::Rounding::TowardZero, store::Cut::Never);
}

const QString &rangeMessage()
{
    static const QString text =
        u"라벨 포맷 번호를 잘못 입력하십시오.\r\n라벨번호는 10에서 99까지만 사용가능합니다."_s;
    return text;
}

void info(const QString &text)
{
    forms::messageBox(text, forms::scaleTitle());
}

bool ask(const QString &text)
{
    return forms::messageBox(text, {}, forms::Buttons::YesNo, forms::Icon::Question) == forms::Answer::Yes;
}

} // namespace

FormatForm::FormatForm(std::function<void()> reopen, QWidget *parent)
    : MdiEditor(Counted::Yes, parent), m_reopen(std::move(reopen))
{
    setObjectName(u"frmFormat"_s);
    setWindowTitle(u"라벨 포맷"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(forms::formFont(u"굴림"_s, 12, true));
    setFixedSize(twips(kFormWidth), twips(kFormHeight));
    // The order matters: wireControls() connects the widgets made here, and opening() fills them
    // with format 10. The preview does not exist yet; showEvent() adds it.
    buildControls();
    wireControls();
    opening();
}

FormatForm::~FormatForm()
{
    // While this destructor runs, a virtual call still reaches FormatForm::unload() and the
    // members it uses still exist; neither holds in the base class's destructor.
    unloadOnce();
}

QSize FormatForm::sizeHint() const
{
    return {twips(kFormWidth), twips(kFormHeight)};
}

void FormatForm::buildControls()
{
    m_ssPanel1 = captionPanel(this, u"SSPanel1"_s, u"포맷 번호"_s, 90, 90, 1260);
    m_mskFmtno = masked(this, u"mskFmtno"_s, format::Number.size, 1380, 90, 540);
    m_ssPanel2 = captionPanel(this, u"SSPanel2"_s, u"라벨 폭"_s, 2070, 90, 1260);
    m_mskTotxp = masked(this, u"mskTotxp"_s, 4, 3360, 90, 780);
    m_ssPanel3 = captionPanel(this, u"SSPanel3"_s, u"라벨 길이"_s, 4290, 90, 1260);
    m_mskTotyp = masked(this, u"mskTotyp"_s, 4, 5580, 90, 780);

    // Three rows: four, four and three options.
    m_group = new QButtonGroup(this);
    for (int i = 0; i < ElementCount; ++i) {
        const FormElement &f = kFormElements[size_t(i)];
        auto *o = new QRadioButton(QString::fromUtf16(f.caption), this);
        o->setObjectName(QString::fromUtf16(f.option));
        // Column is the remainder and row the quotient of i by 4: i = 5 gives column 1, row 1, so
        // left 1830 and top 900.
        place(o, 150 + (i % 4) * 1680, 570 + (i / 4) * 330, 1560, 300);
        m_group->addButton(o, i);
        m_options[size_t(i)] = o;
    }
    for (const auto &[name, caption] : kHiddenOptions) {
        auto *o = new QRadioButton(QString::fromUtf16(caption), this);
        o->setObjectName(QString::fromUtf16(name));
        // These buttons are outside m_group; without this Qt would treat them, as siblings under
        // one parent, as an exclusive set of their own.
        o->setAutoExclusive(false);
        o->hide();
    }

    m_ssFrame1 = new QGroupBox(this);
    m_ssFrame1->setObjectName(u"SSFrame1"_s);
    place(m_ssFrame1, 90, 1620, 7140, 1140);
    m_ssPanel4 = captionPanel(m_ssFrame1, u"SSPanel4"_s, u"X 좌표"_s, 120, 330, 1260);
    m_mskItmxp = masked(m_ssFrame1, u"mskItmxp"_s, 4, 1410, 330, 780);
    m_ssPanel5 = captionPanel(m_ssFrame1, u"SSPanel5"_s, u"Y 좌표"_s, 2400, 330, 1260);
    m_mskItmyp = masked(m_ssFrame1, u"mskItmyp"_s, 4, 3690, 330, 780);
    // Positions change by dragging on the preview and by "No Print" only.
    m_mskItmxp->setReadOnly(true);
    m_mskItmyp->setReadOnly(true);
    m_ssPanel6 = captionPanel(m_ssFrame1, u"SSPanel6"_s, u"회전"_s, 120, 720, 1260);
    m_cboRtmoj = new QComboBox(m_ssFrame1);
    m_cboRtmoj->setObjectName(u"cboRtmoj"_s);
    m_cboRtmoj->setEditable(false); // a typed text naming no entry would have no code to store
    place(m_cboRtmoj, 1410, 720, 1980, 360);
    m_ssPanel7 = captionPanel(m_ssFrame1, u"SSPanel7"_s, u"높이"_s, 3540, 720, 900);
    m_mskItmht = masked(m_ssFrame1, u"mskItmht"_s, 4, 4470, 720, 780);

    // Pairs the address of each member pointer with the button's name and caption, so the loop
    // below can create the button and set the member. The order here is the order on the form.
    const std::array<std::pair<QPushButton **, std::pair<const char16_t *, const char16_t *>>, 7> buttons = {{
        {&m_cmdNoprint, {u"cmdNoprint", u"No Print"}}, {&m_cmdInit, {u"cmdInit", u"1번복사"}},
        {&m_cmdPre, {u"cmdPre", u"이전"}},             {&m_cmdNext, {u"cmdNext", u"다음"}},
        {&m_cmdDel, {u"cmdDel", u"삭제"}},             {&m_cmdSave, {u"cmdSave", u"저장"}},
        {&m_cmdExit, {u"cmdExit", u"종료"}},
    }};
    for (size_t i = 0; i < buttons.size(); ++i) {
        auto *b = new QPushButton(QString::fromUtf16(buttons[i].second.second), this);
        b->setObjectName(QString::fromUtf16(buttons[i].second.first));
        b->setAutoDefault(false);
        // The last button, i = 6, starts at 6210 and ends at 7210, just inside the form's width of
        // 7320; one more would not fit at this spacing.
        place(b, 90 + int(i) * 1020, 2880, 1000, 420);
        *buttons[i].first = b;
    }
}

void FormatForm::wireControls()
{
    // Takes the handler as a member pointer and runs it inside guarded(). The move buttons are
    // connected separately because moveClicked() needs an argument.
    auto on = [this](QPushButton *b, void (FormatForm::*handler)()) {
        connect(b, &QPushButton::clicked, this, [this, handler] { forms::guarded([&] { (this->*handler)(); }); });
    };
    on(m_cmdNoprint, &FormatForm::noPrintClicked);
    on(m_cmdInit, &FormatForm::copyDefaultClicked);
    on(m_cmdDel, &FormatForm::deleteClicked);
    on(m_cmdSave, &FormatForm::saveClicked);
    on(m_cmdExit, &FormatForm::exitClicked);
    // Enter on a focused button clicks it, as on the program's other forms.
    for (QPushButton *b : {m_cmdNoprint, m_cmdInit, m_cmdPre, m_cmdNext, m_cmdDel, m_cmdSave, m_cmdExit})
        forms::enterClicks(b);
    connect(m_cmdPre, &QPushButton::clicked, this, [this] { forms::guarded([this] { moveClicked(false); }); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { forms::guarded([this] { moveClicked(true); }); });

    // Only the operator's choices arrive here; where the program sets an option or the list,
    // it calls the handler itself.
    for (int i = 0; i < ElementCount; ++i) {
        const auto e = Element(i);
        connect(m_options[size_t(i)], &QRadioButton::clicked, this,
                [this, e] { forms::guarded([this, e] { optionClicked(e); }); });
    }
    // Qt emits activated also when the entry already shown is picked again, but not for
    // setCurrentIndex(), which is why showElement() calls listClicked() itself.
    connect(m_cboRtmoj, &QComboBox::activated, this, [this] { forms::guarded([this] { listClicked(); }); });
    forms::onLeft(m_cboRtmoj, [this] { forms::guarded([this] { listClicked(); }); });

    forms::onKeyDown(m_mskFmtno, [this](int key, Qt::KeyboardModifiers) {
        // If numberKey() throws, the assignment does not take place and used keeps its false.
        bool used = false;
        forms::guarded([&] { used = numberKey(key); });
        return used;
    });
    forms::onLeft(m_mskFmtno, [this] { forms::guarded([this] { numberLeft(); }); });
    for (forms::MaskedBox *box : {m_mskTotxp, m_mskTotyp}) {
        forms::enterMovesOn(box);
        forms::onLeft(box, [this, box] { forms::guarded([this, box] { sizeLeft(box); }); });
    }
    forms::enterMovesOn(m_mskItmht);
    forms::onEntered(m_mskItmht, [this] { barHeightEntered(); });
    forms::onLeft(m_mskItmht, [this] { forms::guarded([this] { barHeightLeft(); }); });
}

// Opens the recordset on first use and returns the same one afterwards, until unload() drops it.
// The cursor is therefore common to the callers: a search in one method moves the row that another
// reads.
store::Recordset &FormatForm::formats()
{
    // A recordset that failed to open is tried again, so the failure is reported again.
    if (!m_formatRecordset) {
        if (!store::OpenDb)
            platform::raise(platform::err::NoCurrentRecord);
        m_formatRecordset = store::Recordset::open(*store::OpenDb, store::selections::formatByNumber());
    }
    return *m_formatRecordset;
}

bool FormatForm::findFormat(double number)
{
    // A hit leaves the cursor on the row found; loadCurrentRow() after it and edit() in
    // storeFormat() depend on that.
    return formats().findFirstByNumber(kFmtno, number);
}

// --- opening and showing a format ---------------------------------------------------------

void FormatForm::opening()
{
    forms::guarded([this] {
        store::Recordset &rs = formats();
        // " 5" and "05" are both format 5: each goes.
        for (int n = 0; n <= 9; ++n)
            while (rs.findFirstByNumber(kFmtno, n))
                rs.remove();
        // Format 10 has to exist, since it is the one the form opens on and deleteClicked()
        // refuses to remove it. After an insert the second search puts the cursor on the new row,
        // which loadCurrentRow() then reads.
        if (!findFormat(10)) {
            rs.addNew();
            store::EditScope edit(rs);
            store::writeDefaultFormat(rs);
            edit.commit();
            findFormat(10);
        }
        loadCurrentRow();
        // Has to come before ChangeFlag is cleared: showing the barcode ends in listClicked(),
        // which sets the flag although the operator has changed nothing.
        showLoadedFormat();
        ChangeFlag = false;
    });
}

void FormatForm::loadCurrentRow()
{
    store::loadFormatFields(formats(), WorkingFormat);
}

void FormatForm::showLoadedFormat(bool withNumber)
{
    // numberKey() passes false, so the number box keeps what the operator has just typed there.
    if (withNumber)
        m_mskFmtno->setBoxText(WorkingFormat[format::Fmtno]);
    m_mskTotxp->setBoxText(WorkingFormat[format::Fhdxp]);
    m_mskTotyp->setBoxText(WorkingFormat[format::Fhdyp]);
    QRadioButton *barcode = option(Element::Barcode);
    if (!barcode->isChecked()) {
        // setChecked() does not emit clicked, so the handler is called by hand.
        barcode->setChecked(true);
        optionClicked(Element::Barcode);
    }
    // The barcode's frame caption, position, panel and height, and its rotation in the list,
    // which lays the preview out from the record just loaded.
    showElement(Element::Barcode, false);
}

void FormatForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The preview opens after the form, the first time the form is shown.
    if (!m_previewShown) {
        m_previewShown = true;
        showPreview();
    }
}

void FormatForm::showPreview()
{
    auto *preview = new LabelWindow(this);
    // Closing the preview frees it while the form may stay open. Code that uses m_preview
    // therefore tests it first, and toFront() opens a new one when it is empty.
    preview->setAttribute(Qt::WA_DeleteOnClose);
    m_preview = preview;
    // Has to precede the move below, which looks up the preview's frame. A Qt rectangle's
    // topRight() is its last pixel, so one is added: beside a frame at x 0 that is 500 wide, the
    // preview starts at 500.
    forms::mainWindow().addMdiChild(preview, forms::FrameKind::SizableTool);
    // Beside the form, when both stand inside the main window.
    if (QMdiSubWindow *mine = forms::mdiFrameOf(this))
        if (QMdiSubWindow *theirs = forms::mdiFrameOf(preview))
            theirs->move(mine->geometry().topRight() + QPoint(1, 0));
}

void FormatForm::toFront()
{
    if (!m_preview)
        showPreview();
    // The preview is raised first and the form activated after it, so that the form ends up as the
    // active window.
    if (QMdiSubWindow *theirs = forms::mdiFrameOf(m_preview))
        theirs->raise();
    if (QMdiSubWindow *mine = forms::mdiFrameOf(this)) {
        if (QMdiArea *area = mine->mdiArea())
            area->setActiveSubWindow(mine);
    } else {
        if (m_preview)
            m_preview->raise();
        raise();
        activateWindow();
    }
}

// --- elements -----------------------------------------------------------------------------

std::optional<Element> FormatForm::selected() const
{
    for (int i = 0; i < ElementCount; ++i)
        if (m_options[size_t(i)]->isChecked())
            return Element(i);
    return std::nullopt;
}

Element FormatForm::selectedElement() const
{
    // The form always has a selection once it has shown a format.
    return selected().value_or(Element::Barcode);
}

void FormatForm::selectElement(Element element)
{
    forms::guarded([this, element] {
        QRadioButton *o = option(element);
        // Selecting the current element again must do nothing: optionClicked() would run
        // listClicked() for an element with a list and mark the format as changed.
        if (o->isChecked())
            return;
        o->setChecked(true);
        optionClicked(element);
    });
}

void FormatForm::optionClicked(Element e)
{
    // Shows the element twice: here as it is stored, then through showSelectedElement(), which
    // turns negative coordinates into zero and refreshes the size boxes and the preview.
    showElement(e, false);
    showSelectedElement();
}

void FormatForm::showElement(Element e, bool clampNegative)
{
    const ElementDef &s = elementDef(e);
    m_ssFrame1->setTitle(QString::fromUtf16(kFormElements[size_t(e)].caption));
    // The panel is set up before the list position is chosen further down, because both panel
    // methods clear and refill the same combo box, which would lose a selection made earlier.
    const Panel panel = panelOf(e);
    if (panel == Panel::Rotation)
        showRotationPanel();
    else if (panel == Panel::Font)
        showFontPanel();
    else
        hideElementPanel();
    // Changes the record itself, not just the boxes: an X of "  -5" becomes "   0". The 9999 of an
    // element that is not printed is positive and stays.
    if (clampNegative)
        for (int field : {s.xField, s.yField})
            if (store::val(WorkingFormat[field]) < 0)
                WorkingFormat[field] = u"   0"_s;
    m_mskItmxp->setBoxText(WorkingFormat[s.xField]);
    m_mskItmyp->setBoxText(WorkingFormat[s.yField]);
    // Setting the list is a choice in it: its handler writes the code back and lays out.
    if (panel == Panel::Rotation) {
        m_mskItmht->setBoxText(WorkingFormat[format::Barht]);
        // A code "2" gives position 2, the entry "180도". A code "7" sets index -1, for which
        // rotationIndexToCode() returns no code, so listClicked() leaves the field alone.
        const int position = codeToIndex(WorkingFormat[format::Barrt]);
        // A code with no entry shows no selection and stays as stored.
        m_cboRtmoj->setCurrentIndex(position >= 0 && position < RotationCount ? position : -1);
        listClicked();
    } else if (panel == Panel::Font) {
        // The code "240" gives position 25, and listClicked() writes "240" back. A code that is
        // not in the table gives position 0, so the first type's code, "  0", replaces it in the
        // record.
        m_cboRtmoj->setCurrentIndex(fontCodeToIndex(WorkingFormat[s.typeField]));
        listClicked();
    }
}

void FormatForm::showSelectedElement()
{
    // Refills both size boxes from the record as well, so text in them that sizeLeft() refused is
    // replaced by the stored size.
    m_mskTotxp->setBoxText(WorkingFormat[format::Fhdxp]);
    m_mskTotyp->setBoxText(WorkingFormat[format::Fhdyp]);
    if (const std::optional<Element> e = selected())
        showElement(*e, true);
    // The preview marks the selected element's box when it repaints.
    if (m_preview)
        m_preview->update();
    update();
}

void FormatForm::showRotationPanel()
{
    // The caption is set each time because showFontPanel() uses the same label, list and frame for
    // the character type.
    m_ssPanel6->setText(u"회전"_s);
    m_ssPanel6->show();
    m_ssPanel7->setText(u"높이"_s);
    m_ssPanel7->show();
    m_cboRtmoj->show();
    m_mskItmht->show();
    // Emptying the list does not emit activated, so listClicked() does not run and the stored code
    // survives the refill.
    m_cboRtmoj->clear();
    for (const QString &t : rotationTexts())
        m_cboRtmoj->addItem(t);
}

void FormatForm::showFontPanel()
{
    m_ssPanel6->setText(u"문자종류"_s);
    m_ssPanel6->show();
    m_ssPanel7->hide();
    m_cboRtmoj->show();
    m_mskItmht->hide();
    // Entries are added in table order, because fontIndexToCode() and fontCodeToIndex() take the
    // list position as the index into the same table.
    m_cboRtmoj->clear();
    for (const CharType &t : charTypes())
        m_cboRtmoj->addItem(QString::fromUtf16(t.name));
}

void FormatForm::hideElementPanel()
{
    m_ssPanel6->hide();
    m_ssPanel7->hide();
    m_cboRtmoj->hide();
    m_mskItmht->hide();
}

void FormatForm::applyElementChoice(qint16 index)
{
    // The list has no link to an element of its own; the checked option decides which field the
    // position is written to. The option must therefore be set before the list is handled.
    const std::optional<Element> e = selected();
    if (!e)
        return;
    const Panel panel = panelOf(*e);
    // A position without an entry leaves the stored code as it is.
    if (panel == Panel::Rotation) {
        if (const auto code = rotationIndexToCode(index))
            WorkingFormat[format::Barrt] = *code;
    } else if (panel == Panel::Font) {
        if (const auto code = fontIndexToCode(index))
            WorkingFormat[elementDef(*e).typeField] = *code;
    }
}

void FormatForm::listClicked()
{
    // The code goes into the record before the layout is computed, as the layout is made from the
    // record.
    applyElementChoice(qint16(m_cboRtmoj->currentIndex()));
    ChangeFlag = true;
    LayoutReady = false;
    showLabelLayout();
}

QString FormatForm::setElementNoPrint()
{
    // An X of 9999 marks the element as not printed. Its Y stays in the record, so
    // restoreElementX() has only the X to bring back.
    const QString hidden = u"9999"_s;
    if (const std::optional<Element> e = selected())
        WorkingFormat[elementDef(*e).xField] = hidden;
    return hidden;
}

QString FormatForm::restoreElementX()
{
    const std::optional<Element> e = selected();
    if (!e)
        return {};
    const int field = elementDef(*e).xField;
    // The X the element had before it was hidden is not kept anywhere; what returns is the default
    // format's X. An element moved to 120, hidden and shown again is back at its default place,
    // not at 120.
    WorkingFormat[field] = store::defaultFormat()[field];
    return WorkingFormat[field];
}

// Switches the selected element between hidden and printed. An X of 120 becomes 9999; the next
// click finds 9999 in the box and takes the default X instead.
void FormatForm::noPrintClicked()
{
    // The X box cannot be typed into, so it always shows the record's X.
    const QString x = store::val(m_mskItmxp->boxText()) != 9999 ? setElementNoPrint() : restoreElementX();
    m_mskItmxp->setBoxText(x);
    ChangeFlag = true;
    LayoutReady = false;
    showLabelLayout();
}

void FormatForm::enableInputs(bool enabled)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_ssPanel1, m_ssPanel2, m_ssPanel3, m_ssPanel4, m_ssPanel5, m_ssPanel6,
                                                       m_ssPanel7, m_ssFrame1, m_cboRtmoj, m_mskItmht, m_cmdNoprint, m_cmdSave,
                                                       m_cmdExit})
        w->setEnabled(enabled);
    for (QRadioButton *o : m_options)
        o->setEnabled(enabled);
    // The X and Y boxes are not set here; inside the frame they follow it, as a frame's
    // contents do.
}

// --- number, size and bar height ----------------------------------------------------------

bool FormatForm::numberKey(int key)
{
    ChangeFlag = true;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Other keys are reported as unused, so the box goes on to edit its text with them; only Enter
    // and the Tab keys evaluate the number.
    if (!enter && key != Qt::Key_Tab && key != Qt::Key_Backtab)
        return false;
    // Three outcomes: 12 with a stored row loads that row, 12 without one renames the format on
    // screen to 12, and 5 is refused with a message and leaves the record untouched.
    const double number = store::val(m_mskFmtno->boxText());
    const bool valid = number >= 10 && number <= 99;
    if (!valid) {
        info(rangeMessage());
    } else {
        // Kept for the catch below, because the record takes the new number before the row is
        // loaded.
        const QString before = WorkingFormat[format::Fmtno];
        WorkingFormat[format::Fmtno] = rightAligned(number, format::Number.size);
        if (findFormat(number)) {
            try {
                loadCurrentRow();
            } catch (...) {
                // The format shown stays, under its own number.
                WorkingFormat[format::Fmtno] = before;
                m_mskFmtno->setBoxText(before);
                throw;
            }
            LayoutReady = false;
            showLabelLayout();
            showLoadedFormat(false);
        } else {
            // The format shown goes on under the new number, as the preview shows it.
            readLabelLayout();
            showLoadedFormat(false);
            ChangeFlag = true;
        }
        if (enter)
            forms::focusNextControl(m_mskFmtno);
    }
    // An entry that reads as 0 is also out of range, so this message follows the range message.
    if (number == 0)
        info(u"라벨 포맷 번호를 입력하십시오."_s);
    // A valid Tab goes on to move the focus; anything else stays in the box.
    return !valid || enter;
}

void FormatForm::numberLeft()
{
    const double number = store::val(m_mskFmtno->boxText());
    // With no positive number typed, the record keeps the number it has and the box is left as it
    // is.
    if (number <= 0)
        return;
    m_mskFmtno->setBoxText(store::squeezeBlanks(m_mskFmtno->boxText()));
    // The range is not checked here, so a 5 gets into the record; numberInRange() stops it before
    // a save.
    WorkingFormat[format::Fmtno] = rightAligned(number, format::Number.size);
}

void FormatForm::sizeLeft(forms::MaskedBox *box)
{
    const bool width = box == m_mskTotxp;
    const double limit = width ? MaxLabelUnitsX : MaxLabelUnitsY;
    // A size equal to the limit is accepted. After a refusal the record still holds the old size,
    // although the box shows the refused text.
    if (store::val(box->boxText()) > limit) {
        // The refusal changes nothing; its box waits until the focus has moved.
        const QString text = width ? u"라벨 폭 입력 오류입니다.\r\n입력 범위는 <0 - 600>입니다."_s
                                   : u"라벨 길이 입력 오류입니다.\r\n입력 범위는 <0 - 440>입니다."_s;
        forms::queueCheck(this, [text] { info(text); });
        return;
    }
    // The field takes the box's text before the blanks are squeezed out of it; only the display is
    // shortened.
    WorkingFormat[width ? format::Fhdxp : format::Fhdyp] = box->boxText();
    box->setBoxText(store::squeezeBlanks(box->boxText()));
    ChangeFlag = true;
    LayoutReady = false;
    showLabelLayout();
    readLabelLayout();
    // Comes last because it fills both size boxes from the record again and, through
    // showElement(), puts zero in place of a negative position of the selected element.
    showSelectedElement();
}

void FormatForm::barHeightEntered()
{
    // Starts from the stored height, which also drops an entry that barHeightLeft() did not take
    // over.
    m_mskItmht->setBoxText(WorkingFormat[format::Barht]);
    m_mskItmht->selectAll();
}

void FormatForm::barHeightLeft()
{
    const double number = store::val(m_mskItmht->boxText());
    // Zero or less leaves the stored height alone; the rejected text is replaced when the box is
    // entered again.
    if (number <= 0)
        return;
    // A height of 80 is stored as "  80", right-aligned in the field's four places, while the box
    // shows it without the padding.
    WorkingFormat[format::Barht] = rightAligned(number, 4);
    m_mskItmht->setBoxText(store::squeezeBlanks(m_mskItmht->boxText()));
    ChangeFlag = true;
    LayoutReady = false;
    showLabelLayout();
}

// --- buttons ------------------------------------------------------------------------------

void FormatForm::copyDefaultClicked()
{
    store::setDefaultFormat(WorkingFormat, false);
    LayoutReady = false;
    showLabelLayout();
    // For an element with a list this passes through listClicked(), which sets ChangeFlag; an
    // element without one does not, hence the assignment below.
    showSelectedElement();
    // The reset is a change, whatever element is selected.
    ChangeFlag = true;
}

void FormatForm::moveClicked(bool forward)
{
    store::Recordset &rs = formats();
    if (forward) {
        rs.moveNext();
        // Stepping past the last row leaves the cursor on no row, so it is brought back before
        // loadCurrentRow() reads. The other direction does the same at the first row.
        if (rs.eof()) {
            info(u"마지막 자료입니다. "_s);
            rs.moveLast();
        }
    } else {
        rs.movePrevious();
        if (rs.bof()) {
            info(u"첫번째 자료입니다. "_s);
            rs.moveFirst();
        }
    }
    // At either end the same row is read again, which replaces unsaved edits in WorkingFormat with
    // the stored values.
    loadCurrentRow();
    showLoadedFormat();
    ChangeFlag = false;
}

void FormatForm::deleteClicked()
{
    store::Recordset &rs = formats();
    // Both numbers are compared as values, not as text, so blanks or leading zeros in the stored
    // field make no difference.
    const double rowNumber = store::val(rs.text(kFmtno));
    // Only the format shown is deleted: after a new number it is not the cursor's row.
    if (store::val(WorkingFormat[format::Fmtno]) != rowNumber) {
        info(u"자료 삭제가 취소되었습니다. "_s);
        return;
    }
    // opening() relies on this row, and keeping it means that a row is left to show after any
    // deletion made here.
    if (rowNumber == 10) {
        info(u"라벨 포맷 번호 <10>번은 기본적으로 필요합니다.\r\n그러므로 삭제할 수 없습니다."_s);
        return;
    }
    if (!ask(u"현재 라벨 포맷을 삭제합니다.\r\n정말 포맷을 삭제할까요?"_s)) {
        info(u"자료 삭제가 취소되었습니다. "_s);
        return;
    }
    rs.remove();
    info(u"자료가 삭제되었습니다. "_s);
    // Steps from the deleted row to its successor, or to the last row when there is none. With
    // formats 10, 20 and 30, deleting 20 shows 30 and deleting 30 shows 20.
    rs.moveNext();
    if (rs.eof())
        rs.moveLast();
    loadCurrentRow();
    showLoadedFormat();
    ChangeFlag = false;
}

bool FormatForm::numberInRange()
{
    // Tests the record, not the box, because the record's number is the one storeFormat() searches
    // for and writes.
    const double number = store::val(WorkingFormat[format::Fmtno]);
    if (number >= 10 && number <= 99)
        return true;
    info(rangeMessage());
    m_mskFmtno->setFocus(Qt::OtherFocusReason);
    return false;
}

void FormatForm::storeFormat()
{
    store::Recordset &rs = formats();
    // The number in the record decides between update and insert. If format 12 is shown and the
    // unused number 15 is typed, saving adds a row 15 and leaves row 12 as it was stored.
    if (findFormat(store::val(WorkingFormat[format::Fmtno])))
        rs.edit();
    else
        rs.addNew();
    // Nothing stored on a failure: the pending row goes, the form stays as it was.
    store::EditScope edit(rs);
    store::storeFormatFields(rs, WorkingFormat);
    edit.commit();
    // Reached only after the commit, so a save that throws leaves the flag as it was and
    // exitClicked() can still ask.
    ChangeFlag = false;
}

void FormatForm::saveClicked()
{
    if (!numberInRange())
        return;
    storeFormat();
    info(u"자료가 저장되었습니다. "_s);
    // Once the pair has gone, the editor opens again as its menu entry opens it, on format 10.
    if (m_reopen) {
        // Counts the windows still to be destroyed. With form and preview open it starts at 2,
        // falls to 1 when the first goes, and at 0 the editor is reopened; without a preview it
        // starts at 1.
        auto pending = std::make_shared<int>(0);
        // Copied because the slot below runs while the form is being destroyed, when m_reopen can
        // no longer be used.
        auto reopen = m_reopen;
        for (QObject *o : std::initializer_list<QObject *>{this, m_preview.data()}) {
            if (!o)
                continue;
            ++*pending;
            // qApp is the context object because it outlives both windows. The zero timer puts the
            // reopening off until control is back in the event loop, outside the destructor that
            // emitted the signal.
            connect(o, &QObject::destroyed, qApp, [pending, reopen] {
                if (--*pending == 0)
                    QTimer::singleShot(0, qApp, reopen);
            });
        }
    }
    forms::closeWithFrame(this);
}

void FormatForm::exitClicked()
{
    // A "no" closes the form and drops the edits. After a "yes" a number out of range keeps the
    // form open, so that it can be corrected.
    if (ChangeFlag && ask(u"라벨 포맷이 변경되었습니다.\r\n라벨 포맷을 저장할까요?"_s)) {
        if (!numberInRange())
            return;
        storeFormat();
    }
    forms::closeWithFrame(this);
}

// --- closing ------------------------------------------------------------------------------

void FormatForm::unload()
{
    // Tests the member directly, because formats() would open a recordset just to close it again.
    if (m_formatRecordset) {
        forms::guarded([this] {
            if (m_formatRecordset->isOpen() && m_formatRecordset->findFirstByNumber(kFmtno, 0))
                m_formatRecordset->remove();
        });
    }
    // Empty text puts the ready message and the default mouse pointer back.
    forms::showStatus(QString(), false);
    m_formatRecordset.reset();
    if (m_preview)
        m_preview->closeWithForm();
}

} // namespace labelformat
