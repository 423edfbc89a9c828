#pragma once
// Small helpers shared by the store's tests.
#include <QByteArray>
#include <QFile>
#include <QString>

namespace storetest {

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace storetest
