/*
 * Holds the three pages of a driver and links the Scenario and Family switches to the frame.
 * Values come down from the frame through the setters here; a changed switch goes back up through
 * the two change slots. That way back exists once initialize has stored the frame, handed it to
 * the pages and made the connections.
 */
#include "qzstsystemtestingvirtualtestertab.h"

#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzstvirtualtestergeneraltab.h"
#include "qzstvirtualtesterqlvtab.h"

#include <QCheckBox>

QZStSystemTestingVirtualTesterTab::QZStSystemTestingVirtualTesterTab(QWidget* parent, const char* name,
                                                                     Qt::WindowFlags f)
    : QTabWidget(parent),
      _general(new QZStVirtualTesterGeneralTab(this)),
      _scenario(new QZStVirtualTesterScenarioTab(this)),
      _family(new QZStVirtualTesterFamilyTab(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // QTabWidget's constructor takes no window flags, so given flags are applied afterwards.
    if (f)
        setWindowFlags(f);
    addTab(_general, tr("General", "Tab Bar Name"));
    addTab(_scenario, tr("Scenario", "Tab Bar Name"));
    addTab(_family, tr("Family", "Tab Bar Name"));
}

void QZStSystemTestingVirtualTesterTab::initialize(QZStSystemTestingVirtualTesterFrame* frame)
{
    _frame = frame;
    _general->initialize(frame);
    _scenario->initialize(frame);
    _family->initialize(frame);
    // toggled also fires when updatevt changes the switch through a setter here; the frame then
    // finds an equal value and ignores it. UniqueConnection keeps a second initialize from
    // connecting again and reporting a change twice.
    connect(_scenario->switchBox(), &QCheckBox::toggled, this, &QZStSystemTestingVirtualTesterTab::changeVtSelection,
            Qt::UniqueConnection);
    connect(_family->switchBox(), &QCheckBox::toggled, this,
            &QZStSystemTestingVirtualTesterTab::changeVtFamilySelection, Qt::UniqueConnection);
}

void QZStSystemTestingVirtualTesterTab::changeVtSelection(bool on)
{
    if (_frame)
        _frame->setUseVTSelection(on);
}

void QZStSystemTestingVirtualTesterTab::changeVtFamilySelection(bool on)
{
    if (_frame)
        _frame->setUseVTFamilySelection(on);
}

void QZStSystemTestingVirtualTesterTab::setUseVtSelection(bool on)
{
    _scenario->setUseVtSelection(on);
}

bool QZStSystemTestingVirtualTesterTab::useVtSelection() const
{
    return _scenario->useVtSelection();
}

void QZStSystemTestingVirtualTesterTab::setUseVtFamilySelection(bool on)
{
    _family->setUseVtSelection(on);
}

bool QZStSystemTestingVirtualTesterTab::useVtFamilySelection() const
{
    return _family->useVtSelection();
}

void QZStSystemTestingVirtualTesterTab::setVtSelScenarios(const QStringList& sel)
{
    _scenario->setSelectedElements(sel);
}
