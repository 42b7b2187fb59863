#ifndef QZSTDATAUNDO_H
#define QZSTDATAUNDO_H

#include "gravik_export.h"
#include "qzstdata.h"

#include <QList>
#include <QMimeData>
#include <QPointer>
#include <QString>
#include <QWidget>

// One recorded change of the project tree. The links are guarded: a record whose objects were
// destroyed since it was made (by a change that records nothing) is skipped, never followed.
// The quids of the parent and of the previous sibling are kept too: an object re-created by the
// same undo or redo stands in for one that was destroyed.
class GRAVIK_EXPORT QZStDataUndoAction
{
public:
    enum Action { Added = 0, Removed = 1 };

    // Takes the parent and the previous sibling of `data` now; for Removed also its XML text.
    QZStDataUndoAction(QZStDataUndoAction::Action action, QZStData* data);

    Action action() const { return _action; }
    QString xml() const { return _xml; }
    QZStData* parent() const { return _parent; }
    QZStData* after() const { return _after; }
    QZStData* data() const { return _data; }
    unsigned parentQuid() const { return _parentQuid; }
    unsigned afterQuid() const { return _afterQuid; }

private:
    Action _action;
    QString _xml;
    QPointer<QZStData> _parent;
    QPointer<QZStData> _after;
    QPointer<QZStData> _data;
    unsigned _parentQuid = 0;
    unsigned _afterQuid = 0;
};

// Single-level undo and redo. Each entry is one operation, a list of records in the order they
// happened; undo and redo apply their inverses newest first and store the records of what they
// did in the order they did it, so that the next undo or redo replays it exactly. Any new
// operation empties both stacks. The stacks own their records.
class GRAVIK_EXPORT QZStDataUndoActionManager
{
public:
    QZStDataUndoActionManager() = default;
    ~QZStDataUndoActionManager();

    void add(QZStDataUndoAction* action);
    void add(const QList<QZStDataUndoAction*>& actions);
    // Between the two calls (which may nest) every add() joins one operation, recorded when the
    // outermost endOperation() is reached.
    void beginOperation();
    void endOperation();
    bool hasUndoAction() const { return !_undoStack.isEmpty(); }
    bool hasRedoAction() const { return !_redoStack.isEmpty(); }
    // Nothing happens while an object to be taken out runs or lies in a running chain.
    void undo();
    void redo();
    void clear();

private:
    QZStDataUndoActionManager(const QZStDataUndoActionManager&) = delete;
    QZStDataUndoActionManager& operator=(const QZStDataUndoActionManager&) = delete;

    static void apply(QList<QList<QZStDataUndoAction*>>& from, QList<QList<QZStDataUndoAction*>>& to);

    QList<QList<QZStDataUndoAction*>> _undoStack; // newest last
    QList<QList<QZStDataUndoAction*>> _redoStack;
    int _operationDepth = 0;
    QList<QZStDataUndoAction*> _operation;
};

// The payload of a move inside this process: MIME type "gravik-project/item-data" holding the
// object pointer's bytes. Only a live object carried by a drag object of this process is ever
// decoded; bytes from anywhere else are not trusted. Started with QDrag by the caller.
class GRAVIK_EXPORT QZStDataMoveDrag : public QMimeData
{
    Q_OBJECT
public:
    QZStDataMoveDrag(QZStData* data, QWidget* source, const char* name);

    QZStData* data() const { return _data; }
    QWidget* source() const { return _source; }

    // "gravik-project/item-data" for 0, null otherwise.
    const char* format(int i) const;
    // The pointer bytes for "gravik-project/item-data", else an empty array.
    QByteArray encodedData(const char* type) const;

    static bool canDecode(const QMimeData* source);
    // The moved object when `source` is a move drag of this process naming a live object;
    // otherwise *data becomes null and the result is false.
    static bool decode(const QMimeData* source, QZStData** data);

private:
    QPointer<QZStData> _data;
    QPointer<QWidget> _source;
};

// The payload of a copy: the object's XML element text under the MIME type
// "text/item-copy-data".
class GRAVIK_EXPORT QZStDataCopyDrag : public QMimeData
{
    Q_OBJECT
public:
    QZStDataCopyDrag(const QString& text, QWidget* source, const char* name);

    QWidget* source() const { return _source; }

    // True when a text format naming "item-copy-data" is present.
    static bool canDecode(const QMimeData* source);
    // The text of the first such format; false when there is none.
    static bool decode(const QMimeData* source, QString& text);

private:
    QPointer<QWidget> _source;
};

#endif
