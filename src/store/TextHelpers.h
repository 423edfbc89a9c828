#pragma once
// The status line and the text helpers that count bytes of code page 949, as the scale's
// records and the fixed-width fields measure text.
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace store {

// Panel 1 of the main window's status bar. Empty text: "준비" and the default mouse pointer;
// busy: the text followed by ", 기다려 주십시오...". Redraws at once.
void ShowStatus(const QString &text, bool busy);

qint16 AnsiLen(const QString &s);
qint16 ByteBoundary(const QString &s, qint16 n);
QString AnsiLeft(const QString &s, qint16 n);
QString RepeatText(const QString &text, qint16 count);
QString SqueezeRight(const QString &s);
QString ZeroFill(const QString &s);

// The leading number of a text: blanks are skipped, then an optional sign, digits and one
// decimal point; 0 when there is no number.
double Val(const QString &s);
// Val of a text held as UTF-8, as the file gives it back.
double valOfUtf8(QByteArrayView utf8);
// The same for a plain whole number (blanks, a sign, up to 15 digits), which never fails;
// nullopt for any other text, which needs the full reading.
std::optional<double> plainVal(QByteArrayView utf8);

} // namespace store
