/*
 * Declares a frame that combines a table of tester rows with the push buttons that act on it. A
 * caller constructs the frame, then hands initialize() the system-testing node, the analysis and
 * the tester list. The accessors give out the child widgets themselves, so a change made through
 * them shows in the frame.
 */
#ifndef QZSTVIRTUALTESTERDEPLOYMENTFRAME_H
#define QZSTVIRTUALTESTERDEPLOYMENTFRAME_H

#include "gravik_export.h"

#include <QFrame>
#include <QList>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QZRes;
class QZStNodeSystemTesting;
class QZStNodeVirtualTester;
class QZStVirtualTesterDeploymentTable;

// The deployment table with the buttons that add, copy and remove rows, open the rendezvous
// editor and show the advanced columns. Disabled until initialize().
class GRAVIK_EXPORT QZStVirtualTesterDeploymentFrame : public QFrame
{
    Q_OBJECT
public:
    QZStVirtualTesterDeploymentFrame(QWidget* parent, const char* name = nullptr, Qt::WindowFlags f = Qt::WindowFlags());

    // The tester list comes by pointer, so the call itself makes no copy of it.
    void initialize(QZStNodeSystemTesting* node, QZRes* analysis, QList<QZStNodeVirtualTester*>* testers);
    QZStVirtualTesterDeploymentTable* table() const { return _table; }
    QPushButton* addButton() const { return _add; }
    QPushButton* copyButton() const { return _copy; }
    QPushButton* removeButton() const { return _remove; }
    QPushButton* rendezvousButton() const { return _rendezvous; }
    QPushButton* advancedButton() const { return _advanced; }

protected slots:
    void newvt();
    void copyvt();
    void removevt();
    void showAdvOpt(bool on);

private:
    void enableRowButtons();

    // The pointers start null, so an accessor returns null until its widget has been assigned.
    QHBoxLayout* _layout = nullptr;
    QGroupBox* _group = nullptr;
    QZStVirtualTesterDeploymentTable* _table = nullptr;
    QPushButton* _add = nullptr;
    QPushButton* _copy = nullptr;
    QPushButton* _remove = nullptr;
    QPushButton* _rendezvous = nullptr;
    QPushButton* _advanced = nullptr;
};

#endif
