#ifndef QZSTTSPMANAGER_H
#define QZSTTSPMANAGER_H

#include "gravik_export.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class QTextEdit;

// The modal dialog "Target Support Package": the installed packages, one row each in the order
// of the installed list, and a details panel below with every value of the highlighted
// package's description. Reload scans the TSP directories again. Whether the panel was open is
// kept in QSettings ("/QZTSPDialog/details_open"), stored by Close only.
class GRAVIK_EXPORT QZSTTSPManager : public QDialog
{
    Q_OBJECT
public:
    explicit QZSTTSPManager(QWidget* parent = nullptr, const char* name = nullptr);

    // Refills the package list from the installed list.
    void updateList();

    QListWidget* packageList() const { return _list; }
    QTextEdit* detailsView() const { return _details; }
    QPushButton* detailsButton() const { return _detailsButton; }

public slots:
    void close();

protected slots:
    void reload();
    void help();

private slots:
    // Fills the details panel for the package at `index` of the installed list.
    void updateInfo(int index);

private:
    QListWidget* _list = nullptr;
    QTextEdit* _details = nullptr;
    QPushButton* _detailsButton = nullptr;
};

#endif
