// The field codecs on random positions, widths, buffer contents and texts: only their own
// errors (9, 6, 5) may come out, and nothing outside the buffer is touched.
//
// Input: byte 0 chooses the codec; bytes 1 to 4 are two 16-bit positions or a position and
// a width; the rest fills the buffer from position 0 and, read as UTF-16, is the text.
#include "forms/MessageBox.h"
#include "link/XferBuf.h"
#include "platform/RuntimeError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

using namespace scalelink;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *bytes, size_t size)
{
    if (size < 5)
        return 0;
    static const bool quiet = [] {
        forms::setMessageBoxHandler([](const forms::ShownBox &) { return forms::Answer::Ok; });
        return true;
    }();
    (void)quiet;
    qint16 a = 0;
    qint16 b = 0;
    std::memcpy(&a, bytes + 1, 2);
    std::memcpy(&b, bytes + 3, 2);
    const uint8_t *rest = bytes + 5;
    const size_t restSize = size - 5;
    clearXferBuf();
    std::copy_n(rest, std::min<size_t>(restSize, XferBufSize), XferBuf.begin());
    QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(rest), qsizetype(restSize / 2));

    try {
        switch (bytes[0] % 9) {
        case 0: putByte(a, quint8(b)); break;
        case 1: putLineMode(a, b); break;
        case 2: getLineMode(a); break;
        case 3: getText(a, b); break;
        case 4: strToBcd(text); break;
        case 5: bcdToByte(quint8(a)); break;
        case 6: {
            const QString s = bcdToStr(a, b);
            if (s.size() != std::max<qint16>(b, 0))
                __builtin_trap();
            break;
        }
        case 7: forms::valueOrConversionError(hexToInt(text)); break;
        case 8: isHexText(text); break;
        }
    } catch (const platform::RuntimeError &e) {
        if (e.number() != platform::err::IndexOutOfRange && e.number() != platform::err::Overflow
            && e.number() != platform::err::InvalidCall)
            __builtin_trap();
    }
    return 0;
}
