#include "forms/App.h"
#include "forms/Desktop.h"
#include "forms/Print.h"
#include "forms/WindowCount.h"
#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class PlatformTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void cp949_data();
    void cp949();
    void cp949BadBytes();
    void cp949AfterAnError();
    void dataFolderBesideProgram();
    void dataFolderFallsBack();
    void windowCountFloor();
    void settingsKeepText_data();
    void settingsKeepText();
    void settingsWrittenByHand();
    void applicationIsKorean();
    void defaultCursorClearsTheStack();
    void unfinishedPrintLeavesNothing();
};

void PlatformTest::cp949_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("encodable");
    QTest::newRow("empty") << QString() << QByteArray() << true;
    QTest::newRow("ascii") << u"COM1"_s << QByteArray("COM1") << true;
    QTest::newRow("ks x 1001 syllable 가") << u"가"_s << QByteArray("\xB0\xA1") << true;
    QTest::newRow("mixed A가 blank") << u"A가 "_s << QByteArray("A\xB0\xA1 ") << true;
    // Outside KS X 1001's 2,350 syllables: only the full code page has them.
    QTest::newRow("extended 똠") << u"똠"_s << QByteArray("\x8C\x63") << true;
    QTest::newRow("extended 갂") << u"갂"_s << QByteArray("\x81\x41") << true;
    QTest::newRow("똠방각하") << u"똠방각하"_s << QByteArray("\x8C\x63\xB9\xE6\xB0\xA2\xC7\xCF") << true;
    QTest::newRow("last syllable 힣") << u"힣"_s << QByteArray("\xC6\x52") << true;
    QTest::newRow("emoji is one ?") << u"A😀B"_s << QByteArray("A?B") << false;
}

void PlatformTest::cp949()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, encodable);
    QCOMPARE(platform::toCp949(text), bytes);
    if (encodable)
        QCOMPARE(platform::fromCp949(bytes), text);
}

void PlatformTest::cp949BadBytes()
{
    // A lead byte cut off at the end, and one followed by a byte that cannot trail it.
    QCOMPARE(platform::fromCp949(QByteArray("A\xB0")), u"A\uFFFD"_s);
    QCOMPARE(platform::fromCp949(QByteArray("\xB0\xA1\x8C")), u"가\uFFFD"_s);
    QVERIFY(platform::fromCp949(QByteArray("\x81\x20")).contains(QChar(QChar::ReplacementCharacter)));
}

void PlatformTest::cp949AfterAnError()
{
    // The converters are kept between calls: a text that failed leaves nothing for the next.
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(platform::toCp949(u"A😀B"_s), QByteArray("A?B"));
        QCOMPARE(platform::toCp949(u"가"_s), QByteArray("\xB0\xA1"));
        QVERIFY(platform::fromCp949(QByteArray("\x81\x20")).contains(QChar(QChar::ReplacementCharacter)));
        QCOMPARE(platform::fromCp949(QByteArray("\xB0\xA1")), u"가"_s);
        QCOMPARE(platform::fromCp949(QByteArray("A\xB0")), u"A\uFFFD"_s);
        QCOMPARE(platform::fromCp949(QByteArray("\xA1")), u"\uFFFD"_s);
        QCOMPARE(platform::fromCp949(QByteArray("B")), u"B"_s);
        QVERIFY(!platform::isCp949Encodable(u"😀"_s));
        QVERIFY(platform::isCp949Encodable(u"똠A"_s));
    }
}

void PlatformTest::dataFolderBesideProgram()
{
    QTemporaryDir tmp;
    platform::setProgramFolder(tmp.path());
    const QString folder = platform::enterDataFolder();
    QCOMPARE(folder, QDir(tmp.path()).absoluteFilePath(u"DATA"_s));
    QCOMPARE(QDir::currentPath(), folder);
    // An existing folder and its files are left as they are.
    QFile keep(folder + u"/keep.mdb"_s);
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    QCOMPARE(platform::enterDataFolder(), folder);
    QVERIFY(QFile::exists(folder + u"/keep.mdb"_s));
    QDir::setCurrent(QDir::tempPath());
    platform::setProgramFolder({});
}

void PlatformTest::dataFolderFallsBack()
{
    // A program "folder" that is a plain file can hold no DATA folder, even for root.
    QTemporaryDir tmp;
    const QString notAFolder = tmp.filePath(u"program"_s);
    QFile f(notAFolder);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    platform::setProgramFolder(notAFolder);
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString folder = platform::enterDataFolder();
    QCOMPARE(folder, QDir(appData).absoluteFilePath(u"DATA"_s));
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(QDir::currentPath(), folder);
    QDir::setCurrent(QDir::tempPath());
    platform::setProgramFolder({});
}

void PlatformTest::windowCountFloor()
{
    forms::OpenWindowCount = 0;
    forms::countWindowClosed();
    QCOMPARE(forms::OpenWindowCount, qint16(0));
    forms::countWindowOpened();
    forms::countWindowOpened();
    forms::countWindowClosed();
    QCOMPARE(forms::OpenWindowCount, qint16(1));
    forms::countWindowClosed();
    forms::countWindowClosed();
    QCOMPARE(forms::OpenWindowCount, qint16(0));
}

void PlatformTest::settingsKeepText_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("COM2") << u"COM2"_s;
    QTest::newRow("blanks around") << u"  COM1 "_s;
    QTest::newRow("device path") << u"/dev/ttyUSB0"_s;
    QTest::newRow("hangul") << u"포트"_s;
    QTest::newRow("ini specials") << u"a;b=c,d\"e"_s;
}

void PlatformTest::settingsKeepText()
{
    // The port name comes back exactly as it was saved, blanks and all.
    QFETCH(QString, value);
    QTemporaryDir tmp;
    platform::setSettingsFolder(tmp.path());
    QCOMPARE(platform::settingsValue(u"Port"_s, u"none"_s), u"none"_s);
    platform::setSettingsValue(u"Port"_s, value);
    QCOMPARE(platform::settingsValue(u"Port"_s), value);
}

void PlatformTest::settingsWrittenByHand()
{
    // An operator may edit the settings file; a comma in the value must not lose the name.
    QTemporaryDir tmp;
    platform::setSettingsFolder(tmp.path());
    QDir().mkpath(tmp.filePath(u"MOVAN"_s));
    QFile f(tmp.filePath(u"MOVAN/V10.conf"_s));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[General]\nPort=COM1,COM2\n");
    f.close();
    QCOMPARE(platform::settingsValue(u"Port"_s), u"COM1,COM2"_s);
}

void PlatformTest::applicationIsKorean()
{
    // Qt's own standard buttons must read in Korean whatever the desktop's language.
    forms::setUpApplication(*qApp);
    QCOMPARE(QCoreApplication::applicationName(), u"movan"_s);
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "OK"), u"확인"_s);
}

void PlatformTest::defaultCursorClearsTheStack()
{
    // A pointer pushed by a widget below the busy one must not survive the return to default.
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    forms::setBusyCursor();
    QVERIFY(forms::isBusyCursor());
    forms::setDefaultCursor();
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QVERIFY(!forms::isBusyCursor());
}

void PlatformTest::unfinishedPrintLeavesNothing()
{
    // Qt's PDF engine cannot abort: a job dropped unfinished must not leave what it painted.
    QTemporaryDir dir;
    const QString unfinished = dir.filePath(u"unfinished.pdf"_s);
    const QString finished = dir.filePath(u"finished.pdf"_s);
    {
        auto printer = forms::pdfPrinter(unfinished);
        forms::PrintJob job(*printer);
        job.painter().drawText(100, 100, u"page 1"_s);
        job.newPage();
        job.painter().drawText(100, 100, u"page 2"_s);
    }
    QVERIFY(!QFile::exists(unfinished));
    {
        auto printer = forms::pdfPrinter(finished);
        forms::PrintJob job(*printer);
        job.painter().drawText(100, 100, u"page 1"_s);
        job.finish();
    }
    QVERIFY(QFile(finished).size() > 0);
}

QTEST_MAIN(PlatformTest)
#include "PlatformTest.moc"
