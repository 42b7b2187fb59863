#ifndef QZFILTERSMGREDITOR_H
#define QZFILTERSMGREDITOR_H

#include "gravik_export.h"

#include <QDialog>
#include <QPointer>
#include <QTreeWidgetItem>

class QPushButton;
class QTreeWidget;
class QZFilter;
class QZFilterEditor;
class QZFiltersMgr;

// A row of the filter manager dialog: the filter's label with a check box that switches the
// filter on and off at once. The filter is guarded; the dialog drops a row whose filter is gone.
class GRAVIK_EXPORT QZFMDlgLVI : public QTreeWidgetItem
{
public:
    QZFMDlgLVI(QTreeWidget* list, QZFilter* filter);

    void setData(int column, int role, const QVariant& value) override;

    QPointer<QZFilter> filter;

protected:
    // The filter's `enabled` follows the check box.
    virtual void stateChange(bool on);
};

// The modal dialog "Filters" of a filter manager: create, edit, remove, enable, import and
// export its filters. Every command acts on the manager's filters at once.
class GRAVIK_EXPORT QZFiltersMgrEditor : public QDialog
{
    Q_OBJECT
public:
    QZFiltersMgrEditor(QZFiltersMgr* manager, QWidget* parent = nullptr, const char* name = nullptr,
                       Qt::WindowFlags f = Qt::WindowFlags());
    ~QZFiltersMgrEditor() override;

    void addFilter(QZFilter* filter, bool select);
    void updateEnabled(QZFilter* filter);
    QZFilter* filterAt(unsigned index) const;
    QZFilter* fromName(const QString& id) const;

    // Asks the host to show the dialog's help.
    virtual void help();
    // The filter editor for the manager's kind of filter; none in the base class.
    virtual QZFilterEditor* createEditor(QWidget* parent, const char* name);

    QZFiltersMgr* manager;
    QTreeWidget* list = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* helpButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* newButton = nullptr;
    QPushButton* removeButton = nullptr;
    QPushButton* importButton = nullptr;
    QPushButton* exportButton = nullptr;
    bool modified = false;
    QZFilterEditor* filterEditor = nullptr;

private slots:
    void clickedHelp();
    void clickedEdit();
    void clickedNew();
    void clickedRemove();
    void updateEnable();
    void clickedImport();
    void clickedExport();
    // Drops the rows whose filter has been deleted.
    void dropDeadRows();

private:
    // Creates the filter editor with its prototype; false when there is none.
    bool makeFilterEditor();
    void showStatus(const QString& message);
};

#endif
