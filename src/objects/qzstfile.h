#ifndef QZSTFILE_H
#define QZSTFILE_H

#include "gravik_export.h"
#include "qzstatag.h"
#include "qzstattribute.h"

#include <QDateTime>
#include <QStringList>

// One source file of a project's object view, known by its file key: the path relative to the
// project directory with forward slashes (absolute only where no relative form exists). The
// static side classifies file names and builds the filters of file dialogs.
class GRAVIK_EXPORT QZStFile : public QZStATag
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
    QZStFile(const QString& key, QZStData* parent, QZStData* after);
    QZStFile(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    // The kind of the path's file name: the fixed tables, then the user's source-file types of
    // the project preferences (26); 27 when nothing matches.
    static FileType fileType(const QString& path);
    // The file-dialog filters ("Label (patterns)") of a kind.
    static QStringList fileTypeFilter(FileType type);
    // 1 C, 2 C++, 4 Ada, 8 Java, 0 for every other kind.
    static int languageType(const QString& path);
    // Equal after cleaning, compared exactly.
    static bool isEqualKeys(const QString& a, const QString& b);

    QString fileKey() const override { return _fileKey.value(); }
    QString absolutePath() override;
    // Re-keys this entry only.
    void changeFileKey(const QString& key);
    QDateTime timeStamp() const { return _timeStamp; }

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;
    QStringList vcsItems() override;

private:
    QZStAttribute<QString> _fileKey;
    QDateTime _timeStamp;
};

#endif
