/*
 * Builds the modal-by-default window around the test selection frame and forwards the script, its
 * analysis result and the tester names to it. The constructor leaves the window disabled;
 * initialize() has to run before the user can work in it.
 */
#include "qzstsystemtestingvirtualtesterdialog.h"

#include "qzstdata.h"
#include "qzstsystemtestingvirtualtesterframe.h"
#include "qzstnodesystemtestingscript.h"
#include "studiointerface.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QZStSystemTestingVirtualTesterDialog::QZStSystemTestingVirtualTesterDialog(QWidget* parent, const char* name, bool modal,
                                                                       Qt::WindowFlags flags)
    : QDialog(parent, flags),
      _frame(new QZStSystemTestingVirtualTesterFrame(this)),
      _close(new QPushButton(tr("&Close", "Push Button Text"), this)),
      _help(new QPushButton(tr("&Help", "Push Button Text"), this)),
      _layout(new QVBoxLayout(this)),
      _buttons(new QHBoxLayout)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Test Selection", "Dialog Caption"));
    // The button row has no parent until this call adds it to the main layout, which then owns it.
    layOutTestSelection(_layout, _buttons, _frame, _close, _help);
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(_help, &QPushButton::clicked, this, &QZStSystemTestingVirtualTesterDialog::help);
    // Disabling the dialog also disables the frame and both buttons, so nothing can be edited
    // before there is a script.
    setEnabled(false);
}

void layOutTestSelection(QVBoxLayout* layout, QHBoxLayout* buttons, QWidget* frame, QPushButton* close,
                         QPushButton* help)
{
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacing(5);
    layout->addWidget(frame);
    layout->addSpacing(5);
    layout->addLayout(buttons);
    buttons->setSpacing(10);
    // The stretch takes the spare width and pushes both buttons to the right.
    buttons->addStretch();
    buttons->addWidget(close);
    buttons->addSpacing(10);
    buttons->addWidget(help);
    buttons->addSpacing(10);
    layout->addSpacing(5);
    close->setDefault(true);
}

void QZStSystemTestingVirtualTesterDialog::initialize(QZStNodeSystemTestingScript* script, QZRes* result, QStringList* names)
{
    // The frame is filled first, so it is enabled only with its data in place. Later calls just
    // refill it.
    _frame->initialize(script, result, names);
    if (!isEnabled())
        setEnabled(true);
}

void QZStSystemTestingVirtualTesterDialog::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#st-vt-configuration"), 3, 1);
}
