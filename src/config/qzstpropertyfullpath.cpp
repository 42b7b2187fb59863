/*
 * Shows a path with its macros expanded and made absolute by the node, or merely cleaned when
 * there is none.
 */
#include "qzstpropertyfullpath.h"

#include "qzfileutil.h"
#include "qzstdata.h"
#include "qzstprjmacroanalyse.h"

QString QZStPropertyFullPath::displayValue()
{
    const QString text = value().toString();
    if (!_node)
        return QZFileUtil::cleanDirPath(text);
    QZStPrjMacroAnalyse macros(_node);
    return _node->determineAbsolutePathFile(macros.analyse(text, QString(), nullptr));
}
