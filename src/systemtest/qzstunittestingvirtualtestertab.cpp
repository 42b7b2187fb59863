/*
 * Groups the Service and Family pages and passes switches and selections on to them. Nothing is
 * connected here: initialize gives both pages the frame, which has to happen before they can
 * report a change.
 */
#include "qzstunittestingvirtualtestertab.h"

#include "qzstunittestingvirtualtesterframe.h"
#include "qzstvirtualtesterqlvtab.h"

QZStUnitTestingVirtualTesterTab::QZStUnitTestingVirtualTesterTab(QWidget* parent, const char* name,
                                                                 Qt::WindowFlags f)
    : QTabWidget(parent), _service(new QZStVirtualTesterServiceTab(this)), _family(new QZStVirtualTesterFamilyTab(this))
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    // Applied only when given, as the QTabWidget constructor takes none.
    if (f)
        setWindowFlags(f);
    addTab(_service, tr("Service", "Tab Bar Name"));
    addTab(_family, tr("Family", "Tab Bar Name"));
}

void QZStUnitTestingVirtualTesterTab::initialize(QZStUnitTestingVirtualTesterFrame* frame)
{
    _frame = frame;
    _service->initialize(frame);
    _family->initialize(frame);
}

void QZStUnitTestingVirtualTesterTab::setUseVtSelection(bool on)
{
    _service->setUseVtSelection(on);
}

bool QZStUnitTestingVirtualTesterTab::useVtSelection() const
{
    return _service->useVtSelection();
}

// Both pages name their switch setter setUseVtSelection; the page chosen here decides which of the
// script's two switches is shown.
void QZStUnitTestingVirtualTesterTab::setUseVtFamilySelection(bool on)
{
    _family->setUseVtSelection(on);
}

bool QZStUnitTestingVirtualTesterTab::useVtFamilySelection() const
{
    return _family->useVtSelection();
}

void QZStUnitTestingVirtualTesterTab::setVtSelServices(const QStringList& sel)
{
    _service->setSelectedElements(sel);
}
