#ifndef QZSTUNITTESTINGVIRTUALTESTERFRAME_H
#define QZSTUNITTESTINGVIRTUALTESTERFRAME_H

#include "gravik_export.h"

#include <QFrame>
#include <QPointer>
#include <QStringList>

class QHBoxLayout;
class QZRes;
#include "qzstnodetestscript.h"
class QZStUnitTestingVirtualTesterTab;

// The service and family selection of a test script. Every change goes into the node at once;
// a real change marks it modified and, for a unit-testing script, forces its rebuild.
class GRAVIK_EXPORT QZStUnitTestingVirtualTesterFrame : public QFrame
{
    Q_OBJECT
public:
    explicit QZStUnitTestingVirtualTesterFrame(QWidget* parent = nullptr, const char* name = nullptr,
                                               Qt::WindowFlags flags = Qt::WindowFlags());

    void initialize(QZStNodeTestScript* script, QZRes* result);

    QZStNodeTestScript* script() const { return _script.data(); }
    QZRes* analysis() const { return _result; }
    QZStUnitTestingVirtualTesterTab* tab() const { return _tab; }

    void setSelectedServices(const QStringList& paths);
    void setSelectedFamilies(const QStringList& paths);
    void setUseVTSelection(bool on);
    void setUseVTFamilySelection(bool on);

private:
    void markScript();

    QHBoxLayout* _layout;
    QZStUnitTestingVirtualTesterTab* _tab;
    QPointer<QZStNodeTestScript> _script;
    QZRes* _result = nullptr;
};

#endif
