#ifndef PROJECTFILES_H
#define PROJECTFILES_H

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "filesizelimit.h"

class QZStProject;

// Helpers of the project-document tests: files as bytes, a project tree written by the library
// itself, the outline of a tree, and the installation's validating parser.
namespace ProjectFiles {

QByteArray contents(const QString& path);
bool write(const QString& path, const QByteArray& bytes);
// The files and directories below `from`, copied below `to` (made when missing).
void copyTree(const QString& from, const QString& to);
// The node names below `project` in tree order, two blanks a level, with each node's
// configuration names in brackets: "A [Debug,Release]".
QStringList outline(QZStProject* project);
// A loaded project at `path` with the configurations Debug and Release (Debug current) and the
// groups A (holding A1 and A2) and B, saved; false when it could not be written.
bool makeProject(QZStProject& project, const QString& path);
// xmllint --valid --noout on the file: its diagnostics, or an empty text when it is valid.
QString xmllintProblems(const QString& path);

using ::FileSizeLimit;

} // namespace ProjectFiles

#endif
