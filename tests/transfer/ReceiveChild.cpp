// A receive in a process of its own, for tests that kill it in mid-receive: receives from the
// serial port named by argument 1 into the database file named by argument 2 through the
// receive window's own loop, and prints "ready" once the port is open.
#include "forms/MessageBox.h"
#include "link/SerialPort.h"
#include "store/Database.h"
#include "transfer/Receive.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3)
        return 2;
    forms::setMessageBoxHandler([](const forms::ShownBox &box) {
        std::fprintf(stderr, "box: %s\n", qPrintable(box.text));
        return forms::Answer::Ok;
    });
    scalelink::PortName = QString::fromLocal8Bit(argv[1]);
    scalelink::openPort();
    if (!scalelink::PortIsOpen)
        return 2;
    auto db = store::Database::open(QString::fromLocal8Bit(argv[2]));
    transfer::ReceiveTables tables;
    tables.open(*db);
    std::printf("ready\n");
    std::fflush(stdout);
    const transfer::ReceiveOutcome out = transfer::receiveLoop(tables, {}, [](bool, const transfer::KindInfo *) {});
    tables.close();
    return out.end == transfer::ReceiveEnd::Complete && out.lost == 0 ? 0 : 1;
}
