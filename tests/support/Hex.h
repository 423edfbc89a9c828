#pragma once
// Bytes written by hand in hexadecimal, for golden frames and records:
//   "02 31 49"    bytes, blanks between them optional ("3070" is 30 70)
//   "00*5"        a byte (or a group of them) repeated five times
//   "00-0F"       the run 00 01 ... 0F
// A malformed word stops the test program, so a typo never turns into other bytes.
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace testsupport {

namespace hexdetail {

inline QByteArray strictHex(const QByteArray &word, const QByteArray &text)
{
    bool ok = !word.isEmpty() && word.size() % 2 == 0;
    for (char c : word)
        ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!ok)
        qFatal("hex: bad word \"%s\" in \"%s\"", word.constData(), text.constData());
    return QByteArray::fromHex(word);
}

} // namespace hexdetail

inline QByteArray hex(QByteArrayView text)
{
    QByteArray out;
    const QByteArray all = text.toByteArray();
    for (const QByteArray &word : all.simplified().split(' ')) {
        if (word.isEmpty())
            continue;
        if (const qsizetype dash = word.indexOf('-'); dash >= 0) {
            const QByteArray first = hexdetail::strictHex(word.left(dash), all);
            const QByteArray last = hexdetail::strictHex(word.mid(dash + 1), all);
            if (first.size() != 1 || last.size() != 1 || quint8(first[0]) > quint8(last[0]))
                qFatal("hex: bad run \"%s\" in \"%s\"", word.constData(), all.constData());
            for (int b = quint8(first[0]); b <= quint8(last[0]); ++b)
                out.append(char(b));
            continue;
        }
        const qsizetype star = word.indexOf('*');
        const QByteArray bytes = hexdetail::strictHex(star < 0 ? word : word.left(star), all);
        bool ok = true;
        const int times = star < 0 ? 1 : word.mid(star + 1).toInt(&ok);
        if (!ok || times < 0)
            qFatal("hex: bad repeat \"%s\" in \"%s\"", word.constData(), all.constData());
        for (int i = 0; i < times; ++i)
            out += bytes;
    }
    return out;
}

inline QByteArray hex(const char *text)
{
    return hex(QByteArrayView(text));
}

inline QByteArray hex(QStringView text)
{
    return hex(QByteArrayView(text.toLatin1()));
}

} // namespace testsupport
