// Copy, cut, paste, delete, drag and drop and undo of project objects.

#include "qzstdata.h"

#include "qzmessagebox.h"
#include "qzstdatafactory.h"
#include "qzstdataundo.h"
#include "qzstnode.h"
#include "qzstproject.h"
#include "studiointerface.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDomDocument>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMimeData>

namespace {

// One history serves the whole process: del(), paste() and dropData() of every object record here,
// and the static undo() and redo() act on it whatever object is selected.
QZStDataUndoActionManager _undoManager;

// drop() and dropData() tell a move from a copy by comparing this with the first format of the
// MIME data, so a move drag has to list it first.
const char* const kMoveType = "gravik-project/item-data";

QClipboard* clipboard()
{
    // The clipboard needs a GUI application; batch programs have none.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

QString firstFormat(const QDropEvent* event)
{
    // A null event, missing MIME data or an empty format list gives an empty string, which matches
    // no format; dropData() then treats the data as a copy.
    const QMimeData* mime = event ? event->mimeData() : nullptr;
    return mime ? mime->formats().value(0) : QString();
}

// True when `object` is `target` or one of its ancestors: `target` lies in `object`'s subtree.
bool containsObject(const QZStData* object, const QZStData* target)
{
    // The walk starts at `target` itself, so an object dropped on itself counts as contained.
    for (const QZStData* d = target; d; d = d->parent())
        if (d == object)
            return true;
    return false;
}

} // namespace

bool QZStData::isInRunningChain()
{
    if (isRunning())
        return true;
    // The walk up includes this object; nodes below it need the separate search that follows.
    for (QZStData* d = this; d; d = d->parent())
        if (QZStNode* node = QZStNode::toNode(d))
            if (node->isInChain())
                return true;
    // The static_cast in the loop relies on this filter by class name.
    const QList<QZStData*> nodes = childrenOfClass("QZStNode", true);
    for (QZStData* d : nodes)
        if (static_cast<QZStNode*>(d)->isInChain())
            return true;
    return false;
}

void QZStData::copy()
{
    if (QClipboard* board = clipboard())
        board->setText(toString());
}

void QZStData::cut()
{
    // Checked before copy(), so a refused cut leaves the clipboard as it was; del() repeats the
    // test because it is also called directly.
    if (isInRunningChain())
        return;
    copy();
    del();
}

void QZStData::del()
{
    if (isInRunningChain())
        return;
    // Without a parent there is no place to restore: recording would only wipe the last operation.
    if (_parent)
        _undoManager.add(new QZStDataUndoAction(QZStDataUndoAction::Removed, this));
    // The undo record is made before this call, while the object still has the parent and place to
    // be restored.
    remove();
    // Deletion waits for the event loop, so the slot or menu handler that led here can still
    // finish with the object.
    deleteLater();
}

void QZStData::paste()
{
    QZStData* object = clipboardContentToData();
    if (!object)
        return;
    // A copy is a new object tree: it must not share quids with the original.
    object->renewQuid(true);
    if (acceptDrop(object)) {
        // addChild() may decline, so success is judged by the parent the object has afterwards,
        // and only then is an undo record made.
        addChild(object, nullptr);
        if (object->parent() == this) {
            _undoManager.add(new QZStDataUndoAction(QZStDataUndoAction::Added, object));
            return;
        }
    }
    // The pasted tree still belongs to this method here: acceptDrop() refused it or addChild() did
    // not attach it.
    delete object;
    if (StudioInterface* host = studioIFace())
        QZMessageBox::warning(mainWindow(), !QZStProject::modeBatch(), host->caption(),
                              tr("Unable to paste the clipboard's content here"),
                              QZMessageBox::Ok | QZMessageBox::Default);
}

QZStData* QZStData::clipboardContentToData()
{
    QClipboard* board = clipboard();
    return board ? stringContentToData(board->text()) : nullptr;
}

QZStData* QZStData::stringContentToData(const QString& text)
{
    if (text.isEmpty())
        return nullptr;
    QDomDocument document;
    if (!document.setContent(text))
        return nullptr;
    // The two nulls leave the new tree unattached, so the caller owns it; the version passed is 1
    // for any text.
    return QZStDataFactory::create(document.documentElement(), 1, nullptr, nullptr);
}

bool QZStData::acceptDrop(QZStData* data) const
{
    Q_UNUSED(data);
    // The base class refuses everything, so paste() and drop() succeed only in classes that
    // override this.
    return false;
}

QMimeData* QZStData::dragObject(bool copy, QWidget* source)
{
    // A copy carries the XML text as it is now; a move carries this live object, which the drop
    // then relocates.
    if (copy)
        return new QZStDataCopyDrag(toString(), source, "QZStDataCopyDrag");
    return new QZStDataMoveDrag(this, source, "QZStDataMoveDrag");
}

void QZStData::drop(QDropEvent* event)
{
    if (!event || !event->mimeData())
        return;
    const QString format = firstFormat(event);
    const QMimeData* mime = event->mimeData();
    if (format == QLatin1String(kMoveType)) {
        QZStData* object = nullptr;
        // Containment is tested before acceptDrop(): with B a child of A, dropping A on B walks B,
        // then A, finds A and refuses, as the tree would otherwise form a loop.
        if (QZStDataMoveDrag::canDecode(mime) && QZStDataMoveDrag::decode(mime, &object) && object
            && !containsObject(object, this) && acceptDrop(object))
            dropData(object, event);
        return;
    }
    if (format.contains(QLatin1String("item-copy-data"))) {
        QString text;
        if (!QZStDataCopyDrag::canDecode(mime) || !QZStDataCopyDrag::decode(mime, text))
            return;
        QZStData* object = stringContentToData(text);
        if (!object)
            return;
        object->renewQuid(true);
        if (object != this && acceptDrop(object))
            dropData(object, event);
        // dropData() reports nothing, so a missing parent is the sign that the copy was not taken
        // and must be freed here.
        if (!object->parent())
            delete object;
    }
}

void QZStData::dropData(QZStData* data, QDropEvent* event)
{
    if (!data)
        return;
    const bool move = firstFormat(event) == QLatin1String(kMoveType);
    QList<QZStDataUndoAction*> records;
    // These tests are repeated for callers that reach this method without going through drop().
    if (move) {
        // Never into its own subtree, and never while it runs or its chain does.
        if (containsObject(data, this) || data->isInRunningChain())
            return;
        if (data->parent())
            records.append(new QZStDataUndoAction(QZStDataUndoAction::Removed, data));
        data->remove();
    }
    addChild(data, nullptr);
    if (data->parent() != this) {
        qDeleteAll(records);
        return;
    }
    // A move hands over Removed and then Added in one call; a copy hands over Added alone.
    records.append(new QZStDataUndoAction(QZStDataUndoAction::Added, data));
    _undoManager.add(records);
}

void QZStData::undo()
{
    _undoManager.undo();
}

void QZStData::redo()
{
    _undoManager.redo();
}

bool QZStData::isUndoAvailable()
{
    return _undoManager.hasUndoAction();
}

bool QZStData::isRedoAvailable()
{
    return _undoManager.hasRedoAction();
}

QZStDataUndoActionManager* QZStData::undoManager()
{
    return &_undoManager;
}
