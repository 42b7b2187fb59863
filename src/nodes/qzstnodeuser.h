#ifndef QZSTNODEUSER_H
#define QZSTNODEUSER_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstnode.h"

// An external-command node: runs the configuration's "userCommandLine", macros expanded, as a
// child process without a shell, every time its parent is built and when it is executed. Its
// parent does not count it when asking whether it must be rebuilt. It may hold other nodes,
// which are built before the command runs.
class GRAVIK_EXPORT QZStNodeUser : public QZStNode
{
    Q_OBJECT
public:
    QZStNodeUser(const QString& name, QZStData* parent, QZStData* after);
    // Read from its <user> element: the <node> element, the two redirections, then the children
    // of <user_child>.
    QZStNodeUser(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeUser(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    bool catchStdout() const { return _catchStdout.value(); }
    bool catchStderr() const { return _catchStderr.value(); }
    void setCatchStdout(bool on) { _catchStdout = on; }
    void setCatchStderr(bool on) { _catchStderr = on; }
    // The program and its arguments; empty without a configuration or a command line.
    QStringList commandLine();

    // The node's group with "catchStdout" and "catchStderr" appended.
    QZPropertyGroup* propertyGroup() override;
    bool mustRebuilt() override;
    unsigned int settingsMask() const override;
    bool acceptDrop(QZStData* data) const override;
    void write(QTextStream& stream, int indent) override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

public slots:
    // An external command on the clipboard becomes the first child; anything else goes to the
    // base paste, which refuses it.
    void paste() override;

protected:
    void buildAfterChildren() override;
    // Starts the command; nothing while it still runs.
    void executeAfterChildren(bool debug) override;

private slots:
    void nodeUserTerminated(bool normalExit, int exitStatus);

private:
    QZStAttribute<bool> _catchStdout;
    QZStAttribute<bool> _catchStderr;

    void initGlobal();
};

#endif
