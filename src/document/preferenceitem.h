#ifndef PREFERENCEITEM_H
#define PREFERENCEITEM_H

#include "gravik_export.h"

#include <QObject>
#include <QString>

// A page of the host's preference dialog: its title, tag and help tag, and its place in the page
// tree (the first sub-page and the next page at the same level). An item does not own the
// items it links.
class GRAVIK_EXPORT PreferenceItem : public QObject
{
    Q_OBJECT
public:
    PreferenceItem(const QString& title, const QString& tag, const QString& helpTag);
    ~PreferenceItem() override;

    virtual QString title() const;
    virtual QString tag() const;
    virtual QString helpTag() const;
    virtual PreferenceItem* child() const;
    virtual PreferenceItem* next() const;
    virtual void setChild(PreferenceItem* child);
    virtual void setNext(PreferenceItem* next);

private:
    QString _title;
    QString _tag;
    QString _helpTag;
    PreferenceItem* _child = nullptr;
    PreferenceItem* _next = nullptr;
};

#endif
