// Grabs a rectangle of the X screen at intervals from a process of its own, so that what a
// busy window has put on the screen is seen even while that window's program never returns
// to its event loop. Prints one line per grab: milliseconds since start, a hash of the
// pixels and how many colours they hold.
//
//   screengrab x y width height intervalMs durationMs [folder for PNG files]
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QSet>
#include <QThread>
#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 7)
        return 2;
    const int x = args[1].toInt(), y = args[2].toInt(), w = args[3].toInt(), h = args[4].toInt();
    const int interval = args[5].toInt(), duration = args[6].toInt();
    const QString folder = args.value(7);
    QScreen *screen = QGuiApplication::primaryScreen();
    QElapsedTimer t;
    t.start();
    for (int n = 0; t.elapsed() < duration; ++n) {
        const qint64 at = t.elapsed();
        const QImage img = screen->grabWindow(0, x, y, w, h).toImage().convertToFormat(QImage::Format_RGB32);
        QSet<QRgb> colours;
        for (int row = 0; row < img.height(); ++row) {
            const QRgb *line = reinterpret_cast<const QRgb *>(img.constScanLine(row));
            for (int col = 0; col < img.width(); ++col)
                colours.insert(line[col]);
        }
        const size_t hash = qHashBits(img.constBits(), size_t(img.sizeInBytes()));
        std::printf("%lld %zx %lld\n", (long long)at, hash, (long long)colours.size());
        std::fflush(stdout);
        if (!folder.isEmpty())
            img.save(QDir(folder).filePath(QStringLiteral("grab%1.png").arg(n, 3, 10, QLatin1Char('0'))));
        QThread::msleep(ulong(std::max<qint64>(0, at + interval - t.elapsed())));
    }
    return 0;
}
