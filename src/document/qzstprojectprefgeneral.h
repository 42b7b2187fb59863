#ifndef QZSTPROJECTPREFGENERAL_H
#define QZSTPROJECTPREFGENERAL_H

#include "gravik_export.h"
#include "preferenceitem.h"

#include <QPointer>

#include <QCheckBox>

// The "Project" page of the project preferences: it holds the six switches of the general
// project settings, which the rest of the library reads from here.
class GRAVIK_EXPORT QZStProjectPrefGeneral : public PreferenceItem
{
    Q_OBJECT
public:
    QZStProjectPrefGeneral(const QString& title, const QString& tag, const QString& helpTag);

    // A group box "Project" of six check boxes, one per switch.
    QWidget* createWidget(QWidget* parent) override;
    void updateContents() override;
    void apply() override;
    void cancel() override {}
    // Automatic tagging on, static metrics on, verbose output off, result nodes shown,
    // relative paths off, execution results kept. The boxes are not touched.
    void defaults() override;

    // The box of switch `i` (in the order of the fields), null without a widget.
    QCheckBox* box(int i) const { return i >= 0 && i < 6 ? _boxes[i].data() : nullptr; }

    bool autotag() const { return _autotag; }
    void setAutotag(bool on) { _autotag = on; }
    bool calcmet() const { return _calcmet; }
    void setCalcmet(bool on) { _calcmet = on; }
    bool verbose() const { return _verbose; }
    void setVerbose(bool on) { _verbose = on; }
    bool testnode() const { return _testnode; }
    void setTestnode(bool on) { _testnode = on; }
    bool useRelativePath() const { return _useRelativePath; }
    void setUseRelativePath(bool on) { _useRelativePath = on; }
    bool useKeepExecution() const { return _useKeepExecution; }
    void setUseKeepExecution(bool on) { _useKeepExecution = on; }

private:
    bool* flag(int i);

    QPointer<QCheckBox> _boxes[6];
    bool _autotag = true;
    bool _calcmet = true;
    bool _verbose = false;
    bool _testnode = true;
    bool _useRelativePath = false;
    bool _useKeepExecution = true;
};

#endif
