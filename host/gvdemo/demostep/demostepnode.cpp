/*
 * Runs a fixed script after the children of a container node and keeps the node's XML inside an
 * outer <step> element. Writing nests the container's own output one level deeper, and the reading
 * constructor unwraps it before the container parses it. The rebuild check adds a look at the
 * recorded output files on disk to the container's own answer.
 */
#include "demostepnode.h"

#include "qzstconfiguration.h"

#include <QDomElement>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char* const kScript = "Step.pl";

} // namespace

DemoStepNode::DemoStepNode(const QString& name, QZStData* parent, QZStData* after)
    : QZStNodeContainer(name, QZStData::pixmap(QStringLiteral("icon2_xpm")), parent, after)
{
    setPerlScriptAfterChild(QString::fromLatin1(kScript));
}

DemoStepNode::DemoStepNode(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeContainer(groupElement(element, nullptr), version, parent, after)
{
    bool ok = false;
    // The call in the initializer list runs before the base exists, when _valid can't be set yet,
    // so the check is repeated here for its result.
    groupElement(element, &ok);
    if (!ok)
        _valid = false;
    // The script is the kind's, never a name taken from the file.
    setPerlScriptAfterChild(QString::fromLatin1(kScript));
    setIcon(QZStData::pixmap(QStringLiteral("icon2_xpm")));
}

// The <group> element inside <step>; a null element (and `ok` false, with the reason in the
// last error string) when `step` is not a <step> holding one.
QDomElement DemoStepNode::groupElement(const QDomElement& step, bool* ok)
{
    const QDomElement group = step.firstChildElement();
    // A <step> without child elements gives a null element, whose empty tag name fails this test
    // too.
    const bool good = step.tagName() == elementName() && group.tagName() == QLatin1String("group");
    if (ok) {
        *ok = good;
        if (!good)
            CHECK_TAG(group, "group");
    }
    return good ? group : QDomElement();
}

void DemoStepNode::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << '<' << elementName() << ">\n";
    QZStNodeContainer::write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</" << elementName() << ">\n";
}

bool DemoStepNode::ownFilesPresent()
{
    const QString prefix = outFileNameKey(QString());
    bool any = false;
    const QMap<QString, QStringList> files = outFileNameMap();
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!it.key().startsWith(prefix))
            continue;
        for (const QString& file : it.value()) {
            if (!QFileInfo::exists(determineAbsolutePathFile(file)))
                return false;
            any = true;
        }
    }
    // Still false when no key matched or the matching lists were empty, so a step with nothing
    // recorded counts as due.
    return any;
}

bool DemoStepNode::mustRebuilt()
{
    // The disk is looked at only when the container itself sees no reason to build.
    return QZStNodeContainer::mustRebuilt() || !ownFilesPresent();
}

bool DemoStepNode::acceptDrop(QZStData* item) const
{
    return QZStNodeContainer::acceptDrop(item) || qobject_cast<DemoStepNode*>(item) != nullptr;
}
