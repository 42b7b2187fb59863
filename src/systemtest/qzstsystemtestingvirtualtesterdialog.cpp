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
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->addSpacing(5);
    _layout->addWidget(_frame);
    _layout->addSpacing(5);
    _layout->addLayout(_buttons);
    _buttons->setSpacing(10);
    _buttons->addStretch();
    _buttons->addWidget(_close);
    _buttons->addSpacing(10);
    _buttons->addWidget(_help);
    _buttons->addSpacing(10);
    _layout->addSpacing(5);
    _close->setDefault(true);
    connect(_close, &QPushButton::clicked, this, &QDialog::accept);
    connect(_help, &QPushButton::clicked, this, &QZStSystemTestingVirtualTesterDialog::help);
    setEnabled(false);
}

void QZStSystemTestingVirtualTesterDialog::initialize(QZStNodeSystemTestingScript* script, QZRes* result, QStringList* names)
{
    _frame->initialize(script, result, names);
    if (!isEnabled())
        setEnabled(true);
}

void QZStSystemTestingVirtualTesterDialog::help()
{
    if (StudioInterface* host = QZStData::studioIFace())
        host->openUrl(QStringLiteral("help://#st-vt-configuration"), 3, 1);
}
