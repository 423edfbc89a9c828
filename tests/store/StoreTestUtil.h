#pragma once
// Small helpers shared by the store's tests.
#include "platform/RuntimeError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>

namespace storetest {

// Runs f and returns the number of the error it raised, 0 when none.
inline int errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const platform::RuntimeError &e) {
        return e.number();
    }
    return 0;
}

inline QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace storetest
