#ifndef QZSTUNITTESTINGVIRTUALTESTERDIALOG_H
#define QZSTUNITTESTINGVIRTUALTESTERDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QZRes;
class QZStUnitTestingVirtualTesterFrame;
class QZStNodeTestScript;

// "Test Selection": the services and families a unit-testing script plays. The frame writes every change into the nodes at once; "&Close"
// accepts. Disabled until initialized.
class GRAVIK_EXPORT QZStUnitTestingVirtualTesterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QZStUnitTestingVirtualTesterDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                               bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    void initialize(QZStNodeTestScript* script, QZRes* result);
    QZStUnitTestingVirtualTesterFrame* frame() const { return _frame; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* helpButton() const { return _help; }

protected slots:
    void help();

private:
    QZStUnitTestingVirtualTesterFrame* _frame;
    QPushButton* _close;
    QPushButton* _help;
    QVBoxLayout* _layout;
    QHBoxLayout* _buttons;
};

#endif
