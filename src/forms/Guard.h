#pragma once
// The boundary of every handler of a menu, button or window event: a failure shows
// "description(number) 에러입니다." under the program's title and never leaves through the
// event loop.
#include "forms/MessageBox.h"
#include "platform/RuntimeError.h"

#include <exception>

namespace forms {

template <class F>
void guarded(F &&f, const QString &title = scaleTitle())
{
    try {
        f();
    } catch (const platform::RuntimeError &e) {
        messageBox(platform::errorText(e), title);
    } catch (const std::exception &e) {
        messageBox(QString::fromLocal8Bit(e.what()), title);
    }
}

} // namespace forms
