#ifndef QMETREADER_H
#define QMETREADER_H

#include "gravik_export.h"

#include <QDomDocument>
#include <QDomElement>
#include <QObject>
#include <QString>
#include <QStringList>

class QMetTree;

// Loads metric files into one combined document whose document element "ROOT" holds the
// document element of each loaded file, in loading order. A file that cannot be opened, or is
// no regular file, is skipped; one that is not well-formed XML, is nested deeper than maxDepth
// elements or is larger than maxFileSize is skipped with "Parsing error for file %1" on the
// host's second console.
class GRAVIK_EXPORT QMetReader : public QObject
{
    Q_OBJECT
public:
    // Deeper documents are refused: no metric file nests this far, and the document model
    // spends time in the depth on every node it adds.
    static constexpr int maxDepth = 512;
    // Larger files are refused: the document model takes some 80 times a file's size in memory.
    // A metric file of a source of 30,000 functions is some 15 MB.
    static constexpr qint64 maxFileSize = 32 * 1024 * 1024;

    // `tree` is not used.
    QMetReader(QString file, QMetTree* tree, const char* name);
    QMetReader(QStringList files, QMetTree* tree, const char* name);
    ~QMetReader() override;

    // Each distinct name once, at the place of its last occurrence in the list.
    void addMetFiles(QStringList files);
    void addMetFile(QString file);
    // The file's document element, made in the combined document; null when the file cannot be
    // opened or parsed.
    QDomElement readXmlFile(const QString& file);

    QDomElement rootElement;
    QDomDocument document;

private:
    void createRoot();
};

#endif
