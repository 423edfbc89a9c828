/*
 * Pads the switch number with zeros: 7 becomes "cSw007".
 */
#include "store/fields/Config.h"

using namespace Qt::StringLiterals;

namespace store::config {

QString switchName(int n)
{
    return u"cSw"_s + QString::number(n).rightJustified(3, u'0');
}

} // namespace store::config
