#include "qzwizard.h"

#include "qzmessagebox.h"
#include "qzstdata.h"
#include "studiointerface.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>

QZWizard::QZWizard(QWidget* parent, const char* name, bool modal) : QWizard(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(modal);
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnStartPage, true);
    if (StudioInterface* host = QZStData::studioIFace()) {
        const QPixmap icon = host->windowIcon();
        if (!icon.isNull())
            setWindowIcon(QIcon(icon));
    }
}

bool QZWizard::createDirectory(const QString& dir, bool silent, int* status)
{
    int result = 1;
    if (QFileInfo(dir).isDir())
        result = 2;
    else if (!dir.isEmpty() && !QFileInfo::exists(dir) && QDir().mkpath(dir))
        result = 0;
    if (status)
        *status = result;
    if (result != 1)
        return true;
    if (!silent) {
        StudioInterface* host = QZStData::studioIFace();
        QZMessageBox::warning(nullptr, true, host ? host->caption() : QString(),
                              tr("%1\n\nUnable to create the directory for the project.",
                                 "Error Message Text, %1 is the project path")
                                  .arg(dir));
    }
    return false;
}

void QZWizard::accept()
{
    finish();
    QWizard::accept();
}

void QZWizard::reject()
{
    cancel();
    QWizard::reject();
}
