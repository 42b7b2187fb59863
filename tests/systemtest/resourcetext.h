#ifndef RESOURCETEXT_H
#define RESOURCETEXT_H

#include "qzres.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

// The resource tree of a text, read through a file as the nodes read theirs; null when it does
// not parse.
inline QZRes* parseResource(const QByteArray& text)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.zsg"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(text);
    f.close();
    return QZRes::read(QFile::encodeName(path).constData(), false);
}

#endif
