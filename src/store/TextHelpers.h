#pragma once
// Text helpers of the stored fields (the byte counts of code page 949 are platform/Cp949.h).
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace store {

QString repeatText(const QString &text, qint16 count);

// The leading number of a text: blanks are skipped, then an optional sign, digits and one
// decimal point; 0 when there is no number.
double val(const QString &s);
// val of a text held as UTF-8, as the file gives it back.
double valOfUtf8(QByteArrayView utf8);
// The same for a plain whole number (blanks, a sign, up to 15 digits), which never fails;
// nullopt for any other text, which needs the full reading.
std::optional<double> plainVal(QByteArrayView utf8);

} // namespace store
