/*
 * Builds the frames of the scale link and plays the scale's end of it. Constructing a ScaleScript
 * installs its clock and line as the current ones; frames from the program then reach answer(),
 * which gathers data blocks until block 0 completes a record. The summary is noted before the
 * reply is chosen, so refused and unanswered records appear in it too. The object must outlive the
 * send, since its destructor resets both pointers.
 */
#include "ScaleScript.h"

namespace fixture {

QByteArray answerFrame(quint8 status, quint8 letter)
{
    QByteArray a("\x02\x31", 2);
    a += char(status);
    a += char(letter);
    a += char(0x03);
    a += char(0x31 ^ status ^ letter ^ 0x03);
    return a;
}

QByteArray commandFrame(quint8 letter)
{
    QByteArray a("\x02\x31", 2);
    a += char(letter);
    a += char(0x03);
    a += char(0x31 ^ letter ^ 0x03);
    return a;
}

QList<QByteArray> dataBlocks(const QByteArray &record)
{
    QList<QByteArray> blocks;
    // An exact multiple ends in a full block: 500 bytes give blocks 1 and 0 of 250 each, while 501
    // give 2, 1 and 0 with one byte in block 0. An empty record gives no block.
    int top = int(record.size()) / 250, rest = int(record.size()) % 250;
    if (rest == 0) {
        --top;
        rest = 250;
    }
    for (int n = top; n >= 0; --n) {
        const QByteArray data = record.mid((top - n) * 250, n > 0 ? 250 : rest);
        QByteArray b("\x02\x31", 2);
        b += char(n);
        b += char(data.size());
        b += data;
        b += char(0x03);
        quint8 x = 0;
        // The check leaves out the leading 02 and covers 31 up to and including 03.
        for (qsizetype i = 1; i < b.size(); ++i)
            x ^= quint8(b[i]);
        b += char(x);
        blocks.append(b);
    }
    return blocks;
}

QByteArray kindOnTheWire(quint8 letter, const QList<QByteArray> &records)
{
    QByteArray out = commandFrame(letter);
    for (const QByteArray &r : records)
        for (const QByteArray &b : dataBlocks(r))
            out += b;
    return out;
}

ScaleScript::ScaleScript(const QString &behaviour)
{
    platform::setClock(&m_clock);
    scalelink::setCurrentLink(&m_line);
    const QStringList parts = behaviour.split(u':');
    m_mode = parts.value(0);
    // Without a colon this is 0, which matches no record, as counting starts at 1.
    m_n = parts.value(1).toInt();
    m_line.setResponder([this](QByteArrayView frame) { return answer(frame); });
}

ScaleScript::~ScaleScript()
{
    scalelink::setCurrentLink(nullptr);
    platform::setClock(nullptr);
}

QByteArray ScaleScript::answer(QByteArrayView frame)
{
    const quint8 third = quint8(frame[2]);
    if (frame.size() == 6 && (third == 0x30 || third == 0x31))
        return {}; // the program's answer to a frame the test fed it
    if (frame.size() == 5 && scalelink::isCommandLetter(third)) {
        m_summary.append(QString(QChar(char16_t(third))));
        m_letter = third;
        return answerFrame(m_mode == u"refuse" ? 0x30 : 0x31, third);
    }
    // A data block: number third, its data from offset 4.
    m_building += QByteArray(frame.data() + 4, qsizetype(quint8(frame[3])));
    if (third != 0)
        return answerFrame(0x31, m_letter);
    ++m_record;
    m_summary.append(QStringLiteral("R"));
    m_records.append(m_building);
    m_building.clear();
    if (m_record == m_n && m_mode == u"silent")
        return {};
    return answerFrame(m_record == m_n && m_mode == u"nak" ? 0x30 : 0x31, m_letter);
}

} // namespace fixture
