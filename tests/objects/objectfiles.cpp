#include "objectfiles.h"

#include "qzstfile.h"
#include "qzstfolder.h"

#include <QFile>

namespace ObjectFiles {

QByteArray fixture(const QString& name, const QString& projectDir, const QString& installDir)
{
    QFile f(QStringLiteral(GRAVIK_TEST_SOURCE_DIR "/objects/fixtures/") + name);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray bytes = f.readAll();
    bytes.replace("@PROJECT_DIR@", projectDir.toUtf8());
    bytes.replace("@INSTALL_DIR@", installDir.toUtf8());
    return bytes;
}

namespace {

void outlineOf(const QZStData* parent, int depth, QStringList& out)
{
    for (const QZStData* c = parent->firstChild(); c; c = c->nextSibling()) {
        QString line = QString(depth * 2, QLatin1Char(' '));
        if (auto* folder = qobject_cast<const QZStFolder*>(c))
            line += QStringLiteral("%1 [%2]").arg(folder->name(), folder->filters());
        else if (auto* file = qobject_cast<const QZStFile*>(c))
            line += file->fileKey();
        else
            line += c->name();
        out << line;
        outlineOf(c, depth + 1, out);
    }
}

} // namespace

QStringList outline(const QZStData* top)
{
    QStringList out;
    outlineOf(top, 0, out);
    return out;
}

} // namespace ObjectFiles
