#include "standinfiles.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace StandInFiles {

bool writeControl(const QString& projectDir, const QJsonObject& control)
{
    QFile f(QDir(projectDir).filePath(QStringLiteral("standin-control.json")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray text = QJsonDocument(control).toJson();
    return f.write(text) == text.size();
}

QList<QJsonObject> calls(const QString& projectDir)
{
    QList<QJsonObject> out;
    QFile f(QDir(projectDir).filePath(QStringLiteral("standin-calls.jsonl")));
    if (!f.open(QIODevice::ReadOnly))
        return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            out << QJsonDocument::fromJson(line).object();
    return out;
}

QStringList calledNodes(const QString& projectDir)
{
    QStringList out;
    for (const QJsonObject& c : calls(projectDir))
        out << c.value(QStringLiteral("node")).toString();
    return out;
}

QStringList calledScripts(const QString& projectDir)
{
    QStringList out;
    for (const QJsonObject& c : calls(projectDir))
        out << c.value(QStringLiteral("script")).toString() + QLatin1Char(':') + c.value(QStringLiteral("node")).toString();
    return out;
}

} // namespace StandInFiles
