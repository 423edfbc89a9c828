/*
 * Holds the one definition of the counter its header declares extern.
 */
#include "forms/WindowCount.h"

namespace forms {
qint16 OpenWindowCount = 0;
}
