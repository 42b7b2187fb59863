/*
 * Wraps the unit-testing selection frame in a dialog with Close and Help. The dialog disables
 * itself when built, and initialize hands script and result to the frame before enabling it, so
 * the pages cannot be used until the frame has been set up.
 */
#include "qzstunittestingvirtualtesterdialog.h"

#include "qzstdata.h"
#include "qzstsystemtestingvirtualtesterdialog.h"
#include "qzstunittestingvirtualtesterframe.h"
#include "qzstnodetestscript.h"
#include "studiointerface.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QZStUnitTestingVirtualTesterDialog::QZStUnitTestingVirtualTesterDialog(QWidget* parent, const char* name, bool modal,
                                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags),
      _frame(new QZStUnitTestingVirtualTesterFrame(this)),
      _close(new QPushButton(tr("&Close", "Push Button Text"), this)),
      _help(new QPushButton(tr("&Help", "Push Button Text"), this)),
      _layout(new QVBoxLayout(this)),
      _buttons(new QHBoxLayout)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Test Selection", "Dialog Caption"));
    layOutTestSelection(_layout, _buttons, _frame, _close, _help);
    // accept only has to end the dialog, as the frame has already stored the changes in the
    // script.
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(_help, &QPushButton::clicked, this, &QZStUnitTestingVirtualTesterDialog::help);
    setEnabled(false);
}

void QZStUnitTestingVirtualTesterDialog::initialize(QZStNodeTestScript* script, QZRes* result)
{
    _frame->initialize(script, result);
    if (!isEnabled())
        setEnabled(true);
}

void QZStUnitTestingVirtualTesterDialog::help()
{
    // Without a host interface the click does nothing.
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#ut-vt-service-family"), 3, 1);
}
