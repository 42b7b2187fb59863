#ifndef QZSTSYSTEMTESTINGVIRTUALTESTERDIALOG_H
#define QZSTSYSTEMTESTINGVIRTUALTESTERDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QZRes;
class QZStSystemTestingVirtualTesterFrame;
class QZStNodeSystemTestingScript;
class QWidget;

// The layout of both "Test Selection" dialogs: the frame, then "&Close" and "&Help" at the right.
void layOutTestSelection(QVBoxLayout* layout, QHBoxLayout* buttons, QWidget* frame, QPushButton* close,
                         QPushButton* help);

// "Test Selection": the drivers of a system-testing script. The frame writes every change into the nodes at once; "&Close"
// accepts. Disabled until initialized.
class GRAVIK_EXPORT QZStSystemTestingVirtualTesterDialog : public QDialog
{
    Q_OBJECT
public:
    explicit QZStSystemTestingVirtualTesterDialog(QWidget* parent = nullptr, const char* name = nullptr,
                                               bool modal = true, Qt::WindowFlags flags = Qt::WindowFlags());

    void initialize(QZStNodeSystemTestingScript* script, QZRes* result, QStringList* names);
    QZStSystemTestingVirtualTesterFrame* frame() const { return _frame; }
    QPushButton* closeButton() const { return _close; }
    QPushButton* helpButton() const { return _help; }

protected slots:
    void help();

private:
    QZStSystemTestingVirtualTesterFrame* _frame;
    QPushButton* _close;
    QPushButton* _help;
    QVBoxLayout* _layout;
    QHBoxLayout* _buttons;
};

#endif
