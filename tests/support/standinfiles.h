#ifndef STANDINFILES_H
#define STANDINFILES_H

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The files of the stand-in installation scripts in a project directory: the control file they
// obey ("standin-control.json") and the calls they record ("standin-calls.jsonl").
namespace StandInFiles {

// Writes `control` (node name or "*" to its behaviour); false when the file cannot be written.
bool writeControl(const QString& projectDir, const QJsonObject& control);
// Every recorded call, oldest first; empty when no script ran.
QList<QJsonObject> calls(const QString& projectDir);
// The node name of every call.
QStringList calledNodes(const QString& projectDir);
// "Script:node" of every call, e.g. "Step:A".
QStringList calledScripts(const QString& projectDir);

} // namespace StandInFiles

#endif
