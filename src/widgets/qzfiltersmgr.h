#ifndef QZFILTERSMGR_H
#define QZFILTERSMGR_H

#include "gravik_export.h"
#include "qzfilter.h"

#include <QByteArray>
#include <QDomDocument>
#include <QObject>
#include <QPointer>
#include <QString>

class QDomElement;
class QWidget;
class QZFiltersMgrEditor;

// The filters of one place of use. An item passes when one enabled filter matches it. The
// manager owns the filters in its list (it deletes those still listed when it is destroyed)
// and its manager dialog.
//
// Filter files ("*.xfl") hold a document type "Gravik-Filters" and a document element
// "filters" whose children are written by the exported filters' xmlSave and read back by the
// manager's xmlLoad. They are stored in the local 8-bit encoding without an XML declaration.
class GRAVIK_EXPORT QZFiltersMgr : public QObject
{
    Q_OBJECT
public:
    // Outcome of reading a filter file.
    enum LoadResult { Loaded, CannotOpen, CannotParse, NoFiltersElement, CannotLoadFilters };

    QZFiltersMgr();
    ~QZFiltersMgr() override;

    bool filterActive() const;
    bool match(void* item, void* data);
    // Takes the filter at index out of the list and deletes it (its dialog rows go with it);
    // false for an index out of range.
    bool remove(int index);

    // Runs the manager dialog modally, creating it at the first call; false when none can be
    // created.
    virtual bool edit(QWidget* parent = nullptr, const char* name = nullptr);
    virtual QZFiltersMgrEditor* createEditor(QWidget* parent, const char* name);
    // A new filter for the dialog's "New..."; a derived manager returns one holding its groups.
    virtual QZFilter* createFilter();
    // Puts the filters described under `filters` into the list; false on failure (always, in the
    // base class).
    virtual bool xmlLoad(QDomDocument& doc, QDomElement& filters);

    // Makes the dialog's check box follow the filter's `enabled`.
    void updateEnabled(QZFilter* filter);
    QZFilter* fromName(const QString& id) const;
    // Appends the filter (the manager takes it over) and adds a selected row for it in the dialog.
    void addFilter(QZFilter* filter);
    bool hasModification() const;

    // Reads filter-file text (local 8-bit) and hands its "filters" element to xmlLoad.
    LoadResult loadFilters(const QByteArray& content);
    LoadResult importFile(const QString& fileName);
    // The filter-file document of the given filters, in order (each one's xmlSave).
    static QDomDocument filterDocument(const QList<QZFilter*>& filters);
    // Writes the document's text atomically; false when the file cannot be written completely.
    static bool writeFilterFile(const QString& fileName, const QDomDocument& doc);

    QZFilterList filters;
    bool modified = false;
    QPointer<QZFiltersMgrEditor> editor;
};

#endif
