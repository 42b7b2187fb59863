#ifndef QZSTSYSTEMTESTINGVIRTUALTESTERFRAME_H
#define QZSTSYSTEMTESTINGVIRTUALTESTERFRAME_H

#include "gravik_export.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QZRes;
#include "qzstnodesystemtestingscript.h"
#include "qzstnodevirtualtester.h"
class QZStSystemTestingVirtualTesterTab;

// The last top-level row of a list, null when it is empty.
GRAVIK_EXPORT QTreeWidgetItem* getLastLevelItem(QTreeWidget* list);

// The drivers of a system-testing script: their list with New, Copy and Remove, and the tabs of
// the chosen driver. Every change goes into the nodes at once; a real change marks the node
// that holds it modified, an equal value marks nothing. The wizard reuses the frame.
class GRAVIK_EXPORT QZStSystemTestingVirtualTesterFrame : public QFrame
{
    Q_OBJECT
public:
    explicit QZStSystemTestingVirtualTesterFrame(QWidget* parent = nullptr, const char* name = nullptr,
                                                 Qt::WindowFlags flags = Qt::WindowFlags());

    void initialize(QZStNodeSystemTestingScript* script, QZRes* result, QStringList* names);

    QZStNodeSystemTestingScript* script() const { return _script.data(); }
    QZStNodeVirtualTester* currentVT() const { return _current.data(); }
    QZRes* analysis() const { return _result; }

    // Setters of the tabs, for the current driver; nothing without one.
    void setInstance(const QString& instance);
    // The current target's settings stay when it is picked again.
    void setTsp(const QString& name);
    void setSelectedScenarios(const QStringList& paths);
    void setSelectedFamilies(const QStringList& paths);
    void setUseVTSelection(bool on);
    void setUseVTFamilySelection(bool on);

    void setDefaultApi(const QStringList& files);
    // A new driver of that name (simplified), with the default API files; false when the name
    // is taken (whatever the case), holds "." or ",", or no driver was created.
    bool addVT(const QString& name);
    void createDefaultApi(QZStNodeVirtualTester* driver);

    QTreeWidget* driverList() const { return _list; }
    QZStSystemTestingVirtualTesterTab* tab() const { return _tab; }
    QPushButton* newButton() const { return _new; }
    QPushButton* copyButton() const { return _copy; }
    QPushButton* removeButton() const { return _remove; }

protected slots:
    void updatevt(QTreeWidgetItem* row);
    void newvt();
    void copyvt();
    void removevt();

private:
    bool nameTaken(const QString& name) const;
    static bool nameRefused(const QString& name);
    void setDriverButtons(bool on);
    void markDriver();

    QPushButton* _new = nullptr;
    QPushButton* _copy = nullptr;
    QPushButton* _remove = nullptr;
    QHBoxLayout* _layout = nullptr;
    QTreeWidget* _list = nullptr;
    QGroupBox* _group = nullptr;
    QZStSystemTestingVirtualTesterTab* _tab = nullptr;
    QPointer<QZStNodeSystemTestingScript> _script;
    QPointer<QZStNodeVirtualTester> _current;
    QZRes* _result = nullptr;
    QStringList* _names = nullptr;
    QStringList _defaultApi;
};

#endif
