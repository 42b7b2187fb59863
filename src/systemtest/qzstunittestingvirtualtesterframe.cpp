/*
 * Carries a test script's service and family selection between the script's fields and the tabs.
 * initialize copies the fields into the tabs; the setters compare an incoming value with the
 * script, store a real difference and call markScript. The script is held by a QPointer, so once
 * it is deleted the setters do nothing.
 */
#include "qzstunittestingvirtualtesterframe.h"

#include "qzstnodetestscript.h"
#include "qzstunittestingvirtualtestertab.h"
#include "qzstvirtualtesterqlvtab.h"

#include <QHBoxLayout>

QZStUnitTestingVirtualTesterFrame::QZStUnitTestingVirtualTesterFrame(QWidget* parent, const char* name,
                                                                     Qt::WindowFlags flags)
    : QFrame(parent, flags), _layout(new QHBoxLayout(this)), _tab(new QZStUnitTestingVirtualTesterTab(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addSpacing(10);
    _layout->addWidget(_tab);
    _layout->addSpacing(10);
    setEnabled(false);
}

void QZStUnitTestingVirtualTesterFrame::initialize(QZStNodeTestScript* script, QZRes* result)
{
    if (!isEnabled())
        setEnabled(true);
    // Stored before the tabs are filled, so a page that reports a value back meets an equal one
    // and marks nothing.
    _script = script;
    _result = result;
    _tab->initialize(this);
    // Without a script there are no fields to show, and the setters ignore what they get.
    if (!script)
        return;
    _tab->setUseVtSelection(script->use_vtselection);
    _tab->setUseVtFamilySelection(script->use_vtfamselection);
    _tab->setVtSelServices(script->cas_selection);
    _tab->familyTab()->setSelectedElements(script->fam_selection);
}

// The setters test the script for null before they call this. inherits compares class names
// through Qt's meta-objects and accepts derived classes too.
void QZStUnitTestingVirtualTesterFrame::markScript()
{
    _script->setModified(true);
    // A unit-testing script plays its selections only once it is rebuilt.
    if (_script->inherits("QZStNodeUnitTestingScript"))
        _script->setForceRebuild(true);
}

void QZStUnitTestingVirtualTesterFrame::setSelectedServices(const QStringList& paths)
{
    if (!_script || _script->cas_selection == paths)
        return;
    _script->cas_selection = paths;
    markScript();
}

void QZStUnitTestingVirtualTesterFrame::setSelectedFamilies(const QStringList& paths)
{
    if (!_script || _script->fam_selection == paths)
        return;
    _script->fam_selection = paths;
    markScript();
}

void QZStUnitTestingVirtualTesterFrame::setUseVTSelection(bool on)
{
    if (!_script || _script->use_vtselection == on)
        return;
    _script->use_vtselection = on;
    markScript();
}

void QZStUnitTestingVirtualTesterFrame::setUseVTFamilySelection(bool on)
{
    if (!_script || _script->use_vtfamselection == on)
        return;
    _script->use_vtfamselection = on;
    markScript();
}
