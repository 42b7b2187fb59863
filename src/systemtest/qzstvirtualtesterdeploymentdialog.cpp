/*
 * Shows the deployment frame in a dialog and saves the table on closing. The dialog is disabled
 * until initialize has passed node, analysis and testers to the frame. The Close button runs
 * saveAndClose, which has the table save its data before the dialog accepts; Help opens a page
 * through the host interface.
 */
#include "qzstvirtualtesterdeploymentdialog.h"

#include "qzstdata.h"
#include "qzstvirtualtesterdeploymentframe.h"
#include "qzstvtesterdeploytbl.h"
#include "studiointerface.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QZStVirtualTesterDeploymentDialog::QZStVirtualTesterDeploymentDialog(QWidget* parent, const char* name, bool modal,
                                                                     Qt::WindowFlags f)
    : QDialog(parent, f)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWindowTitle(tr("Deployment Configuration", "Dialog Caption"));
    _layout = new QVBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addSpacing(5);
    _frame = new QZStVirtualTesterDeploymentFrame(this, "deploymentFrame");
    _layout->addWidget(_frame);
    _layout->addSpacing(5);
    _buttons = new QHBoxLayout;
    _buttons->addSpacing(10);
    // The stretch takes the spare width and keeps Close and Help at the right edge.
    _buttons->addStretch();
    _close = new QPushButton(tr("&Close", "Push Button Text"), this);
    _buttons->addWidget(_close);
    _buttons->addSpacing(10);
    _help = new QPushButton(tr("&Help", "Push Button Text"), this);
    _buttons->addWidget(_help);
    _buttons->addSpacing(10);
    _layout->addLayout(_buttons);
    _layout->addSpacing(5);
    connect(_close, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentDialog::saveAndClose);
    connect(_help, &QPushButton::clicked, this, &QZStVirtualTesterDeploymentDialog::help);
    setEnabled(false);
}

void QZStVirtualTesterDeploymentDialog::initialize(QZStNodeSystemTesting* node, QZRes* analysis,
                                                   QList<QZStNodeVirtualTester*>* testers)
{
    _frame->initialize(node, analysis, testers);
    setEnabled(true);
}

// saveData comes first, so that it has run by the time accept ends the dialog and a caller goes
// on.
void QZStVirtualTesterDeploymentDialog::saveAndClose()
{
    _frame->table()->saveData();
    accept();
}

void QZStVirtualTesterDeploymentDialog::help()
{
    // Without a host interface the click is ignored.
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#st-vt-deployment"), 3, 1);
}
