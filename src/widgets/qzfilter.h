#ifndef QZFILTER_H
#define QZFILTER_H

#include "gravik_export.h"

#include <QList>
#include <QObject>
#include <QString>

class QDomDocument;
class QDomElement;

// A list of object pointers that deletes its items on clear(), removeItem() and destruction
// while auto-deleting is on (off by default). Plain QList operations never delete.
template <typename T>
class QZFilterPtrList : public QList<T*>
{
public:
    QZFilterPtrList() = default;
    // A copy holds the same objects and does not auto-delete.
    QZFilterPtrList(const QZFilterPtrList& other) : QList<T*>(other) {}
    QZFilterPtrList& operator=(const QZFilterPtrList& other)
    {
        if (this != &other) {
            clear();
            QList<T*>::operator=(other);
        }
        return *this;
    }
    ~QZFilterPtrList() { clear(); }

    bool autoDelete() const { return _autoDelete; }
    void setAutoDelete(bool on) { _autoDelete = on; }

    // Takes the item at index out of the list (deleting it when auto-deleting); false for an
    // index out of range.
    bool removeItem(qsizetype index)
    {
        if (index < 0 || index >= this->size())
            return false;
        T* item = this->takeAt(index);
        if (_autoDelete)
            delete item;
        return true;
    }
    void clear()
    {
        QList<T*> items;
        items.swap(*this);
        if (_autoDelete)
            qDeleteAll(items);
    }

private:
    bool _autoDelete = false;
};

// One test of an item: a type code defined by the group class, a pattern text and a case switch.
class GRAVIK_EXPORT QZFilterExpr : public QObject
{
    Q_OBJECT
public:
    QZFilterExpr();
    QZFilterExpr(unsigned type, const QString& text, bool caseSensitive);
    QZFilterExpr(const QZFilterExpr& other);
    ~QZFilterExpr() override;

    virtual void setText(const QString& text);
    // The test itself; false in the base class.
    virtual bool match(void* item, void* data, bool wildcard);

    unsigned type = 0;
    QString text;
    bool caseSensitive = false;
};

class GRAVIK_EXPORT QZFilterExprList : public QZFilterPtrList<QZFilterExpr>
{
};

// Expressions combined by "all" or "any", optionally inverted. The group class defines the
// expression types that its editor page offers.
class GRAVIK_EXPORT QZFilterExprGroup : public QObject
{
    Q_OBJECT
public:
    QZFilterExprGroup();
    // Copies the switches; the copy starts without expressions.
    QZFilterExprGroup(const QZFilterExprGroup& other);
    ~QZFilterExprGroup() override;

    virtual QString groupName() const;
    virtual QString groupTag() const;
    virtual QString strType(unsigned type) const;
    virtual QString typeName(unsigned type) const;
    virtual unsigned toType(const QString& key, bool* ok) const;
    virtual unsigned exprCount() const;
    virtual unsigned exprTypeAt(unsigned index);
    virtual bool canHandle(unsigned type) const;
    virtual bool exprNeedText(unsigned type) const;
    virtual bool exprNeedCaseSensitive(unsigned type) const;
    virtual bool haveDisable() const;
    virtual bool haveCaseSensitive() const;
    virtual bool match(void* item, void* data, bool wildcard);
    virtual QZFilterExpr* createExpr();

    bool all = true;
    bool enabled = true;
    bool invert = false;
    QZFilterExprList exprs;  // owned (auto-deleting)
};

class GRAVIK_EXPORT QZFilterExprGroupList : public QZFilterPtrList<QZFilterExprGroup>
{
};

// A named, user-editable filter: a list of groups joined by "or". Its identifier is the object
// name; `name` is the label shown to the user.
class GRAVIK_EXPORT QZFilter : public QObject
{
    Q_OBJECT
public:
    QZFilter();
    // Owns its groups (auto-deleting list).
    QZFilter(const QString& name, bool enabled);
    // Shares the groups of `other` without owning them.
    QZFilter(const QZFilter& other);
    ~QZFilter() override;

    virtual bool match(void* item, void* data);
    virtual QString xmlTag() const;
    // Appends the filter's element to `parent` for a filter file; nothing in the base class.
    virtual void xmlSave(QDomDocument& doc, QDomElement& parent);
    // Reads the filter back from its element; false in the base class.
    virtual bool xmlLoad(QDomDocument& doc, QDomElement& element);

    QString name;
    bool enabled = false;
    bool modified = false;
    bool wildcard = false;
    QZFilterExprGroupList groups;
};

class GRAVIK_EXPORT QZFilterList : public QZFilterPtrList<QZFilter>
{
public:
    // The first filter whose object name is `id`, or null.
    QZFilter* fromName(const QString& id) const;
};

#endif
