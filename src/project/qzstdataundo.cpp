#include "qzstdataundo.h"

#include "qzlogging.h"
#include "qzstdatafactory.h"

#include <QDomDocument>
#include <QHash>

#include <cstring>
#include <utility>

namespace {

const char* const kMoveType = "gravik-project/item-data";
const char* const kCopyType = "text/item-copy-data";

} // namespace

// --- QZStDataUndoAction ---

QZStDataUndoAction::QZStDataUndoAction(QZStDataUndoAction::Action action, QZStData* data)
    : _action(action), _parent(data ? data->parent() : nullptr), _after(data ? data->previousSibling() : nullptr),
      _data(data)
{
    qCDebug(gravikProjectLog, "QZStDataUndoAction::QZStDataUndoAction");
    if (_parent)
        _parentQuid = _parent->quid();
    if (_after)
        _afterQuid = _after->quid();
    if (action == Removed && data)
        _xml = data->toString();
}

// --- QZStDataUndoActionManager ---

QZStDataUndoActionManager::~QZStDataUndoActionManager()
{
    clear();
}

void QZStDataUndoActionManager::add(QZStDataUndoAction* action)
{
    if (_operationDepth > 0) {
        if (action)
            _operation.append(action);
        return;
    }
    clear();
    if (action)
        _undoStack.append(QList<QZStDataUndoAction*>{action});
}

void QZStDataUndoActionManager::add(const QList<QZStDataUndoAction*>& actions)
{
    QList<QZStDataUndoAction*> entry;
    for (QZStDataUndoAction* a : actions)
        if (a)
            entry.append(a);
    if (_operationDepth > 0) {
        _operation += entry;
        return;
    }
    clear();
    _undoStack.append(entry);
}

void QZStDataUndoActionManager::beginOperation()
{
    ++_operationDepth;
}

void QZStDataUndoActionManager::endOperation()
{
    if (_operationDepth == 0 || --_operationDepth > 0)
        return;
    const QList<QZStDataUndoAction*> operation = std::exchange(_operation, {});
    // An operation that recorded nothing leaves the last one to undo.
    if (!operation.isEmpty())
        add(operation);
}

void QZStDataUndoActionManager::undo()
{
    apply(_undoStack, _redoStack);
}

void QZStDataUndoActionManager::redo()
{
    apply(_redoStack, _undoStack);
}

void QZStDataUndoActionManager::clear()
{
    for (const auto& entry : std::as_const(_undoStack))
        qDeleteAll(entry);
    for (const auto& entry : std::as_const(_redoStack))
        qDeleteAll(entry);
    _undoStack.clear();
    _redoStack.clear();
}

// Takes the newest entry of `from`, applies the inverse of its records newest first, and puts
// the records of what it did, in the order it did it, on `to`. An object re-created here takes
// the place of the old one whose quid a later-applied record names as its parent or previous
// sibling, so several objects of one operation come back in their order. A record whose
// objects are gone is dropped: an addition whose object is destroyed or no longer under its
// parent, a removal whose parent is destroyed; a removal whose previous sibling is gone or has
// moved comes back first.
void QZStDataUndoActionManager::apply(QList<QList<QZStDataUndoAction*>>& from,
                                      QList<QList<QZStDataUndoAction*>>& to)
{
    if (from.isEmpty())
        return;
    for (const QZStDataUndoAction* r : std::as_const(from.last()))
        if (r->action() == QZStDataUndoAction::Added && r->data() && r->data()->isInRunningChain())
            return;

    const QList<QZStDataUndoAction*> taken = from.takeLast();
    QList<QZStDataUndoAction*> done;
    QHash<unsigned, QPointer<QZStData>> recreated;
    // An object re-created in this pass stands in for the old one of its quid, which is
    // destroyed or about to be.
    const auto resolve = [&recreated](QZStData* linked, unsigned quid) -> QZStData* {
        QZStData* again = quid ? recreated.value(quid).data() : nullptr;
        return again ? again : linked;
    };
    for (int i = taken.size() - 1; i >= 0; --i) {
        QZStDataUndoAction* r = taken.at(i);
        QZStData* parent = resolve(r->parent(), r->parentQuid());
        if (r->action() == QZStDataUndoAction::Added) {
            QZStData* data = r->data();
            if (data && parent && data->parent() == parent) {
                done.append(new QZStDataUndoAction(QZStDataUndoAction::Removed, data));
                data->remove();
                delete data;
            }
        } else if (parent) {
            QDomDocument document;
            if (document.setContent(r->xml())) {
                QZStData* after = resolve(r->after(), r->afterQuid());
                if (after && after->parent() != parent)
                    after = nullptr;
                QZStData* object = QZStDataFactory::create(document.documentElement(), 1, parent, after);
                if (object && object->parent() == parent) {
                    parent->addChild(object, nullptr);
                    recreated.insert(object->quid(), object);
                    done.append(new QZStDataUndoAction(QZStDataUndoAction::Added, object));
                } else {
                    delete object;
                }
            }
        }
        delete r;
    }
    to.append(done);
}

// --- QZStDataMoveDrag ---

QZStDataMoveDrag::QZStDataMoveDrag(QZStData* data, QWidget* source, const char* name)
    : _data(data), _source(source)
{
    setObjectName(QString::fromLatin1(name));
    setData(QString::fromLatin1(kMoveType), encodedData(kMoveType));
}

const char* QZStDataMoveDrag::format(int i) const
{
    return i == 0 ? kMoveType : nullptr;
}

QByteArray QZStDataMoveDrag::encodedData(const char* type) const
{
    if (!type || std::strcmp(type, kMoveType) != 0)
        return QByteArray();
    QZStData* p = _data;
    return QByteArray(reinterpret_cast<const char*>(&p), int(sizeof p));
}

bool QZStDataMoveDrag::canDecode(const QMimeData* source)
{
    return source && source->hasFormat(QString::fromLatin1(kMoveType));
}

bool QZStDataMoveDrag::decode(const QMimeData* source, QZStData** data)
{
    if (!data)
        return false;
    *data = nullptr;
    // Pointer bytes name an object only inside the process that wrote them, and only while it
    // lives: they are taken solely from a drag object of ours whose object still exists.
    const auto* drag = qobject_cast<const QZStDataMoveDrag*>(source);
    if (!drag || !drag->_data)
        return false;
    const QByteArray bytes = source->data(QString::fromLatin1(kMoveType));
    QZStData* p = nullptr;
    if (bytes.size() != int(sizeof p))
        return false;
    std::memcpy(&p, bytes.constData(), sizeof p);
    if (p != drag->_data)
        return false;
    *data = p;
    return true;
}

// --- QZStDataCopyDrag ---

QZStDataCopyDrag::QZStDataCopyDrag(const QString& text, QWidget* source, const char* name) : _source(source)
{
    setObjectName(QString::fromLatin1(name));
    setData(QString::fromLatin1(kCopyType), text.toUtf8());
}

namespace {

QString copyFormat(const QMimeData* source)
{
    if (!source)
        return QString();
    const QStringList formats = source->formats();
    for (const QString& f : formats)
        if (f.startsWith(QLatin1String("text/")) && f.contains(QLatin1String("item-copy-data")))
            return f;
    return QString();
}

} // namespace

bool QZStDataCopyDrag::canDecode(const QMimeData* source)
{
    return !copyFormat(source).isEmpty();
}

bool QZStDataCopyDrag::decode(const QMimeData* source, QString& text)
{
    const QString format = copyFormat(source);
    if (format.isEmpty())
        return false;
    text = QString::fromUtf8(source->data(format));
    return true;
}
