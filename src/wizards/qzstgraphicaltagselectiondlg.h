#ifndef QZSTGRAPHICALTAGSELECTIONDLG_H
#define QZSTGRAPHICALTAGSELECTIONDLG_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"

#include <QDialog>

class QZStGraphicalTagSelector;

// The "Testability Metrics Graph" dialog: the graph with the list of chosen items, and the
// options of the graph. After OK the caller reads the list's checked rows.
class GRAVIK_EXPORT QZStGraphicalTagSelectionDlg : public QDialog
{
    Q_OBJECT
public:
    QZStGraphicalTagSelectionDlg(int language, ComponentSelectionMode mode, QWidget* parent = nullptr,
                                 const char* name = nullptr);

    QZStGraphicalTagSelector* selector;

protected slots:
    void accept() override;
    void reject() override;
    void openOptions();
    void help();

private:
    int _language;
    ComponentSelectionMode _mode;
};

#endif
