#ifndef QZSTVIRTUALTESTERDEPLOYMENTDIALOG_H
#define QZSTVIRTUALTESTERDEPLOYMENTDIALOG_H

#include "gravik_export.h"

#include <QDialog>
#include <QList>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QZRes;
class QZStNodeSystemTesting;
class QZStNodeVirtualTester;
class QZStVirtualTesterDeploymentFrame;

// The modal "Deployment Configuration" dialog of a system-testing node: the deployment frame
// and a Close button that takes over the cell being edited. Disabled until initialize().
class GRAVIK_EXPORT QZStVirtualTesterDeploymentDialog : public QDialog
{
    Q_OBJECT
public:
    QZStVirtualTesterDeploymentDialog(QWidget* parent, const char* name = nullptr, bool modal = true,
                                      Qt::WindowFlags f = Qt::WindowFlags());

    void initialize(QZStNodeSystemTesting* node, QZRes* analysis, QList<QZStNodeVirtualTester*>* testers);
    QZStVirtualTesterDeploymentFrame* frame() const { return _frame; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* helpButton() const { return _help; }

protected slots:
    void help();
    void saveAndClose();

private:
    QZStVirtualTesterDeploymentFrame* _frame = nullptr;
    QVBoxLayout* _layout = nullptr;
    QHBoxLayout* _buttons = nullptr;
    QPushButton* _close = nullptr;
    QPushButton* _help = nullptr;
};

#endif
