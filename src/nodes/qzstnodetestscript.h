#ifndef QZSTNODETESTSCRIPT_H
#define QZSTNODETESTSCRIPT_H

#include "gravik_export.h"
#include "qzstnodefileref.h"

#include <QStringList>

#include <cstddef>

// The node of a test script of the project, built with "TestScript.pl". It keeps what a run
// plays: the items and families the last analysis found, the selected ones, two switches that
// say whether the selections apply, and an instance name.
class GRAVIK_EXPORT QZStNodeTestScript : public QZStNodeFileRef
{
    Q_OBJECT
public:
    QZStNodeTestScript(QZStFile* file, QZStData* parent, QZStData* after);
    // A node without a file entry (and without a key).
    QZStNodeTestScript(std::nullptr_t, QZStData* parent, QZStData* after)
        : QZStNodeTestScript(static_cast<QZStFile*>(nullptr), parent, after)
    {
    }
    // Read from its <test_script> element, which wraps the element of its base.
    QZStNodeTestScript(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStNodeTestScript(QZRes* resource, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    void init(QZRes* resource);
    void write(QTextStream& stream, int indent) override;
    // The common lines, "@OTIFILES" under an object-testing node, then the selections that
    // apply.
    void generateEnv(QTextStream& stream) override;
    // "@VT_ITEM_SELECTION" and "@VT_FAM_SELECTION", each when its switch says it applies.
    void writeSelections(QTextStream& stream) const;
    unsigned int settingsMask() const override;
    // Only with test or program compilation selected; then the file-reference rule.
    bool mustRebuilt() override;
    // Runs the supervision script for a system-testing parent; ends at once for another file
    // or another parent.
    virtual void executeZSV();

    QString instance;
    QStringList cas_all;
    QStringList fam_all;
    QStringList cas_selection;
    QStringList fam_selection;
    bool use_vtselection = true;
    bool use_vtfamselection = true;

protected:
    // After an object-testing script's build: a ZOI file newer than the script forces the
    // rebuild of the instrumented sources after the node.
    void buildFinishEvent() override;

protected slots:
    virtual void testerConfiguration();

private slots:
    void zsvExecutionTerminated();

private:
    void initGlobal();
};

#endif
