/*
 * Gives a test node a prescribed order of children and its own XML wrapper. The base class builds
 * the node first; initGlobal then sets the icon and the script that runs after the children.
 * addChild corrects the requested position by the kind of script or source and leaves the
 * insertion itself to QZStData. The wrapper element belongs here, while its first child element is
 * read and written by QZStNodeTest.
 */
#include "qzstnodeobjecttesting.h"

#include "qzstfile.h"
#include "qzstnodefileref.h"
#include "qzstnodesource.h"
#include "qzstnodetestscript.h"

#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

QZStNodeObjectTesting::QZStNodeObjectTesting(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeTest(name, pixmap(QStringLiteral("kestrix_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeObjectTesting::QZStNodeObjectTesting(const QDomElement& element, int version, QZStData* parent,
                                             QZStData* after)
    : QZStNodeTest(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeObjectTesting::QZStNodeObjectTesting(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeTest(resource, parent, after)
{
    initGlobal();
}

void QZStNodeObjectTesting::initGlobal()
{
    _pixmap = pixmap(QStringLiteral("kestrix_xpm"));
    setPerlScriptAfterChild(QStringLiteral("Kestrix.pl"));
}

bool QZStNodeObjectTesting::init(const QDomElement& element, int)
{
    return CHECK_TAG(element, "object_testing");
}

void QZStNodeObjectTesting::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<object_testing>\n";
    QZStNodeTest::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</object_testing>\n";
}

unsigned int QZStNodeObjectTesting::settingsMask() const
{
    return 0x800;
}

QString QZStNodeObjectTesting::scriptKind(const QZStData* data)
{
    // Only the part after the last dot counts, so "a.b.zoc" gives "ZOC". Null, or a node that is
    // no file reference, gives an empty string, which matches neither script kind.
    const auto* ref = qobject_cast<const QZStNodeFileRef*>(data);
    return ref ? QFileInfo(ref->fileKey()).suffix().toUpper() : QString();
}

void QZStNodeObjectTesting::addChild(QZStData* data, QZStData* after)
{
    if (!qobject_cast<QZStNodeFileRef*>(data)) {
        QZStData::addChild(data, after);
        return;
    }
    const QString kind = scriptKind(data);
    // A contract script loses its anchor only when that anchor is a test script of another kind.
    // After another contract script, or after a node that is no script, the requested position
    // stands.
    if (kind == QLatin1String("ZOC")) {
        if (after && after->inherits("QZStNodeTestScript") && scriptKind(after) != QLatin1String("ZOC"))
            after = nullptr;
    } else if (kind == QLatin1String("ZOD")) {
        // With a.zoc, b.zoc and c.zod in the tree, a new driver script lands after b.zoc, since
        // the walk stops at c.zod. The node itself does not stop the walk, as it may already be in
        // the tree. Without a leading contract script the caller's position stands.
        QZStData* lastLeading = nullptr;
        for (QZStData* d : childrenOfClass("QZStNodeTestScript", true)) {
            if (d != data && scriptKind(d) != QLatin1String("ZOC"))
                break;
            lastLeading = d;
        }
        if (lastLeading && lastLeading != data)
            after = lastLeading;
    } else if (auto* source = qobject_cast<QZStNodeSource*>(data)) {
        const QZStFile::FileType type = QZStFile::fileType(source->fileKey());
        if ((type == QZStFile::CppFiles || type == QZStFile::HeaderFiles)
            && !(after && after->inherits("QZStNodeSource"))) {
            // Reached when the caller gave no source node to follow; behind another source the
            // caller's position is kept.
            QZStData* end = last();
            // A node that is already the last child stays where it is.
            after = end == data ? data->previousSibling() : end;
        }
    }
    QZStData::addChild(data, after);
}

QStringList QZStNodeObjectTesting::fileFilters()
{
    QStringList filters;
    for (QZStFile::FileType type : {QZStFile::CppFiles, QZStFile::CppTestScripts, QZStFile::HeaderFiles,
                                    QZStFile::DataFiles, QZStFile::UserSourceFiles, QZStFile::NoKnownType})
        filters += QZStFile::fileTypeFilter(type);
    return filters;
}
