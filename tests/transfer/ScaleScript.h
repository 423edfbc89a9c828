#pragma once
// The scale's side of a MemoryLink for the send tests: answers each frame the program
// writes, refusing or ignoring the block 0 of record n when told to, and keeps a summary of
// what arrived ("I", one "R" per record, "E").
#include "link/Frames.h"
#include "link/MemoryLink.h"
#include "platform/Clock.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace fixture {

// 02 31 status letter 03 check
QByteArray answerFrame(quint8 status, quint8 letter);
// 02 31 letter 03 check
QByteArray commandFrame(quint8 letter);
// The record's data blocks, numbered down to 0.
QList<QByteArray> dataBlocks(const QByteArray &record);
// A command frame and the data blocks of its records: one kind as it goes over the line.
QByteArray kindOnTheWire(quint8 letter, const QList<QByteArray> &records = {});

class ScaleScript {
public:
    // behaviour: "" accepts all; "refuse" refuses the command frame; "nak:n" refuses block 0
    // of record n (from 1); "silent:n" never answers block 0 of record n.
    explicit ScaleScript(const QString &behaviour = {});
    ~ScaleScript();

    scalelink::MemoryLink &line() { return m_line; }
    QString summary() const { return m_summary.join(u' '); }
    const QList<QByteArray> &records() const { return m_records; }

private:
    QByteArray answer(QByteArrayView frame);

    platform::ManualClock m_clock;
    scalelink::MemoryLink m_line;
    QString m_mode;
    int m_n = 0;
    int m_record = 0;
    quint8 m_letter = 'E';
    QByteArray m_building;
    QStringList m_summary;
    QList<QByteArray> m_records;
};

} // namespace fixture
