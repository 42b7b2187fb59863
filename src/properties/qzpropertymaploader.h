#ifndef QZPROPERTYMAPLOADER_H
#define QZPROPERTYMAPLOADER_H

#include "gravik_export.h"
#include "qzfiledialogmode.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class QZILogMonitor;
class QZProperty;
class QZPropertyGroup;
class QZPropertyMapBool;
class QZPropertyMapComboInt;
class QZPropertyMapComboString;
class QZPropertyMapGroup;
class QZPropertyMapInt;
class QZPropertyMapLineEdit;
class QZPropertyMapListBox;
class QZPropertyMapPathBox;
class QZPropertyMapPathItem;
class QZPropertyMapYesNo;
class QZRes;

// Builds a tree of store-bound properties from a property-description file (resource-file
// language). Errors go to the log monitor given to load(). Subclasses add type words through
// createProperty().
class GRAVIK_EXPORT QZPropertyMapLoader
{
public:
    QZPropertyMapLoader();
    virtual ~QZPropertyMapLoader();
    QZPropertyMapLoader(const QZPropertyMapLoader&) = delete;
    QZPropertyMapLoader& operator=(const QZPropertyMapLoader&) = delete;

    // The property for a type word, with `name`, its kind-specific keys read from `fields`;
    // null (reported) for an unknown word.
    virtual QZProperty* createProperty(const QString& type, const QString& name, QZRes* fields);

    virtual void init(QZPropertyMapGroup* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapInt* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapComboInt* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapBool* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapYesNo* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapLineEdit* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapComboString* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapPathItem* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapListBox* property, const QString& name, QZRes* fields);
    virtual void init(QZPropertyMapPathBox* property, const QString& name, QZRes* fields);

    // The root of the new tree (owned by the caller, bound to no store), or null on any error.
    // Not re-entrant: the reader's error handler and the current monitor are process-wide.
    QZPropertyMapGroup* load(const QString& path, const QMap<QString, int>& filters,
                             const QList<unsigned>& filterGroups, QZILogMonitor* monitor);

    // The common keys: name, whatThis, perlVarName, readonly, apply, unapply, value.
    void loadProperty(QZProperty* property, QZRes* fields);
    QString loadPath(QZRes* fields);
    QString loadType(QZRes* fields);
    QZFileDialogMode loadFileDialogMode(QZRes* fields);
    QStringList loadFileExtension(QZRes* fields);
    // The group that receives the node at `components`, or null.
    QZPropertyGroup* searchPath(const QStringList& components, QZPropertyGroup* root);

    const QMap<QString, int>& filters() const { return _filters; }
    const QList<unsigned>& filterGroups() const { return _filterGroups; }

    // The monitor of the load in progress (null outside a load or when none was given).
    static QZILogMonitor* currentMonitor();
    // Sends text to the current monitor's error(), if any.
    static void reportError(const QString& text);

private:
    struct Record
    {
        QString path;
        QZProperty* property;
        QStringList components;
    };

    QMap<QString, int> _filters;
    QList<unsigned> _filterGroups;
};

// The reader's error handler during load(): "file:line:column:message" to the current monitor.
GRAVIK_EXPORT void _errorHandler(const char* file, int line, int column, const QString& message);

#endif
