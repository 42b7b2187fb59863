/*
 * Moves settings between a store and two text forms, with the property tree as the guide to names
 * and types. Both directions walk the tree depth first, but nesting is not carried over: write()
 * puts out one flat run of elements, and the read functions look up the properties of nested
 * groups at that same level. Properties of one name in two groups therefore share one entry. A
 * name missing from the input leaves its stored value alone.
 */
#include "qzpropertyserializer.h"

#include "qzproperty.h"
#include "qzpropertystore.h"
#include "qzres.h"
#include "qzxml.h"

#include <QDomElement>
#include <QHash>
#include <QTextStream>

namespace {

bool isStringList(QZResList* list)
{
    return list && list->isListOf(QZRes::String);
}

// entries is the first entry of the resource group and is passed on unchanged into nested groups.
// The property's type decides which kind of entry is accepted; one of another kind is passed over
// and the store keeps what it had.
void readEntries(QZPropertyStore* store, QZPropertyGroup* group, QZRes* entries)
{
    for (QZProperty* p : group->children()) {
        if (p->isGroup()) {
            readEntries(store, static_cast<QZPropertyGroup*>(p), entries);
            continue;
        }
        const QString name = p->name();
        QZRes* e = entries->search(name.toUtf8().constData(), '.');
        if (!e)
            continue;
        switch (p->type()) {
        case QMetaType::QVariantMap: {
            QZResList* list = e->toResList();
            if (!isStringList(list))
                break;
            QMap<QString, QVariant> map;
            for (QZRes* item = list->child(); item; item = item->next()) {
                // Split at the first "=" only, so values may hold "=" themselves.
                const QString text = item->toResString()->value();
                const int eq = text.indexOf(QLatin1Char('='));
                // Drops an item without "=" (eq is -1) and one with an empty key (eq is 0).
                // "a=b=c" gives key a with "b=c", and a repeated key keeps its last value.
                if (eq <= 0)
                    continue;
                map.insert(text.left(eq), QVariant(text.mid(eq + 1)));
            }
            store->setProperty(name, map);
            break;
        }
        case QMetaType::QString:
        case QMetaType::QByteArray:
            if (QZResString* s = e->toResString())
                store->setProperty(name, s->value());
            break;
        case QMetaType::QStringList: {
            QZResList* list = e->toResList();
            if (!isStringList(list))
                break;
            QStringList strings;
            for (QZRes* item = list->child(); item; item = item->next())
                strings << item->toResString()->value();
            store->setProperty(name, strings);
            break;
        }
        case QMetaType::Int:
        case QMetaType::UInt:
            if (QZResInt* i = e->toResInt())
                store->setProperty(name, i->value());
            break;
        case QMetaType::Bool:
            if (QZResBoolean* b = e->toResBoolean())
                store->setProperty(name, b->value());
            break;
        default:
            break;
        }
    }
}

// Looks properties up by name, so the order of elements in the document does not matter. An
// element that is present but empty is still converted and stored.
void readElements(QZPropertyStore* store, QZPropertyGroup* group, const QHash<QString, QDomNode>& children)
{
    for (QZProperty* p : group->children()) {
        if (p->isGroup()) {
            readElements(store, static_cast<QZPropertyGroup*>(p), children);
            continue;
        }
        const QString name = p->name();
        const QDomNode node = children.value(name);
        // Text and comment nodes are in the map too, under names such as #text; isElement() keeps
        // them out.
        if (node.isNull() || !node.isElement())
            continue;
        const QString text = node.toElement().text();
        switch (p->type()) {
        case QMetaType::QVariantMap:
            store->setProperty(name, QZXML::toMap(text));
            break;
        case QMetaType::QString:
        case QMetaType::QByteArray:
            store->setProperty(name, QZXML::toString(text));
            break;
        case QMetaType::QStringList:
            store->setProperty(name, QZXML::toStringList(text));
            break;
        case QMetaType::Int:
            store->setProperty(name, QZXML::toInt(text));
            break;
        case QMetaType::UInt:
            store->setProperty(name, QZXML::toUInt(text));
            break;
        case QMetaType::Bool:
            store->setProperty(name, QZXML::toBool(text));
            break;
        default:
            break;
        }
    }
}

} // namespace

void QZPropertySerializer::write(QZPropertyStore* store, QZPropertyGroup* group, QTextStream& ts, int indent)
{
    if (!store || !group)
        return;
    // A value that merely shows through from an inherited store fails hasProperty() and is left
    // out, so reading the output back does not turn it into a local value.
    for (QZProperty* p : group->children()) {
        if (p->isGroup())
            write(store, static_cast<QZPropertyGroup*>(p), ts, indent);
        else if (store->hasProperty(p->name()))
            QZXML::toStream(ts, p->name(), store->property(p->name()), indent);
    }
}

void QZPropertySerializer::write(QZPropertyStore* store, QZPropertyGroup* group, const QString& tag,
                                 QTextStream& ts, int indent)
{
    // The tags are written even when store or group is null, because the null check sits in the
    // inner write(); the result is then an empty element.
    QZXML::indent(ts, indent);
    ts << '<' << tag << ">\n";
    write(store, group, ts, indent + 1);
    QZXML::indent(ts, indent);
    ts << "</" << tag << ">\n";
}

void QZPropertySerializer::read(QZPropertyStore* store, QZPropertyGroup* group, const QDomElement& element)
{
    if (!store || !group)
        return;
    // The first direct child node of each name, as QDomNode::namedItem finds it, in one pass.
    QHash<QString, QDomNode> children;
    for (QDomNode n = element.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QString name = n.nodeName();
        // With two elements of one name holding 1 and 2, the value read is 1.
        if (!children.contains(name))
            children.insert(name, n);
    }
    readElements(store, group, children);
}

void QZPropertySerializer::read(QZPropertyStore* store, QZPropertyGroup* group, QZRes* res)
{
    if (!store || !group || !res)
        return;
    QZResGroup* g = res->toResGroup();
    // readEntries() calls search() on the first child, so a group without entries has to stop
    // here.
    if (!g || !g->child())
        return;
    readEntries(store, group, g->child());
}
