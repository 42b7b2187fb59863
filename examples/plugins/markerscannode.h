#ifndef MARKERSCANNODE_H
#define MARKERSCANNODE_H

#include <gravik/qzstnodetest.h>

class QDomElement;
class QTextStream;

// The node kind "marker_scan": a test node whose script, MarkerScan.pl, looks through the
// source files below it for the markers TODO, FIXME and XXX. The script writes the list it
// found to INTDIR/NAME.mks and records it in $LOGFILENAME under the kind "MKS", with a test
// report (kind "ZRD") whose verdict is "ok" when nothing was found. Being a test node, it shows
// a Results row, where the "Markers" viewer opens the list.
//
// In the project file the node is the element <marker_scan> holding the <test> element of a
// test node.
class MarkerScanNode : public QZStNodeTest
{
    Q_OBJECT
public:
    MarkerScanNode(const QString& name, QZStData* parent, QZStData* after);
    MarkerScanNode(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    static QString elementName() { return QStringLiteral("marker_scan"); }

    void write(QTextStream& stream, int indent) override;
    // The scan runs again on a rebuild, when its list was never recorded or is gone, or when a
    // source below the node is newer than the list. (A test node's own rule asks for a test
    // program, which this kind does not make.)
    bool mustRebuilt() override;

protected:
    // The sources are read, not compiled: the children are not built.
    QList<QZStNode*> childrenToBuild() override { return {}; }
};

#endif
