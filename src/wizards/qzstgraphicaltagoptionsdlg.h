#ifndef QZSTGRAPHICALTAGOPTIONSDLG_H
#define QZSTGRAPHICALTAGOPTIONSDLG_H

#include "gravik_export.h"
#include "qzstgraphicaltagitem.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QLineEdit;

// The options of the metrics graph: the metric of each axis, the grid step of each axis and
// whether unit names are written beside the points. The members hold the choice after OK.
class GRAVIK_EXPORT QZStGraphicalTagOptionsDlg : public QDialog
{
    Q_OBJECT
public:
    QZStGraphicalTagOptionsDlg(int horizontalMetric, int verticalMetric, int horizontalStep, int verticalStep,
                               bool displayUnitNames, int language, ComponentSelectionMode mode,
                               QWidget* parent = nullptr, const char* name = nullptr);

    int horizontalMetric;
    int verticalMetric;
    int horizontalStep;
    int verticalStep;
    bool displayUnitNames;

    QButtonGroup* horizontalGroup() const { return _horizontalGroup; }
    QButtonGroup* verticalGroup() const { return _verticalGroup; }
    QLineEdit* horizontalStepEdit() const { return _horizontalStepEdit; }
    QLineEdit* verticalStepEdit() const { return _verticalStepEdit; }
    QCheckBox* unitNamesBox() const { return _unitNames; }

protected slots:
    void accept() override;
    void reject() override;
    void help();

private:
    ComponentSelectionMode _mode;
    QButtonGroup* _horizontalGroup;
    QButtonGroup* _verticalGroup;
    QLineEdit* _horizontalStepEdit;
    QLineEdit* _verticalStepEdit;
    QCheckBox* _unitNames;
};

#endif
