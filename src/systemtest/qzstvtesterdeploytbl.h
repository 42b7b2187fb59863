#ifndef QZSTVTESTERDEPLOYTBL_H
#define QZSTVTESTERDEPLOYTBL_H

#include "gravik_export.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

class QCheckBox;
class QComboBox;
class QDialog;
class QZRes;
class QZStNodeSystemTesting;
class QZStNodeVirtualTester;
struct QZStDeploymentData;

// Appends `s` when no entry equals it; false when it is already there.
GRAVIK_EXPORT bool addStringInQsl(QStringList* list, const QString& s);

// The editor of a system-testing node's deployment rows: row i shows record i of the node's
// deployment list, and every accepted cell edit is written into the record at once (and marks
// the node modified when it changes a value). It owns the rendezvous editor, a modal dialog
// setting the member count of each rendezvous of the script.
class GRAVIK_EXPORT QZStVirtualTesterDeploymentTable : public QTableWidget
{
    Q_OBJECT
public:
    enum Column { Number, Driver, Instance, NetworkNode, AgentPort, Delay, FirstOccurrence, ZriFile };

    QZStVirtualTesterDeploymentTable(QWidget* parent, const char* name);

    void initialize(QZStNodeSystemTesting* node, QZRes* analysis, QList<QZStNodeVirtualTester*>* testers);
    void initInstanceList(QZRes* analysis);
    void newRow(int row);
    void newDataFromRow(int row);
    void initRowFromData(int row, QZStDeploymentData* data);
    void checkInstanceOfVtNode(int row);
    void copyRow(int source, int target);
    void deleteRow(int row);
    // Ends the edit in progress so that its value reaches the record.
    void saveData();

    // The text a cell shows: its item's text, or its combo box's current text.
    QString cellText(int row, int column) const;
    QComboBox* comboBox(int row, int column) const;
    QDialog* rendezvousEditor() const { return _rdvDialog; }
    QCheckBox* rendezvousAutoGenerate() const { return _rdvCheck; }
    QTableWidget* rendezvousTable() const { return _rdvTable; }
    const QStringList& driverNames() const { return _drivers; }
    const QStringList& instanceNames() const { return _instances; }
    const QStringList& machineNames() const { return _machines; }

signals:
    // An accepted edit of a cell: a committed text, a combo box pick or a confirmed host name.
    void valueChanged(int row, int col);

public slots:
    void configureRdv();
    void rdvAccepted();
    void help();

protected slots:
    void checkValue(int row, int col);

private:
    void build();
    void buildRendezvousEditor();
    QComboBox* newCombo(int row, int column, const QStringList& entries, bool editable);
    // The cell holding `combo`; false when it is in none.
    bool cellOf(const QComboBox* combo, int* row, int* column) const;
    void setCellText(int row, int column, const QString& text);
    int cellInteger(int row, int column) const;
    void selectEntry(int row, int column, const QString& value);
    QZStDeploymentData* record(int row) const;
    void relabel(int from);
    void markModified();

    QPointer<QZStNodeSystemTesting> _node;
    QList<QZStDeploymentData*>* _deployments = nullptr;
    QList<QPointer<QZStNodeVirtualTester>> _testers;
    QStringList _drivers;
    QStringList _instances;
    QStringList _machines;
    bool _filling = false;

    QDialog* _rdvDialog = nullptr;
    QCheckBox* _rdvCheck = nullptr;
    QTableWidget* _rdvTable = nullptr;
};

#endif
