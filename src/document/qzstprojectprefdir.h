#ifndef QZSTPROJECTPREFDIR_H
#define QZSTPROJECTPREFDIR_H

#include "gravik_export.h"
#include "preferenceitem.h"

#include <QPointer>
#include <QStringList>

#include <QCheckBox>
#include <QLabel>
#include "qzpathbox.h"

// The "TSP Directories" page of the project preferences: whether the default search path of
// the target support packages is used, and the user's own list of directories.
class GRAVIK_EXPORT QZStProjectPrefDir : public PreferenceItem
{
    Q_OBJECT
public:
    QZStProjectPrefDir(const QString& title, const QString& tag, const QString& helpTag);

    // The box "&Use Default Target Deployment Directory", the default path as it is now, and
    // the path box of the user's directories.
    QWidget* createWidget(QWidget* parent) override;
    void updateContents() override;
    // Takes the widget's state; a real change (the box, or the list's entries or order) scans
    // the target packages again.
    void apply() override;
    void cancel() override {}
    // The default path in use, the user's list empty. The widgets are not touched.
    void defaults() override;

    QCheckBox* checkBox() const { return _check; }
    QZPathBox* pathBox() const { return _pathBox; }
    QLabel* defaultPathLabel() const { return _defaultPath; }

    bool useDefaultTspDir() const { return _useDefaultTspDir; }
    void setUseDefaultTspDir(bool on) { _useDefaultTspDir = on; }
    QStringList tspDirList() const { return _tspDirList; }
    void setTspDirList(const QStringList& list) { _tspDirList = list; }

private:
    QPointer<QCheckBox> _check;
    QPointer<QZPathBox> _pathBox;
    bool _useDefaultTspDir = true;
    QStringList _tspDirList;
    QPointer<QLabel> _defaultPath;
};

#endif
