/*
 * Builds a small form with a name field, a folder picker and a label that previews the directory
 * the two make together. Edits to the name and a pathSelected signal from the picker both run
 * updateLabel(), which reads location() afresh, so the label holds no state of its own. A host
 * reads name() and location() and calls checkName() before it uses them, since neither getter
 * validates anything.
 */
#include "qzstprojectlocationwizard.h"

#include "qzmessagebox.h"
#include "qzpathitem.h"
#include "qzstdata.h"
#include "studiointerface.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

QZStProjectLocationWizard::QZStProjectLocationWizard(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new QLabel(tr("Project name:", "Label"), this));
    nameEdit = new QLineEdit(this);
    nameEdit->setObjectName(QStringLiteral("nameEdit"));
    column->addWidget(nameEdit);
    setFocusProxy(nameEdit);
    column->addSpacing(10);
    column->addWidget(new QLabel(tr("Location:", "Label"), this));
    locationItem = new QZPathItem(QZFileDialogMode::DirectoryOnly, this, "locationItem");
    locationItem->setDirectory(QDir::currentPath());
    locationItem->setPath(QDir::currentPath());
    column->addWidget(locationItem);
    column->addSpacing(10);
    column->addWidget(new QLabel(tr("Project will be created in:", "Label"), this));
    directoryLabel = new QLabel(QStringLiteral("<>"), this);
    directoryLabel->setObjectName(QStringLiteral("directoryLabel"));
    // Names are free text and may contain angle brackets, so plain text stops the label from
    // reading them as markup.
    directoryLabel->setTextFormat(Qt::PlainText);
    column->addWidget(directoryLabel);
    column->addStretch(1);
    connect(nameEdit, &QLineEdit::textChanged, this, &QZStProjectLocationWizard::updateLabel);
    connect(locationItem, &QZPathItem::pathSelected, this, &QZStProjectLocationWizard::updateLabel);
    // Set after the connections, so this first text already runs updateLabel() and replaces the
    // "<>" in the label.
    nameEdit->setText(tr("<Enter a project name>"));
    nameEdit->setFocus();
}

QString QZStProjectLocationWizard::name() const
{
    return nameEdit->text();
}

QString QZStProjectLocationWizard::location() const
{
    // Reads the folder from the line edit, so typed text counts at once. On Unix "/home/user" and
    // "demo" give "/home/user/demo".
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

// Both slashes are refused on every platform. With "a/b" the directory would lie two levels below
// the folder, and ".." would be the folder's parent.
bool QZStProjectLocationWizard::isValidName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool QZStProjectLocationWizard::checkName(QWidget* parent, bool gui) const
{
    if (isValidName(name()))
        return true;
    // Without a host the box still appears, with an empty caption.
    StudioInterface* host = QZStData::studioIFace();
    QZMessageBox::warning(parent, gui, host ? host->caption() : QString(),
                          tr("%1\n\nThis name cannot be used for a project directory.\nPlease enter another name.",
                             "Message Box Warning Text, %1 is the project name")
                              .arg(name()));
    return false;
}

void QZStProjectLocationWizard::updateLabel()
{
    directoryLabel->setText(location());
}
