#ifndef QZSTUNITTESTINGVIRTUALTESTERTAB_H
#define QZSTUNITTESTINGVIRTUALTESTERTAB_H

#include "gravik_export.h"

#include <QPointer>
#include <QTabWidget>

class QZStUnitTestingVirtualTesterFrame;
class QZStVirtualTesterFamilyTab;
class QZStVirtualTesterServiceTab;

// The pages of a unit-testing script's selection: Service and Family. Each page tells the frame
// itself when its switch is clicked.
class GRAVIK_EXPORT QZStUnitTestingVirtualTesterTab : public QTabWidget
{
    Q_OBJECT
public:
    explicit QZStUnitTestingVirtualTesterTab(QWidget* parent = nullptr, const char* name = nullptr,
                                             Qt::WindowFlags f = Qt::WindowFlags());

    void initialize(QZStUnitTestingVirtualTesterFrame* frame);
    void setUseVtSelection(bool on);
    bool useVtSelection() const;
    void setUseVtFamilySelection(bool on);
    bool useVtFamilySelection() const;
    // Shows a service selection as it is stored; nothing is written back.
    void setVtSelServices(const QStringList& sel);

    QZStVirtualTesterServiceTab* serviceTab() const { return _service; }
    QZStVirtualTesterFamilyTab* familyTab() const { return _family; }

private:
    QZStVirtualTesterServiceTab* _service;
    QZStVirtualTesterFamilyTab* _family;
    QPointer<QZStUnitTestingVirtualTesterFrame> _frame;
};

#endif
