#ifndef STARTACTIVITYTEST_H
#define STARTACTIVITYTEST_H

#include "qzstatag.h"
#include "qzstconfiguration.h"
#include "qzstfile.h"
#include "qzstproject.h"
#include "qzsttargetpackage.h"
#include "standinfiles.h"
#include "teststudio.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>
#include <QTextStream>
#include <QVariant>

// What Perl reads from a variable file: the file is loaded with "do" and every scalar and list
// named ("NAME", "@NAME") is printed as JSON; a scalar the file does not set and a list it does
// not assign are null. Empty when the file does not load.
inline QJsonObject perlValues(const QString& file, const QStringList& names)
{
    const QString program = QStringLiteral(
        "use strict; use JSON::PP; my $f = shift; my $r = do $f; die \"load: $@\" if $@; die 'not true' unless $r;"
        "my %o; for my $n (@ARGV) { no strict 'refs';"
        "  if ($n =~ s/^\\@//) { $o{\"\\@$n\"} = exists $main::{$n} && *{\"main::$n\"}{ARRAY} ? [@{\"main::$n\"}] : undef }"
        "  else { $o{$n} = ${\"main::$n\"} } }"
        "print JSON::PP->new->canonical->encode(\\%o);");
    QProcess perl;
    perl.start(QStringLiteral("perl"), QStringList{QStringLiteral("-e"), program, file} + names);
    perl.waitForFinished(20000);
    if (perl.exitCode() != 0)
        qWarning("perl: %s", perl.readAllStandardError().constData());
    return QJsonDocument::fromJson(perl.readAllStandardOutput()).object();
}

// The value, with JSON's null as the null variant.
inline QVariant perlScalar(const QJsonValue& v)
{
    return v.isNull() || v.isUndefined() ? QVariant() : v.toVariant();
}

inline QStringList perlList(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& item : v.toArray())
        out << item.toString();
    return out;
}

// Writes an activity's variable file to `path` as its run would (without the test node's
// environment file name); returns the path, null when it cannot be written.
template <class Activity>
QString writeVariables(Activity& activity, bool typical, const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QString();
    QTextStream s(&f);
    activity.startGenerateEnv(s, typical);
    s << "1;\n";
    return path;
}

// The fixture of a start-activity test binary: one project with the configuration a build of
// its test nodes needs, the example's source files copied into its "src" and tagged once.
class StartActivityTest : public StandInProjectTest
{
protected:
    // `targetPath` names the target package (none when empty), `language` the source language
    // (the configuration's default when empty).
    void openExample(const char* example, const QStringList& files, const QString& targetPath,
                     const QString& language = QString())
    {
        openProject(QStringLiteral("proj"));
        QZStConfiguration* c = _project->currentConfiguration();
        if (!language.isEmpty())
            c->setProperty(QStringLiteral("sourceLanguage"), language);
        // No trace viewer follows the runs.
        c->setProperty(QStringLiteral("kxt_on_fly"), true);
        c->setProperty(QStringLiteral("intdir"), QStringLiteral("obj"));
        c->setProperty(QStringLiteral("binaryExt"), QString());
        c->setProperty(QStringLiteral("executionFlag"), 0x3F);
        c->setProperty(QStringLiteral("ge_incdir"), QStringList{QStringLiteral("src")});
        if (!targetPath.isEmpty()) {
            c->setProperty(QStringLiteral("targetPath"), targetPath);
            c->setProperty(QStringLiteral("targetPathAsRelative"), false);
            QVERIFY(QZStTargetPackage::initialize(_studio.get(), nullptr));
        }
        addExampleFiles(example, files);
    }
    // Copies files of examples/<example>/src into the project's "src", adds and tags them.
    void addExampleFiles(const char* example, const QStringList& files)
    {
        addFilesFrom(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/../examples/") + QLatin1String(example)
                         + QStringLiteral("/src/"),
                     files);
    }
    // Copies files of the directory `from` (ending with '/') into the project's "src", adds and
    // tags them, in order.
    void addFilesFrom(const QString& from, const QStringList& files)
    {
        QVERIFY(QDir().mkpath(_projectDir + QStringLiteral("/src")));
        for (const QString& name : files) {
            QVERIFY(QFile::copy(from + name, _projectDir + QStringLiteral("/src/") + name));
            QZStFile* f = _project->addFile(QStringLiteral("./src/") + name);
            QVERIFY(f);
            QSignalSpy done(f, &QZStFile::taggingTerminated);
            f->taggingInformation();
            QVERIFY2(done.count() == 1 || done.wait(60000), qPrintable(_studio->console2Text()));
            _files << f;
        }
    }
    void closeExample()
    {
        QZStTargetPackage::terminate(nullptr, nullptr);
        closeProject();
    }
    // The first tag of that name in the example's files.
    QZStATag* tagNamed(const QString& name) const
    {
        for (QZStFile* f : _files)
            for (QZStATag* t : f->children())
                if (t->name() == name)
                    return t;
        return nullptr;
    }
    // The activity's variable file, one per test node made.
    template <class Activity>
    QString writeEnv(Activity& activity, bool typical)
    {
        return writeVariables(activity, typical, _projectDir + QStringLiteral("/vars-%1.pl").arg(_nodes));
    }

    QList<QZStFile*> _files;
    int _nodes = 0;
};

#endif
