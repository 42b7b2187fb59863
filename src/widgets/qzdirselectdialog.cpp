#include "qzdirselectdialog.h"

#include "qzpathitem.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

QString QZDirSelectDialog::s_lastDirectory;

namespace {

bool existsOrCreated(const QString& dir)
{
    const QFileInfo fi(dir);
    if (fi.isDir())
        return true;
    return QDir().mkdir(fi.absoluteFilePath());
}

} // namespace

QZDirSelectDialog::QZDirSelectDialog(const QString& caption, const QString& text, QWidget* parent,
                                     const char* name)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setWindowTitle(caption);
    setMinimumWidth(350);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(5);
    layout->addWidget(new QLabel(text, this));
    layout->addSpacing(10);
    _pathItem = new QZPathItem(QZFileDialogMode::DirectoryOnly, this);
    _pathItem->setCaption(tr("Select Export Directory", "Path Item Caption"));
    _pathItem->setPath(s_lastDirectory);
    _pathItem->setDirectory(QDir::currentPath() + QDir::separator() + QStringLiteral("html"));
    layout->addWidget(_pathItem);
    layout->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->setSizeConstraint(QLayout::SetFixedSize);
    buttons->setSpacing(5);
    buttons->addStretch();
    auto* ok = new QPushButton(tr("&OK", "Push Button Text"), this);
    auto* cancel = new QPushButton(tr("&Cancel", "Push Button Text"), this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &QZDirSelectDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    _pathItem->lineEdit()->setFocus();
}

void QZDirSelectDialog::setDirectory(const QString& dir)
{
    _pathItem->setPath(dir);
}

QString QZDirSelectDialog::directory() const
{
    return _pathItem->lineEdit()->text();
}

void QZDirSelectDialog::accept()
{
    const QString t = directory();
    const QString title = tr("Export HTML", "Message Box Warning Title");
    if (t.isEmpty()) {
        QMessageBox::warning(parentWidget(), title,
                             tr("You must select a directory first", "Message Box Warning Text"));
        return;
    }
    s_lastDirectory = t;
    if (existsOrCreated(t)) {
        QDialog::accept();
        return;
    }
    const QString withSeparator = t + QDir::separator();
    if (existsOrCreated(withSeparator)) {
        _pathItem->setPath(withSeparator);
        s_lastDirectory = withSeparator;
        QDialog::accept();
        return;
    }
    QMessageBox::warning(parentWidget(), title,
                         tr("%1\n\nUnable to create the export directory.\nChange it.",
                            "Message Box Warning Text, %1 is the export path").arg(t));
}
