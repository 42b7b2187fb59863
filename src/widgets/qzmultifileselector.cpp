/*
 * A modal dialog that wraps a path box and adds Open and Cancel below it. The box does the
 * collecting, and the two buttons only end exec() with a result, so the chosen paths stay in
 * pathBox for the caller to read.
 */
#include "qzmultifileselector.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

QZMultiFileSelector::QZMultiFileSelector(const QString& label, const QString& directory,
                                         const QStringList& filters, QWidget* parent, const char* name,
                                         QZPathBox::SelectorMode selector)
    : QDialog(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    setModal(true);
    setFixedWidth(500);
    // The width is fixed at 500, so only the height of 320 can still change.
    resize(500, 320);
    if (parent && !parent->windowIcon().isNull())
        setWindowIcon(parent->windowIcon());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    // The dialog is the parent and deletes the box, so its list must be read before the dialog
    // goes.
    pathBox = new QZPathBox(QZPathBox::Single, selector, label, this, "pathbox", QZFileDialogMode::ExistingFiles);
    pathBox->setFilters(filters);
    pathBox->setDirectory(directory);
    layout->addWidget(pathBox);
    layout->addSpacing(10);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("text"));
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    layout->addWidget(line);
    layout->addSpacing(10);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* open = new QPushButton(tr("&Open"), this);
    open->setDefault(true);
    buttons->addWidget(open);
    buttons->addStretch();
    auto* cancel = new QPushButton(tr("&Cancel"), this);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(open, &QPushButton::clicked, this, &QZMultiFileSelector::accept);
    connect(cancel, &QPushButton::clicked, this, &QZMultiFileSelector::reject);
}

void QZMultiFileSelector::accept()
{
    QDialog::accept();
}

void QZMultiFileSelector::reject()
{
    // Edits made in the box are not undone, so the caller must check the result of exec().
    QDialog::reject();
}
