#include "StubLabelForm.h"
#include "labelformat/LabelWindow.h"
#include "store/FormatRecord.h"

#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace labelformat;
using labeltest::StubLabelForm;
using store::WorkingFormat;

namespace {

// Field indices of store::FormatFields.
enum Field {
    Width = 1, Length = 2, BarX = 3, BarY = 4, PdaY = 8, DanX = 13, DanY = 14,
    PumX = 37, PumY = 38, JusX = 39, JusY = 40,
};

QStringList list(const store::FormatFields &f)
{
    return {f.begin(), f.end()};
}

} // namespace

class LabelWindowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void window();
    void picture();
    void dragOnEmptyLabel();
    void dropOnAnotherBoxIsLimited();
    void dragAboveTheTop();
    void barcodeLimitsOnEmptyLabel_data();
    void barcodeLimitsOnEmptyLabel();
    void rightPressSelectsAndStillDrops();
    void releaseOffTheLabel_data();
    void releaseOffTheLabel();
    void resizeMovesWithTheBottom();
    void resizeBeyondTheLimit();
    void resizeWhileNotReady();
    void programSizingIsNoResize();
    void smallLabelKeepsItsSize();
    void closesOnlyWithItsForm();
    void insideASubWindow();

private:
    void open()
    {
        m_window = std::make_unique<LabelWindow>(&m_form);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void drag(Qt::MouseButton button, QPoint from, QPoint to)
    {
        QTest::mousePress(m_window.get(), button, {}, from);
        QTest::mouseMove(m_window.get(), to);
        QTest::mouseRelease(m_window.get(), button, {}, to);
    }

    StubLabelForm m_form;
    std::unique_ptr<LabelWindow> m_window;
};

void LabelWindowTest::init()
{
    WorkingFormat = store::defaultFormat();
    PreviewLayout = {};
    LayoutReady = false;
    ChangeFlag = false;
    m_form = StubLabelForm();
    open();
    m_form.showCalls = 0;
}

void LabelWindowTest::cleanup()
{
    if (m_window)
        m_window->closeWithForm();
    m_window.reset();
}

void LabelWindowTest::window()
{
    QCOMPARE(m_window->objectName(), u"frmLabel"_s);
    QCOMPARE(m_window->windowTitle(), u"라벨지"_s);
    // Its frame is the main window's sizable tool frame (the form places it there).
    // Format 10, 600 × 440 units, is 3600 × 2640 twips: 240 × 176 pixels, the largest there is.
    QCOMPARE(m_window->size(), QSize(240, 176));
    QCOMPARE(m_window->maximumSize(), QSize(240, 176));
    QVERIFY(LayoutReady);
    QVERIFY(!ChangeFlag);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
}

void LabelWindowTest::picture()
{
    m_form.selected = Element::UnitPrice;
    const QImage image = m_window->grab().toImage();
    const QString path = QCoreApplication::applicationDirPath() + u"/label-preview-format10.png"_s;
    QVERIFY(image.save(path));
    qInfo("picture: %s", qPrintable(path));
    QCOMPARE(image.size(), QSize(240, 176));
    // The empty label is white; box borders are black; the selected box has the button face.
    QCOMPARE(image.pixelColor(236, 174), QColor(Qt::white));
    QCOMPARE(image.pixelColor(12, 30), QColor(Qt::black));       // the product name's left edge
    QCOMPARE(image.pixelColor(18, 100), QColor(Qt::black));      // the barcode's left edge
    QCOMPARE(image.pixelColor(168, 72), m_window->palette().color(QPalette::Button));
    QCOMPARE(image.pixelColor(200, 50), m_window->palette().color(QPalette::Base));
}

void LabelWindowTest::dragOnEmptyLabel()
{
    // The unit price (Left 1920, Top 918 twips) 8 pixels right and 4 up, dropped where no box is.
    drag(Qt::LeftButton, {129, 62}, {137, 58});
    QCOMPARE(m_form.selected, Element::UnitPrice);
    QCOMPARE(m_window->dragStart(), QPointF(1935, 930));
    QCOMPARE(WorkingFormat[DanX], u" 340"_s);
    QCOMPARE(WorkingFormat[DanY], u" 297"_s);
    QVERIFY(ChangeFlag);
    QCOMPARE(m_form.showCalls, 1);
    // Laid out again from the record, the box stays at its new place.
    QCOMPARE(PreviewLayout.box(Element::UnitPrice).left, 2040.0);
    QCOMPARE(PreviewLayout.box(Element::UnitPrice).top, 858.0);
    // Nothing else moved.
    store::FormatFields expected = store::defaultFormat();
    expected[DanX] = u" 340"_s;
    expected[DanY] = u" 297"_s;
    QCOMPARE(list(WorkingFormat), list(expected));
}

void LabelWindowTest::dropOnAnotherBoxIsLimited()
{
    // The address (Left 90, Top 2400) 8 pixels left and 10 up onto the shop name's box: Left
    // would be -30 twips; a drop on a text box keeps it at 0.
    drag(Qt::LeftButton, {14, 162}, {6, 152});
    QCOMPARE(m_form.selected, Element::Address);
    QCOMPARE(PreviewLayout.box(Element::Address).left, 0.0);
    QCOMPARE(PreviewLayout.box(Element::Address).top, 2250.0);
    QCOMPARE(WorkingFormat[JusX], u"   0"_s);
    QCOMPARE(WorkingFormat[JusY], u"  65"_s);
    QCOMPARE(m_form.showCalls, 1);
}

void LabelWindowTest::dragAboveTheTop()
{
    // The product name (Left 180, Top 60) 9 pixels left and 8 up, off its own box: Top -60.
    drag(Qt::LeftButton, {20, 40}, {11, 32});
    QCOMPARE(WorkingFormat[PumX], u"   8"_s); // 45 twips: 7.5 units, to even
    QCOMPARE(WorkingFormat[PumY], u" 440"_s);
    QCOMPARE(PreviewLayout.box(Element::ProductName).top, 0.0);
}

void LabelWindowTest::barcodeLimitsOnEmptyLabel_data()
{
    QTest::addColumn<bool>("barcodeSelected");
    QTest::addColumn<QString>("x");
    QTest::newRow("barcode selected: Left kept at 0") << true << u"   0"_s;
    QTest::newRow("another element selected: no limit") << false << u"  -5"_s;
}

void LabelWindowTest::barcodeLimitsOnEmptyLabel()
{
    QFETCH(bool, barcodeSelected);
    QFETCH(QString, x);
    m_form.selected = Element::UnitPrice;
    m_form.followPresses = barcodeSelected;
    // The barcode (Left 270) 20 pixels left, to the empty label at its left edge: Left -30.
    drag(Qt::LeftButton, {20, 100}, {0, 100});
    QCOMPARE(m_form.selectCalls, 1);
    QCOMPARE(WorkingFormat[BarX], x);
    QCOMPARE(WorkingFormat[BarY], u" 240"_s);
}

void LabelWindowTest::rightPressSelectsAndStillDrops()
{
    m_form.selected = Element::Barcode;
    QTest::mousePress(m_window.get(), Qt::RightButton, {}, {132, 80});
    QCOMPARE(m_form.selected, Element::Count);
    QVERIFY(m_window->dragging());
    QCOMPARE(m_form.showCalls, 0);
    // Another button during the drag neither starts a drag nor ends this one.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, {20, 100});
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, {20, 100});
    QCOMPARE(m_form.selected, Element::Count);
    QVERIFY(!ChangeFlag);
    // Released where it was pressed: a drop that moves nothing, and the format counts as changed.
    QTest::mouseRelease(m_window.get(), Qt::RightButton, {}, {132, 80});
    QVERIFY(!m_window->dragging());
    QVERIFY(ChangeFlag);
    QCOMPARE(m_form.showCalls, 1);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
}

void LabelWindowTest::releaseOffTheLabel_data()
{
    QTest::addColumn<QPoint>("to");
    QTest::newRow("left of the window") << QPoint(-5, 100);
    QTest::newRow("below the window") << QPoint(100, 200);
    QTest::newRow("right of the window") << QPoint(300, 50);
}

void LabelWindowTest::releaseOffTheLabel()
{
    QFETCH(QPoint, to);
    const LabelModel before = PreviewLayout;
    drag(Qt::LeftButton, {129, 62}, to);
    QVERIFY(!m_window->dragging());
    QVERIFY(!ChangeFlag);
    QCOMPARE(m_form.showCalls, 0);
    QCOMPARE(PreviewLayout.box(Element::UnitPrice).left, before.box(Element::UnitPrice).left);
    QCOMPARE(PreviewLayout.box(Element::UnitPrice).top, before.box(Element::UnitPrice).top);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
}

void LabelWindowTest::resizeMovesWithTheBottom()
{
    WorkingFormat[PdaY] = u" 400"_s;
    showLabelLayout();
    ChangeFlag = false;
    // The operator makes the preview 120 pixels high: 1800 twips, a label 300 units long.
    m_window->resize(240, 120);
    QCOMPARE(WorkingFormat[Length], u" 300"_s);
    QCOMPARE(WorkingFormat[Width], u" 600"_s);
    QCOMPARE(WorkingFormat[PdaY], u" 300"_s);
    QCOMPARE(PreviewLayout.box(Element::PackDate).top, 0.0);
    // Boxes keep their distance from the bottom edge.
    QCOMPARE(WorkingFormat[JusY], u"  40"_s);
    QCOMPARE(PreviewLayout.box(Element::Address).top, 1800.0 - 240);
    QCOMPARE(PreviewLayout.height, 1800.0);
    QVERIFY(ChangeFlag);
    QCOMPARE(m_form.showCalls, 1);
}

void LabelWindowTest::resizeBeyondTheLimit()
{
    WorkingFormat[Width] = u" 500"_s;
    LayoutReady = false;
    showLabelLayout();
    QCOMPARE(m_window->width(), 200);
    m_window->resize(300, 176);
    QCOMPARE(m_window->width(), 240);
    QCOMPARE(WorkingFormat[Width], u" 600"_s);
    QCOMPARE(PreviewLayout.width, 3600.0);
}

void LabelWindowTest::resizeWhileNotReady()
{
    const LabelModel before = PreviewLayout;
    LayoutReady = false;
    m_window->resize(200, 120);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
    QCOMPARE(PreviewLayout.height, before.height);
    QCOMPARE(PreviewLayout.box(Element::PackDate).top, before.box(Element::PackDate).top);
    QVERIFY(!ChangeFlag);
    QCOMPARE(m_form.showCalls, 0);
}

void LabelWindowTest::programSizingIsNoResize()
{
    // The form changes the label's length and lays the preview out: the window follows the
    // label, and that is no read-back. 301 units are 120.4 pixels, which the window rounds up;
    // taken for the operator's, 121 pixels would make the label 302 units long. This holds
    // while LayoutReady is true as well (the layout after a drop): no resize runs inside it.
    WorkingFormat[Length] = u" 301"_s;
    WorkingFormat[BarY] = u" 400"_s;
    QVERIFY(LayoutReady);
    showLabelLayout();
    QCOMPARE(m_window->size(), QSize(240, 121));
    QVERIFY(LayoutReady);
    QVERIFY(!ChangeFlag);
    QCOMPARE(WorkingFormat[Length], u" 301"_s);
    QCOMPARE(WorkingFormat[BarY], u" 400"_s);
    QCOMPARE(m_form.showCalls, 0);

    // Sizing before the window is first shown is not the operator's either.
    init();
    m_window->closeWithForm();
    m_window = std::make_unique<LabelWindow>(&m_form);
    m_window->resize(100, 60);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    QVERIFY(!ChangeFlag);
    QCOMPARE(list(WorkingFormat), list(store::defaultFormat()));
    QCOMPARE(m_window->size(), QSize(240, 176));
}

void LabelWindowTest::smallLabelKeepsItsSize()
{
    // A window that cannot be as small as the label: the rest is margin.
    m_window->setMinimumSize(100, 100);
    WorkingFormat[Width] = u"  20"_s;
    WorkingFormat[Length] = u"  10"_s;
    LayoutReady = false;
    showLabelLayout();
    QCOMPARE(m_window->size(), QSize(100, 100));
    QCOMPARE(PreviewLayout.width, 120.0);
    QCOMPARE(PreviewLayout.height, 60.0);
    QVERIFY(!ChangeFlag);
    const QImage image = m_window->grab().toImage();
    QCOMPARE(image.pixelColor(7, 3), QColor(Qt::white));
    QVERIFY(image.pixelColor(50, 50) != QColor(Qt::white));
    // A drop in the margin is off the label.
    QTest::mousePress(m_window.get(), Qt::LeftButton, {}, {5, 2});
    QVERIFY(m_window->dragging());
    QTest::mouseRelease(m_window.get(), Qt::LeftButton, {}, {50, 50});
    QVERIFY(!ChangeFlag);
    // The operator makes it higher: the length follows, the width keeps its 20 units.
    m_window->resize(100, 120);
    QCOMPARE(WorkingFormat[Length], u" 300"_s);
    QCOMPARE(WorkingFormat[Width], u"  20"_s);
}

void LabelWindowTest::closesOnlyWithItsForm()
{
    QVERIFY(!m_window->close());
    QVERIFY(m_window->isVisible());
    m_window->closeWithForm();
    QVERIFY(!m_window->isVisible());
    // Without a form to stay for, it closes like any window.
    LabelWindow alone(nullptr);
    alone.show();
    QVERIFY(alone.close());
}

void LabelWindowTest::insideASubWindow()
{
    m_window->closeWithForm();
    m_window.reset();
    QMdiArea area;
    area.resize(700, 500);
    area.show();
    auto *preview = new LabelWindow(&m_form);
    QMdiSubWindow *sub = area.addSubWindow(preview);
    sub->show();
    QCOMPARE(preview->size(), QSize(240, 176));
    const QSize frame = sub->size() - preview->size();
    // The frame cannot be made larger than the largest label.
    QCOMPARE(sub->maximumSize(), frame + QSize(240, 176));
    // A layout resizes the frame around the label.
    WorkingFormat[Width] = u" 400"_s;
    LayoutReady = false;
    showLabelLayout();
    QCOMPARE(preview->size(), QSize(160, 176));
    QCOMPARE(sub->size(), frame + QSize(160, 176));
    QVERIFY(!ChangeFlag);
    // The operator resizes the frame: the label follows.
    sub->resize(frame + QSize(160, 120));
    QCOMPARE(WorkingFormat[Length], u" 300"_s);
    QCOMPARE(WorkingFormat[Width], u" 400"_s);
    QVERIFY(ChangeFlag);
    // A close request of its own is refused; its form takes it along.
    QVERIFY(!sub->close());
    preview->closeWithForm();
    QVERIFY(!sub->isVisible());
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LabelWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LabelWindowTest.moc"
