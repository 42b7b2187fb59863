#ifndef QZSTNODELINK_H
#define QZSTNODELINK_H

#include "gravik_export.h"
#include "qzstnode.h"

#include <QPointer>

// A link to another node of the project (a library, in practice), held by the target's quid and
// class name. A link builds nothing: it answers the out-file queries for its target, and a node
// holding an included link is always rebuilt.
class GRAVIK_EXPORT QZStNodeLink : public QZStNode
{
    Q_OBJECT
public:
    // Named "Link to " and the target's name.
    QZStNodeLink(QZStNode* target, QZStData* parent, QZStData* after);
    // Read from its <link> element: the <node> element, then the linked quid and class name. The
    // target is looked up on first use.
    QZStNodeLink(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeLink(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    unsigned linkedQuid() const { return _linkedQuid; }
    QString linkedClassName() const { return _linkedClassName; }
    // The target: the node of the link's project with the linked quid and class; null when
    // there is none (looked for again on the next call).
    QZStNode* linkedNode();
    void write(QTextStream& stream, int indent) override;

    // Forwarded to the target. Object files are never handed out by outFileNames, libraries not
    // under "report files only", nothing when the link is excluded. A link already answering (a
    // ring of links) answers nothing.
    void outFileNames(const QString& kind, QStringList& out) override;
    void collectOutFileNames(const QStringList& kinds, quint64 mask, QZStOutFileWalk& walk) override;
    QString outFileName(const QString& kind) override;
    bool outFileNameContains(const QString& kind) override;
    void listOutFileNames(QStringList& out) override;
    void outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface) override;
    // The target's map while included, else the link's own.
    QMap<QString, QStringList> outFileNameMap() const override;
    unsigned int settingsMask() const override;
    bool mustRebuilt() override;
    bool acceptDrop(QZStData* data) const override;

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

public slots:
    // The link itself only.
    void del() override;
    // A link accepts nothing: the base paste refuses the clipboard's content.
    void paste() override;

private:
    unsigned _linkedQuid = 0;
    QPointer<QZStNode> _linkedPtr;
    QString _linkedClassName;
    // Set while a query is forwarded to the target.
    mutable bool _answering = false;

    bool included() const { return state() != NoBuild; }
};

#endif
