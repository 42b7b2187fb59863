#include "qzstprojectlocationwizard.h"

#include "qzpathitem.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QZStProjectLocationWizard::QZStProjectLocationWizard(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(tr("Name:", "Label"), this), 0, 0);
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    grid->addWidget(nameEdit, 0, 1);
    grid->addWidget(new QLabel(tr("Location:", "Label"), this), 1, 0);
    locationItem = new QZPathItem(QZFileDialogMode::DirectoryOnly, this, "locationItem");
    grid->addWidget(locationItem, 1, 1);
    grid->addWidget(new QLabel(tr("Project directory:", "Label"), this), 2, 0);
    directoryLabel = new QLabel(this);
    directoryLabel->setObjectName(QStringLiteral("directoryLabel"));
    grid->addWidget(directoryLabel, 2, 1);
    grid->setRowStretch(3, 1);
    connect(nameEdit, &QLineEdit::textChanged, this, &QZStProjectLocationWizard::updateLabel);
    connect(locationItem->lineEdit(), &QLineEdit::textChanged, this, &QZStProjectLocationWizard::updateLabel);
    updateLabel();
}

QString QZStProjectLocationWizard::name() const
{
    return nameEdit->text();
}

QString QZStProjectLocationWizard::location() const
{
    return locationItem->lineEdit()->text() + QDir::separator() + name();
}

void QZStProjectLocationWizard::setName(const QString& name)
{
    nameEdit->setText(name);
}

void QZStProjectLocationWizard::setLocation(const QString& location)
{
    locationItem->setPath(location);
}

void QZStProjectLocationWizard::updateLabel()
{
    directoryLabel->setText(location());
}
