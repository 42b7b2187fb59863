// The module-prefixed include form of the installed headers.
#include <gravik/qzres.h>

bool consumerHasPrefixedHeaders()
{
    return QZRes::errorCount() >= 0;
}
