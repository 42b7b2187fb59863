/*
 * Gives the tests file reading, writing and copying, plus a small project that the library writes
 * itself. makeProject builds and saves a known tree, outline turns any such tree into lines that
 * can be compared, and xmllintProblems has a separate parser judge a file on disk. The functions
 * share no state, and failures come back as return values.
 */
#include "projectfiles.h"

#include "qzstconfiguration.h"
#include "qzstnodegroup.h"
#include "qzstproject.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>

namespace ProjectFiles {

// An unreadable file gives a marker text, so it can't be taken for an empty one.
QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Replaces what the file held; a short write counts as failure.
bool write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// `from` is given without a trailing slash, since the rest of each path keeps its leading one:
// from "/s" to "/t", "/s/d/f" becomes "/t" + "/d/f".
void copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    QDir().mkpath(to);
    while (it.hasNext()) {
        const QString p = it.next();
        const QString target = to + p.mid(from.size());
        if (it.fileInfo().isDir())
            QDir().mkpath(target);
        else
            QFile::copy(p, target);
    }
}

QStringList outline(QZStProject* project)
{
    QStringList lines;
    for (QZStData* d : project->childrenOfClass(nullptr, true)) {
        int depth = 0;
        // Counts the ancestors below the project: none for A, one for A1, which is then indented
        // by two blanks.
        for (QZStData* p = d->parent(); p && p != project; p = p->parent())
            ++depth;
        QString line = QString(depth * 2, QLatin1Char(' ')) + d->name();
        if (QZStNode* n = QZStNode::toNode(d))
            line += QStringLiteral(" [%1]").arg(n->configurations().join(QLatin1Char(',')));
        lines << line;
    }
    return lines;
}

bool makeProject(QZStProject& project, const QString& path)
{
    project.create(path);
    project.addConfiguration(QStringLiteral("Release"));
    project.addConfiguration(QStringLiteral("Debug"));
    project.setCurrentConfiguration(QStringLiteral("Debug"));
    project.initialConfiguration(QStringLiteral("Release"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-O2"));
    auto* a = new QZStNodeGroup(QStringLiteral("A"), &project, nullptr);
    auto* a1 = new QZStNodeGroup(QStringLiteral("A1"), a, nullptr);
    new QZStNodeGroup(QStringLiteral("A2"), a, a1);
    new QZStNodeGroup(QStringLiteral("B"), &project, a);
    a1->configuration(QStringLiteral("Debug"))->setProperty(QStringLiteral("cflags"), QStringLiteral("-g -O0"));
    return project.saveProcess();
}

QString xmllintProblems(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), {QStringLiteral("--valid"), QStringLiteral("--noout"), path});
    // Also false when the program could not be started.
    if (!p.waitForFinished(30000))
        return QStringLiteral("xmllint did not finish");
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    // A failure without diagnostics still needs a text, because an empty result means valid.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return err.isEmpty() ? QStringLiteral("xmllint failed (%1)").arg(p.exitCode()) : err;
    return err;
}

} // namespace ProjectFiles
