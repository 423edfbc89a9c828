#pragma once
// OpenWindowCount: how many counted windows (editors and the send confirmation) are open.
// "파일 열기" and "자료수신" refuse to run while it is above 0.
#include <QtGlobal>

namespace forms {

extern qint16 OpenWindowCount;

inline void countWindowOpened() { ++OpenWindowCount; }
inline void countWindowClosed()
{
    if (--OpenWindowCount < 0)
        OpenWindowCount = 0;
}

} // namespace forms
