/*
 * Keeps a source file's choice between instrumented and integrated, and carries it through the
 * project file, the property panel and the build environment. Each constructor sets the default
 * first and then lets init replace it with what was stored. setMode changes the value and the icon
 * together, so later changes go through it. generateEnv hands the mode to the script and may add
 * the object-information files of the test scripts around this node.
 */
#include "qzstnodesource.h"

#include "qzpropertyattrcomboint.h"
#include "qzres.h"
#include "qzstperlgen.h"

#include <QDomElement>
#include <QTextStream>

QZStNodeSource::QZStNodeSource(QZStFile* file, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(file, pixmap(QStringLiteral("referencefile_xpm")), parent, after)
{
    initGlobal();
}

QZStNodeSource::QZStNodeSource(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(element.firstChildElement(), version, parent, after)
{
    initGlobal();
    init(element, version);
}

QZStNodeSource::QZStNodeSource(QZRes* resource, QZStData* parent, QZStData* after)
    : QZStNodeFileRef(resource, parent, after)
{
    initGlobal();
    init(resource);
}

void QZStNodeSource::initGlobal()
{
    // Runs before init in the reading constructors; the other way round, this default would
    // overwrite the mode just read.
    _mode = int(Instrumented);
    setPerlScriptAfterChild(QStringLiteral("Source.pl"));
}

// --- The <source> element ---

void QZStNodeSource::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "source"))
        return;
    // Child elements are counted: a comment before "integrated" does not hide it.
    const QDomElement second = element.firstChildElement().nextSiblingElement();
    // The element is recognised only as the second child element. When it is missing, the default
    // set by initGlobal stays.
    if (second.tagName() == QLatin1String("integrated"))
        setMode(xmlValueToBool(second.text()) ? Integrated : Instrumented);
    const QDomElement children = element.firstChildElement(QStringLiteral("source_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStNodeUser")});
}

void QZStNodeSource::init(QZRes* resource)
{
    QZResGroup* group = resource ? resource->toResGroup() : nullptr;
    if (!group)
        return;
    QZStAttribute<bool> integrated;
    readBoolVal(group->child(), "integrated", integrated);
    // isSet tells an absent entry from a stored false. An absent one leaves the mode alone, while
    // false sets Instrumented explicitly.
    if (integrated.isSet())
        setMode(integrated.value() ? Integrated : Instrumented);
}

void QZStNodeSource::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<source>\n";
    QZStNodeFileRef::write(stream, indent + 1);
    // Must directly follow what the base class writes, since init looks for this element in second
    // place.
    toStream(stream, "integrated", boolToXMLValue(_mode.value() == Integrated), indent);
    indentXML(stream, indent);
    stream << "<source_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 1);
    indentXML(stream, indent);
    stream << "</source_child>\n";
    indentXML(stream, indent);
    stream << "</source>\n";
}

// --- Mode ---

void QZStNodeSource::setMode(QZStNodeSource::Mode mode)
{
    _mode = int(mode);
    if (mode == Instrumented)
        setIcon(pixmap(QStringLiteral("referencefile_xpm")));
    else if (mode == Integrated)
        setIcon(pixmap(QStringLiteral("integratedfile_xpm")));
}

QZPropertyGroup* QZStNodeSource::propertyGroup()
{
    QZPropertyGroup* group = QZStNodeFileRef::propertyGroup();
    // The property is named "integrated" but labelled "Instrumented", so the choices read
    // inverted: "Yes" stands for 0 and "No" for 1.
    auto* mode = new QZPropertyAttrComboInt(QStringLiteral("integrated"), &_mode);
    mode->setLabel(tr("Instrumented", "Property Name"));
    mode->addChoice(tr("Yes", "Property Data Text"), Instrumented);
    mode->addChoice(tr("No", "Property Data Text"), Integrated);
    // Java sources cannot be switched between instrumented and integrated.
    mode->setReadOnly(languageType() == 8);
    group->addChild(mode);
    return group;
}

void QZStNodeSource::propertyModified(QZProperty* property)
{
    if (property && property->name() == QLatin1String("integrated")) {
        // Goes through setMode rather than relying on the bound attribute, so that the icon
        // changes with the value.
        setMode(Mode(property->value().toInt()));
        setModified(true);
        return;
    }
    QZStNodeFileRef::propertyModified(property);
}

// --- Build ---

void QZStNodeSource::generateEnv(QTextStream& stream)
{
    QZStNodeFileRef::generateEnv(stream);
    stream << "$CODE_INSERTION=" << (_mode.value() == Instrumented ? "1" : "0") << ";\n";

    QZStData* p = parent();
    if (!p)
        return;
    const QList<QZStData*> scripts = p->childrenOfClass("QZStNodeTestScript", true);
    // The class name is compared exactly, so a class derived from the object-testing node does not
    // match. Directly under such a node the list is written even when empty; under any other
    // parent, only when there are test scripts.
    if (qstrcmp(p->metaObject()->className(), "QZStNodeObjectTesting") != 0 && scripts.isEmpty())
        return;
    QStringList files;
    for (QZStData* d : scripts) {
        QStringList own;
        // Each script fills a fresh list, which is then merged without duplicates in order of
        // first appearance: a, b from one script and b, c from the next give a, b, c.
        static_cast<QZStNode*>(d)->outFileNames(QStringLiteral("ZOI"), own);
        for (const QString& f : std::as_const(own))
            if (!files.contains(f))
                files << f;
    }
    determineRelativePathFiles(files);
    stream << "@OTIFILES=(";
    for (int i = 0; i < files.size(); ++i)
        stream << (i ? "," : "") << '\'' << QZStPerlGen::safePath(files.at(i), nullptr) << '\'';
    stream << ");\n";
}

unsigned int QZStNodeSource::settingsMask() const
{
    return 0x4000;
}

bool QZStNodeSource::mustRebuilt()
{
    return QZStNodeFileRef::mustRebuilt();
}

void QZStNodeSource::setCurrentConfiguration(const QString& name)
{
    QZStNodeFileRef::setCurrentConfiguration(name);
}
