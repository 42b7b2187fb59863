/*
 * Runs a fixed Perl script as a test node and decides when its result is out of date. Both
 * constructors set the same script. write() wraps the base class's XML in an element of the kind's
 * own, and the constructor taking an element undoes this by handing the inner "test" element to
 * the base class.
 */
#include "markerscannode.h"

#include <gravik/qzstnodefileref.h>

#include <QDateTime>
#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char* const kScript = "MarkerScan.pl";

} // namespace

MarkerScanNode::MarkerScanNode(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, QZStData::pixmap(QStringLiteral("icon2_xpm")), parent, after)
{
    setPerlScriptAfterChild(QString::fromLatin1(kScript));
}

MarkerScanNode::MarkerScanNode(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeTest(element.firstChildElement(QStringLiteral("test")), version, parent, after)
{
    // The script is the kind's, never a name read from the file.
    setPerlScriptAfterChild(QString::fromLatin1(kScript));
    setIcon(QZStData::pixmap(QStringLiteral("icon2_xpm")));
}

void MarkerScanNode::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << '<' << elementName() << ">\n";
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</" << elementName() << ">\n";
}

bool MarkerScanNode::mustRebuilt()
{
    if (forceRebuild())
        return true;
    // The checks go from cheap to costly; the sources are looked at only once a list exists to
    // compare with.
    const QString list = outFileName(QStringLiteral("MKS"));
    const QFileInfo listInfo(list);
    if (list.isEmpty() || !listInfo.exists())
        return true;
    const QDateTime scanned = listInfo.lastModified();
    for (QZStData* d : childrenOfClass("QZStNodeFileRef", true)) {
        const QString source = static_cast<QZStNodeFileRef*>(d)->absolutePath();
        // Strictly newer: a source with the list's own time counts as scanned.
        if (QFileInfo(source).lastModified() > scanned)
            return true;
    }
    return false;
}
