#ifndef QZSTSYSTEMTESTINGVIRTUALTESTERTAB_H
#define QZSTSYSTEMTESTINGVIRTUALTESTERTAB_H

#include "gravik_export.h"

#include <QPointer>
#include <QTabWidget>

class QZStSystemTestingVirtualTesterFrame;
class QZStVirtualTesterFamilyTab;
class QZStVirtualTesterGeneralTab;
class QZStVirtualTesterScenarioTab;

// The pages of a system-testing driver: General, Scenario and Family. The switches of the
// Scenario and Family pages go to the frame whenever they change.
class GRAVIK_EXPORT QZStSystemTestingVirtualTesterTab : public QTabWidget
{
    Q_OBJECT
public:
    explicit QZStSystemTestingVirtualTesterTab(QWidget* parent = nullptr, const char* name = nullptr,
                                               Qt::WindowFlags f = Qt::WindowFlags());

    void initialize(QZStSystemTestingVirtualTesterFrame* frame);
    void setUseVtSelection(bool on);
    bool useVtSelection() const;
    void setUseVtFamilySelection(bool on);
    bool useVtFamilySelection() const;
    // Shows a driver's scenario selection as it is stored; nothing is written back.
    void setVtSelScenarios(const QStringList& sel);

    QZStVirtualTesterGeneralTab* generalTab() const { return _general; }
    QZStVirtualTesterScenarioTab* scenarioTab() const { return _scenario; }
    QZStVirtualTesterFamilyTab* familyTab() const { return _family; }

private slots:
    void changeVtSelection(bool on);
    void changeVtFamilySelection(bool on);

private:
    QZStVirtualTesterGeneralTab* _general;
    QZStVirtualTesterScenarioTab* _scenario;
    QZStVirtualTesterFamilyTab* _family;
    QPointer<QZStSystemTestingVirtualTesterFrame> _frame;
};

#endif
