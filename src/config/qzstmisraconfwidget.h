#ifndef QZSTMISRACONFWIDGET_H
#define QZSTMISRACONFWIDGET_H

#include "gravik_export.h"
#include "qzpropertywidget.h"

#include "qzstmisraconfeditor.h"

#include <QDialog>
#include <QPointer>

class QZPathItem;
class QZStPropertyMisra;

// The editor of a configuration's rule file ("misraconf"): a path entry, an edit button that
// opens the rule editor on the file the value names ("<default>": the installation's
// Common/lib/confrule.xml; a relative path: below the project directory) and the reset button.
// "&Ok" writes the edited rules to the file shown, or, for "<default>", to confrule.xml in the
// project directory, and stores that path. Every write replaces the file atomically; a rule file
// that could not be read is never written over.
class GRAVIK_EXPORT QZStMisraConfWidget : public QZPropertyWidget
{
    Q_OBJECT
public:
    QZStMisraConfWidget(QZStPropertyMisra* property, QWidget* parent = nullptr, const char* name = nullptr);

    QZPathItem* pathItem() const { return _pathItem; }
    // The editor of the dialog that edit() opened last; null before and after that dialog closed.
    QZStMisraConfEditor* ruleEditor() const { return _editor; }
    // The dialog that edit() is running, or null.
    QDialog* dialog() const { return _dialog; }

    // The installation's rule file.
    static QString defaultRuleFile();

public slots:
    void update(const QVariant& value) override;
    void commit(const QString& path);
    void edit() override;
    void saveas();

private:
    // The project directory of the edited configuration; empty without one.
    QString projectDirectory() const;
    // Writes the editor's document to `path`; false (the old file kept) with `error` set.
    bool write(const QString& path, QString* error) const;
    void reportSaveFailure(const QString& path, const QString& error);

    QZStPropertyMisra* _misra = nullptr;
    QZPathItem* _pathItem = nullptr;
    QPointer<QZStMisraConfEditor> _editor;
    QPointer<QDialog> _dialog;
};

#endif
