#ifndef PREFERENCEITEM_H
#define PREFERENCEITEM_H

#include "gravik_export.h"
#include "preferencepageinterface.h"

#include <QObject>
#include <QString>

// A page of the host's preference dialog: its title, tag and help tag, and its place in the page
// tree (the first sub-page and the next page at the same level). An item owns the items it
// links: destroying it destroys the sub-tree below it and the pages after it. setChild() and
// setNext() only store the link; an item replaced there goes back to the caller. The concrete pages supply the widget and the four dialog operations; a page
// holds its widgets guarded, so that without a widget (never made, or gone with the host's
// dialog) it touches none and keeps its settings.
class GRAVIK_EXPORT PreferenceItem : public QObject, public PreferencePageInterface
{
    Q_OBJECT
public:
    PreferenceItem(const QString& title, const QString& tag, const QString& helpTag);
    ~PreferenceItem() override;

    QString title() const override;
    QString tag() const override;
    QString helpTag() const override;
    PreferenceItem* child() const override;
    PreferenceItem* next() const override;
    virtual void setChild(PreferenceItem* child);
    virtual void setNext(PreferenceItem* next);
    QWidget* createWidget(QWidget* parent) override = 0;
    void updateContents() override = 0;
    void apply() override = 0;
    void cancel() override = 0;
    void defaults() override = 0;

private:
    QString _title;
    QString _tag;
    QString _helpTag;
    PreferenceItem* _child = nullptr;
    PreferenceItem* _next = nullptr;
};

#endif
