#ifndef QZSTNODEGROUP_H
#define QZSTNODEGROUP_H

#include "gravik_export.h"
#include "qzstnodecontainer.h"

// The plain group of a project tree: builds and executes its children together, then runs
// "Group.pl" with the lists of its coverage and "ZRF" files and of its child nodes. Only a
// stopped child stops its chain.
class GRAVIK_EXPORT QZStNodeGroup : public QZStNodeContainer
{
    Q_OBJECT
public:
    QZStNodeGroup(const QString& name, QZStData* parent, QZStData* after);
    // Always the group icon, whatever icon the <data> element names.
    QZStNodeGroup(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeGroup(QZRes* res, QZStData* parent, QZStData* after);

    // The common part, then @FDCFILES and @TIOFILES (under code coverage), @RODFILES and
    // @NODENAMES.
    void generateEnv(QTextStream& stream) override;
    QStringList disableViewerList() const override;

    static QPixmap groupIcon();

protected:
    bool abortBuildOnChildError(QZStNode* child) override;
    void buildAfterChildren() override;
    void executeAfterChildren(bool debug) override;

private slots:
    void executeScriptTerminated();

private:
    // Runs "Group.pl" once the children are done, after a build as after an execution.
    void runGroupScript(bool afterExecution);
    // The step ends the chain, with the finish hook of the chain that ran it.
    void endStep();

    // The merged status of the children when the script started; the script cannot hide it.
    int _childrenResult = 5;
    bool _afterExecution = false;
};

#endif
