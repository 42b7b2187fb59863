/*
 * Decides whether an item passes a filter and supplies neutral defaults for classes that define
 * real tests. QZFilter::match asks its groups in turn and accepts on the first that matches; each
 * group asks its expressions and combines the answers. The base expression matches nothing and the
 * base group offers no types, so useful behaviour comes from overrides. Ownership lies in the
 * lists: their auto-delete flag decides whether clearing them in a destructor deletes the objects.
 */
#include "qzfilter.h"

#include <QDomDocument>
#include <QDomElement>

// ---- QZFilterExpr

QZFilterExpr::QZFilterExpr() = default;

// During construction the virtual setText resolves to this class's version, so an override in a
// derived class does not see the initial text.
QZFilterExpr::QZFilterExpr(unsigned type, const QString& text, bool caseSensitive)
    : type(type), caseSensitive(caseSensitive)
{
    setText(text);
}

QZFilterExpr::QZFilterExpr(const QZFilterExpr& other)
    : QObject(), type(other.type), caseSensitive(other.caseSensitive)
{
    setText(other.text);
}

QZFilterExpr::~QZFilterExpr() = default;

void QZFilterExpr::setText(const QString& t)
{
    text = t;
}

bool QZFilterExpr::match(void*, void*, bool)
{
    return false;
}

// ---- QZFilterExprGroup

// A group owns its expressions; a copied group starts with none, so none is ever shared.
QZFilterExprGroup::QZFilterExprGroup()
{
    exprs.setAutoDelete(true);
}

QZFilterExprGroup::QZFilterExprGroup(const QZFilterExprGroup& other)
    : QObject(), all(other.all), enabled(other.enabled), invert(other.invert)
{
    exprs.setAutoDelete(true);
}

QZFilterExprGroup::~QZFilterExprGroup()
{
    exprs.clear();
}

QString QZFilterExprGroup::groupName() const
{
    return QString();
}

QString QZFilterExprGroup::groupTag() const
{
    return QStringLiteral("group");
}

QString QZFilterExprGroup::strType(unsigned) const
{
    return QString();
}

QString QZFilterExprGroup::typeName(unsigned) const
{
    return QStringLiteral("<unknown>");
}

// Failure is told through ok, which may be null; the returned 0 alone can't be told from a type
// code 0.
unsigned QZFilterExprGroup::toType(const QString&, bool* ok) const
{
    if (ok)
        *ok = false;
    return 0;
}

unsigned QZFilterExprGroup::exprCount() const
{
    return 0;
}

unsigned QZFilterExprGroup::exprTypeAt(unsigned)
{
    return 0;
}

bool QZFilterExprGroup::canHandle(unsigned) const
{
    return false;
}

bool QZFilterExprGroup::exprNeedText(unsigned) const
{
    return false;
}

bool QZFilterExprGroup::exprNeedCaseSensitive(unsigned) const
{
    return false;
}

bool QZFilterExprGroup::haveDisable() const
{
    return false;
}

bool QZFilterExprGroup::haveCaseSensitive() const
{
    return false;
}

// Stops at the first expression that settles the result. With all and invert set and answers true,
// false, the second returns true. An empty group that is not inverted gives true for "all" and
// false for "any".
bool QZFilterExprGroup::match(void* item, void* data, bool wildcard)
{
    for (QZFilterExpr* e : std::as_const(exprs)) {
        const bool m = e->match(item, data, wildcard);
        if (all && !m)
            return invert;
        if (!all && m)
            return !invert;
    }
    // No decision: every expression matched ("all") or none did ("any").
    return all ? !invert : invert;
}

QZFilterExpr* QZFilterExprGroup::createExpr()
{
    return new QZFilterExpr();
}

// ---- QZFilter

QZFilter::QZFilter() = default;

QZFilter::QZFilter(const QString& name, bool enabled)
    : name(name), enabled(enabled)
{
    groups.setAutoDelete(true);
}

// The copied list does not auto-delete, so the destructor only drops the pointers; the groups must
// outlive their use through this copy.
QZFilter::QZFilter(const QZFilter& other)
    : QObject(), name(other.name), enabled(other.enabled), modified(other.modified),
      wildcard(other.wildcard), groups(other.groups)
{
}

QZFilter::~QZFilter()
{
    groups.clear();
}

bool QZFilter::match(void* item, void* data)
{
    for (QZFilterExprGroup* g : std::as_const(groups)) {
        if (g->match(item, data, wildcard))
            return true;
    }
    return false;
}

QString QZFilter::xmlTag() const
{
    return QStringLiteral("filter");
}

void QZFilter::xmlSave(QDomDocument&, QDomElement&)
{
}

bool QZFilter::xmlLoad(QDomDocument&, QDomElement&)
{
    return false;
}

// ---- QZFilterList

QZFilter* QZFilterList::fromName(const QString& id) const
{
    for (QZFilter* f : *this) {
        if (f->objectName() == id)
            return f;
    }
    return nullptr;
}
