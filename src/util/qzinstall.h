#ifndef QZINSTALL_H
#define QZINSTALL_H

#include "gravik_export.h"

#include <QObject>
#include <QString>
#include <QStringList>

// Where the installed product and its parts live, computed on demand from the environment
// (GRAVIKDIR, then KORVEXHOME) or from the program's own directory, and the per-user data
// directory $HOME/.GravikSuite/1.0.0.0. `program` is the path by which the program was started.
class GRAVIK_EXPORT QZInstall : public QObject
{
    Q_OBJECT
public:
    static QString installDir(const QString& program);
    static QString binaryDir(const QString& program);
    static QString binarySubDir(const QString& program);
    static QString helpDir(const QString& program);
    static QString targetDir(const QString& program);
    static QString pluginsDir(const QString& program);
    static QStringList pluginsDirList(const QString& program);
    static QString libraryDir(const QString& program);
    static QString perlDir(const QString& program);
    // Computed once per process: later calls return the first result.
    static QString localeDir(const QString& program);
    static QString exampleDir(const QString& program);
    // The Perl wrapper beside the program and "-I" with the Perl library directory.
    static QStringList perlCommand(const QString& program);
    static QString temporaryDir();
    // The per-user data directory, created when missing; null when HOME is unset or empty.
    static QString applicationData(const QString& program);

private:
    QZInstall() = delete;
};

#endif
