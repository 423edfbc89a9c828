#include "forms/WindowCount.h"

namespace platform {
qint16 OpenWindowCount = 0;
}
