#include "qzstfolder.h"

#include "qzstfile.h"
#include "qzstprojectpref.h"

#include <QDomElement>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>

QZStFolder::QZStFolder(const QString& name, QZStData* parent, QZStData* after)
    : QZStData(name, pixmap(QStringLiteral("folder_xpm")), parent, after)
{
    initGlobal();
}

QZStFolder::QZStFolder(const QDomElement& element, int version, QZStData* parent, QZStData* after)
    : QZStData(element.firstChildElement(), version, parent, after)
{
    _pixmap = pixmap(QStringLiteral("folder_xpm"));
    init(element, version);
    initGlobal();
}

void QZStFolder::initGlobal()
{
    _open = true;
    _automatic = true;
}

QZStFolder* QZStFolder::accept(const QString& name)
{
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        if (auto* sub = qobject_cast<QZStFolder*>(c))
            if (QZStFolder* taker = sub->accept(name))
                return taker;
    for (const QString& piece : _filter.value().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        // A match from the first character on; it need not reach the end of the name.
        QString re = QRegularExpression::wildcardToRegularExpression(piece);
        if (re.endsWith(QLatin1String("\\z")))
            re.chop(2);
        const QRegularExpression rx(re, QRegularExpression::CaseInsensitiveOption);
        if (rx.match(name).hasMatch())
            return this;
    }
    return nullptr;
}

QZStFile* QZStFolder::file(const QString& key) const
{
    for (QZStData* d : childrenOfClass("QZStFile", true))
        if (QZStFile::isEqualKeys(static_cast<QZStFile*>(d)->fileKey(), key))
            return static_cast<QZStFile*>(d);
    return nullptr;
}

QZStFile* QZStFolder::addFile(const QString& key, bool quiet)
{
    Q_UNUSED(quiet);
    if (QZStFile* known = file(key))
        return known;
    QZStFolder* taker = accept(QFileInfo(key).fileName());
    if (!taker)
        taker = this;
    auto* f = new QZStFile(key, taker, taker->last());
    taker->addChild(f, f->previousSibling());
    return f;
}

bool QZStFolder::automaticFileInformation() const
{
    QZStProjectPref* prefs = preferences();
    return prefs ? _automatic && prefs->autoTag() : _automatic;
}

void QZStFolder::init(const QDomElement& element, int version)
{
    if (!CHECK_TAG(element, "folder"))
        return;
    const QDomElement filters = element.firstChildElement(QStringLiteral("filters"));
    if (!CHECK_TAG(filters, "filters"))
        return;
    _filter = xmlValueToString(filters.text());
    const QDomElement children = element.firstChildElement(QStringLiteral("folder_child"));
    if (!children.isNull())
        initChildren(children, version, QStringList{QStringLiteral("QZStFolder"), QStringLiteral("QZStFile")});
}

void QZStFolder::write(QTextStream& stream, int indent)
{
    indentXML(stream, indent);
    stream << "<folder>\n";
    QZStData::write(stream, indent + 1);
    toStream(stream, "filters", stringToXMLValue(_filter.value()), indent + 1);
    indentXML(stream, indent + 1);
    stream << "<folder_child>\n";
    for (QZStData* c = firstChild(); c; c = c->nextSibling())
        c->write(stream, indent + 2);
    indentXML(stream, indent + 1);
    stream << "</folder_child>\n";
    indentXML(stream, indent);
    stream << "</folder>\n";
}

QMenu* QZStFolder::popupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStFolder::addChildPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStFolder::addNextPopupMenu(QWidget*)
{
    return nullptr;
}

QMenu* QZStFolder::viewPopupMenu(QWidget*)
{
    return nullptr;
}

void QZStFolder::localActionMenuItems(QMenu*) {}

QStringList QZStFolder::vcsItems()
{
    return QStringList();
}

void QZStFolder::doubleClickAction() {}
