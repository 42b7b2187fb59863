#ifndef QZSTFOLDER_H
#define QZSTFOLDER_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QRegularExpression>
#include <QStringList>

class QZStFile;

// A folder of a project's object view. Its filters (wildcards separated by ";", matched
// case-insensitively against a file's whole key, "*" also across "/") decide which new files it
// takes; it holds sub-folders and files, and is written as the <folder> element of the
// object-information file. Its automatic re-analysis switch, on when it is made, says whether
// its changed files may be analysed again without being asked.
class GRAVIK_EXPORT QZStFolder : public QZStData
{
    Q_OBJECT
public:
    QZStFolder(const QString& name, QZStData* parent, QZStData* after);
    QZStFolder(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <folder> element, whose first child element is the <data> element.
    QZStFolder(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStFolder(QZRes* res, QZStData* parent, QZStData* after);
    ~QZStFolder() override;

    QString filters() const { return _filter.value(); }
    virtual void setFilters(const QString& filters);
    // The folder of this subtree that takes a file of that key: sub-folders first, in child
    // order, then the folder's own filters; null when none does. An empty filter takes nothing.
    virtual QZStFolder* accept(const QString& name);
    // Every file below the folder, depth first.
    QList<QZStFile*> files() const;
    // The direct sub-folders.
    QList<QZStFolder*> folders() const;
    // The first file below the folder, in tree order, whose key equals `key` after cleaning.
    QZStFile* isIn(const QString& key) const;
    // Adds the paths not yet in the object view, each to the folder that takes it (this one when
    // none does). Returns the files already there, then the new ones; `quiet` false warns about
    // the ones already there.
    virtual QList<QZStFile*> addFiles(const QStringList& paths, bool quiet);
    virtual QZStFile* addFile(const QString& path, bool quiet);

    // The folder's switch together with the project preference of automatic tagging.
    bool automaticFileInformation() const;
    bool automaticFileInformationFlag() const { return _automatic; }
    void setAutomaticFileInformation(bool on) { _automatic = on; }
    // The switches of `root` and of every folder below it, as they were, all then turned off
    // while files are added; restoreAutomaticFileInformation puts each one back.
    using FolderSwitches = QList<QPair<QPointer<QZStFolder>, bool>>;
    static FolderSwitches suspendAutomaticFileInformation(QZStFolder* root);
    static void restoreAutomaticFileInformation(const FolderSwitches& switches);
    // True while an analysis of files, or a file's own tagging, runs anywhere in the program.
    static bool taggingInProgress();
    // Stops the running analysis; nothing when none runs. The files whose analysis had not
    // ended are held back from the timers until they change again.
    static void stopTaggingInformation();
    // Starts the program's one analysis of `files`; refused while one runs.
    void taggingInformationFileList(const QList<QZStFile*>& files, bool cancelEnabled, bool force);
    // The direct file children that changed since their last analysis: what a timer tick analyses.
    QList<QZStFile*> changedFiles() const;

    // --- Overrides, in slot order ---

    QZPropertyGroup* propertyGroup() override;
    bool acceptDrop(QZStData* item) const override;
    void drop(QDropEvent* event) override;
    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;
    void write(QTextStream& stream, int indent) override;

    void init(const QDomElement& element, int version);
    void init(QZRes* res);

public slots:
    // Asks for a name and filters and makes the folder its first child, unless a folder of that
    // name is already in the object view.
    void addFolder();
    // Asks for files and adds them.
    void addFiles();
    // Analyses every file below the folder, with a progress dialog and Abort.
    void taggingInformation();
    // Deletes every file below the folder; the folders stay.
    void deleteAllFiles();

signals:
    void taggingStarted();
    void taggingTerminated();

private slots:
    void taggingInformationTerminated();

protected:
    // Every 5 s: the changed files are analysed when automatic analysis is on and none runs.
    void timerEvent(QTimerEvent* event) override;
    void childAddEvent(QZStData* added) override;
    void childRemoveEvent(QZStData* removed) override;

    // The analysis of files running in the program, shared by every folder; empty when none runs.
    static QPointer<QObject> _fileAnalyse;

private:
    void initGlobal();
    // The filter patterns, compiled again whenever the filter text changed.
    const QList<QRegularExpression>& patterns() const;
    // The direct sub-folders in child order, found again after a sub-folder came or went.
    const QList<QZStData*>& subFolders() const;

    QZStAttribute<QString> _filter;
    bool _automatic = true;
    int _timerId = 0;
    mutable QString _compiledFilter;
    mutable QList<QRegularExpression> _patterns;
    mutable bool _compiled = false;
    // Held as items: a sub-folder that leaves is compared while it is destroyed.
    mutable QList<QZStData*> _subFolders;
    mutable bool _subFoldersKnown = false;
};

#endif
