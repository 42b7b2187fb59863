#ifndef QZSTNODEVIRTUALTESTER_H
#define QZSTNODEVIRTUALTESTER_H

#include "gravik_export.h"
#include "qzstnodetestscript.h"

#include <QList>

class QZResList;
class QZStFile;
class QZStNodeSystemTestingScript;

// A test driver of a system-testing script: the test-script node of the script's own file,
// under the script node, that plays one INSTANCE (or all) and a selection of scenarios and
// families. Its children are its API sources and external commands. Only the program renames
// it: its name never follows the file name.
class GRAVIK_EXPORT QZStNodeVirtualTester : public QZStNodeTestScript
{
    Q_OBJECT
public:
    QZStNodeVirtualTester(QZStFile* file, QZStNodeSystemTestingScript* script, QZStData* after);
    // Read from its <virtual_tester> element, which wraps the element of its base.
    QZStNodeVirtualTester(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeVirtualTester(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    void init(QZRes* resource);
    void write(QTextStream& stream, int indent) override;
    // The test-script lines, the instance, then the rendezvous lines of the system-testing
    // node two levels up (none when that node is of another kind).
    void generateEnv(QTextStream& stream) override;

    void addChild(QZStData* child, QZStData* after) override;
    bool acceptDrop(QZStData* data) const override;
    void setFileKey(const QString& key) override;
    void changeFileKey(const QString& key) override;
    // Only the "ZCS" records.
    void listOutFileNames(QStringList& out) override;
    // The recorded files (but the static sequence diagrams, "ZSD") that match the first entry
    // of the viewer's filters matching anything.
    void outFileNameForViewer(const QString& viewer, QStringList& files, QUnknownInterface** iface) override;
    QStringList fileFilters() override;
    // The report submenu, then the local items, the settings, the add and append submenus,
    // Move Up/Down and the properties; null without a host. No delete entry: a tester is
    // removed through its script node.
    QMenu* popupMenu(QWidget* parent) override;
    // "&All" (bold) and the reports of the host's viewers, enabled where the tester recorded
    // files of their kind; null without a host.
    QMenu* viewPopupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;

    // Consistency with the script's last analysis; a list item that is not a string ends a
    // check and leaves the rest as it was.
    void controlInstance(QZResList* instances);
    void controlFamily(QZResList* families);
    void controlScenario(QZResList* scenarioTree);
    void controlIncludeFiles(QZResList* files);

    // Integrated source nodes for the files, as first children (a batch ends up in reverse
    // order); files the project refuses are skipped. The entries of the added files.
    QList<QZStFile*> addFiles(const QStringList& files);

protected:
    // A rebuild first forgets the current configuration's records.
    void buildNode() override;

protected slots:
    void addFiles() override;

private:
    void initGlobal();
};

#endif
