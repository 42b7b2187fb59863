#ifndef QZSTFILE_H
#define QZSTFILE_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzsttestedtag.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QStringList>
#include <QVariant>

class QZStNodeFileRef;
class QZStRootFolder;

// One source file of a project's object view, known by its file key: the path relative to the
// project directory with forward slashes (absolute only where no relative form exists). Its
// children are the tags found in it; it remembers the files it depends on and the modification
// time it had when it was last analysed. Test nodes refer to it by the same key, and a change of
// key on either side is carried to the other.
//
// The static side classifies file names and builds the filters of file dialogs.
class GRAVIK_EXPORT QZStFile : public QZStTestedTag
{
    Q_OBJECT
public:
    enum FileType {
        Project = 0, IdeProject = 1, Workspace = 2, AllTestScripts = 3, TestReports = 4, CAdaTestScripts = 5,
        SystemTestingScripts = 6, SupervisionScripts = 7, CppTestScripts = 8, HeaderFiles = 9, CFiles = 10,
        CAndHeaderFiles = 11, CppFiles = 12, CppAndHeaderFiles = 13, AdaFiles = 14, JavaFiles = 15,
        MatlabFiles = 16, Makefile = 17, SupervisionScripts2 = 18, TracingResults = 19, CoverageResults = 20,
        MemoryResults = 21, PerformanceResults = 22, GraphicFiles = 23, AnalysisResults = 24, DataFiles = 25,
        UserSourceFiles = 26, NoKnownType = 27
    };
    Q_ENUM(FileType)

    // A new entry for a path the caller made project-relative.
    QZStFile(const QString& path, QZStData* parent, QZStData* after);
    // Read from its <file> element: <tested_tag> first, then its own fields.
    QZStFile(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    // One file of an older resource-format project.
    QZStFile(QZRes* group, QZStData* parent, QZStData* after);
    ~QZStFile() override;

    // --- File kinds ---

    // The kind of the path's file name: the fixed tables, then the user's source-file types of
    // the project preferences (26); 27 when nothing matches. Names are matched whole and
    // case-sensitively.
    static FileType fileType(const QString& path);
    // The file-dialog filters ("Label (patterns)") of a kind.
    static QStringList fileTypeFilter(FileType type);
    // 1 C, 2 C++, 4 Ada, 8 Java, 0 for every other kind.
    static int languageType(const QString& path);
    // Equal after cleaning, compared exactly.
    static bool isEqualKeys(const QString& a, const QString& b);
    // A key as the project files give it back: slashes for backslashes (keys written on
    // Windows), and characters the files cannot hold as U+FFFD.
    static QString normalizedKey(const QString& key);
    static QStringList filesToRelPathStringList() { return QStringList(); }
    static QStringList filesToAbsPathStringList() { return QStringList(); }

    // --- Key, time stamp, dependencies ---

    QString fileKey() const override { return _fileKey.value(); }
    // Re-keys this entry only: renamed after the key's file name, analysis stamp unset.
    void changeFileKey(const QString& key);
    // A reference edited its key: the entry takes it over, the other references follow.
    void referenceFileKeyChanged(QZStNodeFileRef* reference);
    // Every file reference of the project that names this entry, in tree order.
    QList<QZStNodeFileRef*> references();
    // True when the file changed on disk after its last analysis (or was never analysed); a
    // file that does not exist never needs it. Compared to the second.
    bool needUpdate();
    // The stamp becomes the file's modification time, unset when there is no file.
    void setTimeStamp();
    QDateTime timeStamp() const { return _timeStamp; }
    void clearDependencies();
    // Cleaned, with forward slashes, project-relative; kept once, in the order first added.
    void addDependency(const QString& path);
    const QStringList& dependencies() const { return _dependencies; }
    bool isIncluded() const { return false; }

    // --- The tags of the file, depth first (direct children only unless recursive) ---

    QList<QZStTestedTag*> components(bool recursive) const;
    QList<QZStATag*> namespaces(bool recursive) const;
    // Class tags; with `withNamespaces` also those below each namespace directly in the file.
    QList<QZStATag*> classes(bool recursive, bool withNamespaces) const;
    QList<QZStATag*> structures(bool recursive) const;
    // Function tags, methods included.
    QList<QZStATag*> functions(bool recursive) const;
    QList<QZStATag*> packages(bool recursive) const;

    // --- Related files (absolute paths, each once, in the order found) ---

    // The headers (for Ada, every file) that declare the functions of this file.
    QStringList headerFiles();
    // For a header or an Ada file: the files that implement the functions it declares.
    QStringList sourceFiles();

    // --- Overrides, in slot order ---

    QZPropertyGroup* propertyGroup() override;
    QMenu* popupMenu(QWidget* parent) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;
    void write(QTextStream& stream, int indent) override;
    QStringList stubbableFiles() override;
    bool isTestable() override { return true; }
    bool isDirectlyTestable() override { return true; }
    bool isInstrumentable() override { return true; }
    bool isARootItem() override { return false; }
    // The user edited the key: the entry and every reference that named it take the new key.
    virtual void setFileKey(const QString& key);
    // Called when the entry was placed under a new parent; nothing depends on its place.
    virtual void addedInto();

    void init(const QDomElement& element, int version);
    void init(QZRes* group);

    // --- Tagging ---

    // Starts a tagging run: the installation's tags.pl writes the tags file that the environment
    // file names ($TAGSFILE, ".gravik-tags" in the project directory), which is read when the
    // script ends; a script that writes "tags" there instead is read when it wrote it during
    // the run. Only the library's own tags file is removed before a run. Nothing happens without a project or while the file's own
    // request is under way; a file that is up to date is only reported unless `force`. One
    // script runs in the program at a time: a request made while another file's script runs
    // waits for its end. taggingTerminated() answers every request that was not refused.
    void parse(bool force);
    // Cuts the reading of a tags file short; cleared when a run is asked for and when it ends.
    static void stopFileInformationProcess();
    static bool isFileInformationProcessing();
    // True while a tagging script runs or waits to run anywhere in the program.
    static bool taggingRunning();
    // A stopped analysis of files holds its unfinished files back from the folders' timers until
    // they change on disk again; the mark lives in memory only.
    void holdBackUntilChanged();
    bool heldBack() const;
    virtual QString logFilename();

    enum ReadResult { NotOpened, Read, Stopped };
    // Reads a tags file as the end of a successful run does: the file's tags, and those of the
    // out-of-date files that the tags file names, are replaced (an old tag equal to a new one
    // but for its line stands for it, with the new line); each line's syntax error is
    // reported on console 1 and reading goes on. Method bodies are paired with their
    // declarations once the whole file is read. The stop flag or an Abort of the host's
    // progress cuts the reading short between lines. The touched files are stamped and
    // updated, except those whose old tags a stopped reading removed (they stay out of date);
    // a reading that changed tags or stamps marks the view modified.
    ReadResult readTags(const QString& path);
    // Makes the tag of one tags-file line under `parent` in `file` (nothing for an unknown kind).
    void createTag(QMap<QString, QVariant>& map, QZStFile* file, QZStATag* parent);

public slots:
    // Analyses the file for its tags, even when it is up to date.
    virtual void taggingInformation();
    virtual void taggingInformation(bool force);
    void propertyModified(QZProperty* property) override;
    // Removes the entry unless a test node refers to it.
    void del() override;

signals:
    void taggingStarted();
    void taggingTerminated();

protected:
    // True while the file's own tagging request is under way (waiting, running or reading).
    bool _tagging = false;
    // The tagging script is ended at once: the file has no stop script of its own.
    void launchStopProcess(int pid) override;

private slots:
    void taggingInformationTerminated();

private:
    struct Reading;
    friend struct Reading;
    // Steps of a run after the request was accepted.
    void startRun();
    // The closing steps of a run; `stamp` marks the file as analysed.
    void endRun(bool stamp);
    // Runs the next waiting request, if any, once the event loop is back.
    static void startNextRequest();
    struct TagLine;
    // createTag, returning what it made.
    QZStData* makeTag(const TagLine& line, QMap<QString, QVariant>* map, QZStFile* file, QZStATag* parent);
    // Gives a method body without declaration the qualified name of the declaration it defines.
    void pairBody(QZStATag* body);

    void initGlobal();
    QZStRootFolder* rootFolder() const;
    // The entry's key in the root folder's index follows its key.
    void indexKey();

    QZStAttribute<QString> _fileKey;
    QStringList _dependencies;
    QDateTime _timeStamp;
    QDateTime _heldBackUntil;
    Reading* _reading = nullptr;
    // The qualified names that the last reading that gave the file tags looked up in it: the
    // next one indexes only the tags of these names while its searches ask none other.
    QStringList _searchedNames;
    // The key the file references know the entry by.
    QString _appliedKey;
};

#endif
