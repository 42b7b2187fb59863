// File nodes chosen by file type, their dialogs, external-command nodes, and deletion of a node
// with the links that refer to it.

#include "qzlogging.h"
#include "qzstconfiguration.h"
#include "qzstdataundo.h"
#include "qzstfile.h"
#include "qzstfolder.h"
#include "qzstnode.h"
#include "qzstnodelink.h"
#include "qzstnodesource.h"
#include "qzstnodesystemtestingscript.h"
#include "qzstnodetestscript.h"
#include "qzstnodeunittestingscript.h"
#include "qzstnodeuser.h"
#include "qzstproject.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QProgressDialog>

#include <memory>

QZStNodeFileRef* QZStNode::createNodeFileRefByKey(const QString& key, QZStNode* parent, QZStNode* after)
{
    QZStProject* p = project();
    if (!p)
        return nullptr;
    return createNodeFileRefForFile(p->addFile(key), parent, after);
}

QZStNodeFileRef* QZStNode::createNodeFileRefForFile(QZStFile* file, QZStNode* parent, QZStNode* after)
{
    if (!file)
        return nullptr;
    QZStNodeFileRef* node = nullptr;
    QZStData* place = after;
    QZStData* end = parent ? parent->last() : nullptr;
    switch (QZStFile::fileType(file->fileKey())) {
    case QZStFile::AllTestScripts:
    case QZStFile::CppTestScripts:
        node = new QZStNodeTestScript(file, this, nullptr);
        break;
    case QZStFile::CAdaTestScripts:
        node = new QZStNodeUnitTestingScript(file, this, nullptr);
        break;
    case QZStFile::SystemTestingScripts:
        node = new QZStNodeSystemTestingScript(file, this, nullptr);
        break;
    case QZStFile::SupervisionScripts:
        node = new QZStNodeTestScript(file, this, nullptr);
        place = end;
        break;
    case QZStFile::CFiles:
    case QZStFile::CppFiles:
    case QZStFile::AdaFiles:
    case QZStFile::JavaFiles:
    case QZStFile::MatlabFiles:
    case QZStFile::UserSourceFiles:
        node = new QZStNodeSource(file, this, nullptr);
        static_cast<QZStNodeSource*>(node)->setMode(QZStNodeSource::Instrumented);
        break;
    default: {
        auto* source = new QZStNodeSource(file, this, nullptr);
        source->setMode(QZStNodeSource::Integrated);
        source->setState(NoBuild);
        node = source;
        break;
    }
    }
    // Made under this node for its configurations; placed where it belongs.
    if (parent) {
        if (place == node)
            place = node->previousSibling();
        parent->addChild(node, place);
        // The parent may refuse it (a second active script the user kept out).
        if (!node->parent()) {
            delete node;
            return nullptr;
        }
    }
    return node;
}

QStringList QZStNode::fileFilters()
{
    QStringList filters;
    if (QZStConfiguration* c = currentConfiguration()) {
        switch (c->languageType()) {
        case 4:
            filters += QZStFile::fileTypeFilter(QZStFile::AdaFiles);
            break;
        case 2:
            filters += QZStFile::fileTypeFilter(QZStFile::CppFiles);
            break;
        case 8:
            filters += QZStFile::fileTypeFilter(QZStFile::JavaFiles);
            break;
        default:
            break;
        }
    }
    filters += QZStFile::fileTypeFilter(QZStFile::CFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::MatlabFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::UserSourceFiles);
    filters += QZStFile::fileTypeFilter(QZStFile::AllTestScripts);
    filters += QZStFile::fileTypeFilter(QZStFile::NoKnownType);
    return filters;
}

QList<QZStFile*> QZStNode::addFiles(const QStringList& paths, QZStNode* parent, QZStNode* after)
{
    QList<QZStFile*> files;
    if (!parent)
        return files;
    // Batch programs have no widgets: the additions run without a dialog there.
    std::unique_ptr<QProgressDialog> progress;
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        progress = std::make_unique<QProgressDialog>(tr("Adding File in progress"), tr("&Cancel"), 0,
                                                     int(paths.size()), mainWindow());
        progress->setWindowModality(Qt::ApplicationModal);
        progress->setMinimumDuration(0);
        progress->show();
    }
    const bool blocked = parent->blockSignals(true);
    QZStProject* p = project();
    const auto folders = QZStFolder::suspendAutomaticFileInformation(p ? p->rootFolder() : nullptr);

    QPointer<QZStNode> guard(parent);
    int step = 0;
    for (const QString& path : paths) {
        if (progress && progress->wasCanceled())
            break;
        QZStNodeFileRef* node = createNodeFileRefByKey(determineRelativePathFile(path), parent, after);
        if (!guard)
            break;
        if (!node)
            continue;
        after = node;
        if (progress) {
            progress->setLabelText(tr("Add file:%1").arg(node->name()));
            progress->setValue(++step);
        }
        if (QZStFile* f = node->file())
            files.append(f);
    }
    progress.reset();
    if (guard) {
        parent->blockSignals(blocked);
        emit parent->updated();
    }
    qCDebug(gravikProjectLog, "%d files added = memory size = %d", int(paths.size()),
            int((_configurations.size() * 48 + 440) * paths.size()));
    // Each folder gets back the switch it had.
    QZStFolder::restoreAutomaticFileInformation(folders);
    return files;
}

void QZStNode::addNewFile()
{
    // An existing file is added as it is, never replaced: no question about overwriting it.
    const QString name = QFileDialog::getSaveFileName(mainWindow(), tr("Add a new File", "File Dialog Title"),
                                                      directory(), fileFilters().join(QStringLiteral(";;")), nullptr,
                                                      QFileDialog::DontConfirmOverwrite);
    if (name.isEmpty())
        return;
    if (!QFile::exists(name)) {
        // A file that cannot be made is still added: the project may name a missing file.
        QFile f(name);
        if (f.open(QIODevice::WriteOnly))
            f.close();
    }
    addFiles(QStringList{name}, this, nullptr);
}

void QZStNode::addFiles()
{
    const QStringList files = QFileDialog::getOpenFileNames(mainWindow(), tr("Add Files", "File Dialog Title"),
                                                            QDir::currentPath(), fileFilters().join(QStringLiteral(";;")));
    if (!files.isEmpty())
        addFiles(files, this, nullptr);
}

void QZStNode::appendFiles()
{
    QZStNode* parentNode = toNode(parent());
    const QStringList files =
        QFileDialog::getOpenFileNames(mainWindow(), tr("Select one or more files", "File Dialog Text"),
                                      QDir::currentPath(), fileFilters().join(QStringLiteral(";;")));
    if (!files.isEmpty() && parentNode)
        addFiles(files, parentNode, this);
}

void QZStNode::addUserNode()
{
    auto* user = new QZStNodeUser(tr("External Command"), this, nullptr);
    addChild(user, nullptr);
    undoManager()->add(new QZStDataUndoAction(QZStDataUndoAction::Added, user));
}

void QZStNode::appendUserNode()
{
    QZStData* p = parent();
    if (!p)
        return;
    auto* user = new QZStNodeUser(tr("External Command"), p, this);
    p->addChild(user, this);
    undoManager()->add(new QZStDataUndoAction(QZStDataUndoAction::Added, user));
}

void QZStNode::del()
{
    if (isInRunningChain())
        return;
    // The links to this node go with it as one operation: one undo brings all of them back, and
    // their saved quids keep them pointing at the node. A link inside the node's own subtree
    // is part of the node's record.
    QZStDataUndoActionManager* undo = undoManager();
    undo->beginOperation();
    if (QZStProject* p = project()) {
        if (p != this) {
            for (QZStData* d : p->childrenOfClass("QZStNodeLink", true)) {
                auto* link = static_cast<QZStNodeLink*>(d);
                if (link->linkedQuid() != quid())
                    continue;
                bool inside = false;
                for (QZStData* a = link->parent(); a && !inside; a = a->parent())
                    inside = a == this;
                if (!inside)
                    link->del();
            }
        }
    }
    QZStData::del();
    undo->endOperation();
}
