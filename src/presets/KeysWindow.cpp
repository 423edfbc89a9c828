/*
 * A window that shows the key sheet briefly, asks to be closed by itself and prints the sheet in
 * unload(). The constructor reads the captions, builds the sheet and starts the timer; the picture
 * widget and the printout then draw the same m_sheet. A failure to read the captions or to print
 * ends in a message box and not in an exception to the caller.
 */
#include "presets/KeysWindow.h"

#include "forms/Desktop.h"
#include "forms/FormWindow.h"
#include "forms/MessageBox.h"
#include "forms/Print.h"
#include "platform/Paths.h"
#include "platform/RuntimeError.h"
#include "store/DataFile.h"
#include "store/Database.h"
#include "store/Recordset.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace presets {

namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kCloseAfterMs = 100;

// Picture1: the background picture with the keys drawn over it, at 15 twips a pixel.
class SheetPicture final : public QWidget {
public:
    // Keeps a reference and no copy: the sheet must outlive every paint. KeysWindow passes its own
    // member.
    SheetPicture(const KeySheet &sheet, QWidget *parent) : QWidget(parent), m_sheet(sheet)
    {
        setObjectName(u"Picture1"_s);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        drawKeySheet(p, m_sheet, 1.0 / forms::TwipsPerPixel);
    }

private:
    const KeySheet &m_sheet;
};

std::array<QString, 40> readCaptions()
{
    // Without an open database the preset keys stay blank, and no message is shown.
    if (!store::OpenDb)
        return {};
    // PresetRecordset: open for the time the keys are read.
    std::unique_ptr<store::Recordset> PresetRecordset = store::Recordset::open(*store::OpenDb, store::selections::preset());
    std::array<QString, 40> captions = presetCaptions(*PresetRecordset);
    PresetRecordset->close();
    return captions;
}

} // namespace

KeysWindow::KeysWindow(QWidget *parent) : MdiEditor(Counted::No, parent)
{
    setObjectName(u"frmKeys"_s);
    setWindowTitle(u"유포지 인쇄"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    std::array<QString, 40> captions;
    try {
        captions = readCaptions();
    } catch (const platform::RuntimeError &e) {
        // The sheet still shows and prints its fixed keys.
        forms::messageBox(platform::errorText(e), forms::scaleTitle());
    }

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(u"Timer1"_s);
    m_timer1->setSingleShot(true);

    m_sheet = buildKeySheet(loadBackground(platform::programFolder() + u"/back.bmp"_s), captions);
    m_picture1 = new SheetPicture(m_sheet, this);
    // One widget pixel for each picture pixel, which matches the paint scale because the sheet's
    // size is the pixel count times the twips a pixel.
    m_picture1->setGeometry(0, 0, m_sheet.background.width(), m_sheet.background.height());
    // The window takes the picture's size, so the whole picture shows inside its frame.
    setFixedSize(m_picture1->size());

    connect(m_timer1, &QTimer::timeout, this, [this] {
        m_timer1->stop();
        forms::closeWithFrame(this);
    });
    // The timeout needs the event loop, so it cannot come before the constructor has returned.
    m_timer1->start(kCloseAfterMs);
}

KeysWindow::~KeysWindow() = default;

void KeysWindow::unload()
{
    // A timeout still pending must not ask for a second close while the sheet is being printed.
    m_timer1->stop();
    printSheet();
}

void KeysWindow::printSheet()
{
    bool printed = false;
    try {
        printed = printKeySheet(m_sheet, this);
    } catch (const std::exception &) {
        printed = false; // any failure reads as a cancelled print
    }
    if (!printed)
        forms::messageBox(u"인쇄가 취소 되었습니다."_s);
}

bool printKeySheet(const KeySheet &sheet, QWidget *parent)
{
    // The page follows the picture's shape; a square one goes upright.
    const bool wide = sheet.size.width() > sheet.size.height();
    std::unique_ptr<QPrinter> printer = forms::choosePrinter(parent, [wide](QPrinter &p) {
        p.setPageOrientation(wide ? QPageLayout::Landscape : QPageLayout::Portrait);
    });
    // No printer chosen: printSheet() then reports the print as cancelled.
    if (!printer)
        return false;
    forms::PrintJob job(*printer);
    // Device pixels a twip: at 600 dots an inch 600 / 1440 = 0.417, so a key 1020 twips wide takes
    // 425 dots.
    drawKeySheet(job.painter(), sheet, double(printer->resolution()) / kTwipsPerInch);
    job.finish();
    return true;
}

} // namespace presets
