/*
 * Edits the target package directory, turning a chosen directory into a project-relative path
 * where the property asks for it; in that case edit shows a directory dialog and hands the choice
 * to commit.
 */
#include "qzsttspdirwidget.h"

#include "qzfileutil.h"
#include "qzstpropertytspdir.h"

#include <QDir>
#include <QFileDialog>

QZStTSPDirWidget::QZStTSPDirWidget(QZStPropertyTSPDir* property, QWidget* parent, const char* name)
    : QZPropertyLineEditWidget(property, parent, name), _tspDir(property), _parent(parent)
{
}

void QZStTSPDirWidget::commit(const QString& directory)
{
    if (!_tspDir)
        return;
    const QString base = _tspDir->basePath();
    const QString stored =
        _tspDir->isRelative() && !base.isEmpty() ? QZFileUtil::absPathToRelative(base, directory) : directory;
    update(QVariant(stored));
    // The class name is needed: an unqualified call would enter this function again without end.
    QZPropertyLineEditWidget::commit(stored);
}

void QZStTSPDirWidget::edit()
{
    if (!_tspDir)
        return;
    if (!_tspDir->isRelative()) {
        QZPropertyLineEditWidget::edit();
        return;
    }
    QString directory = QFileDialog::getExistingDirectory(_parent, tr("Choose TSP Directory"), _tspDir->basePath());
    // A cancelled dialog returns an empty string, and the stored directory then stays as it was.
    if (directory.isEmpty())
        return;
    // Turns /a/b/ into /a/b, while the size test keeps a lone / intact.
    if (directory.size() > 1 && (directory.endsWith(QLatin1Char('/')) || directory.endsWith(QDir::separator())))
        directory.chop(1);
    commit(directory);
}
