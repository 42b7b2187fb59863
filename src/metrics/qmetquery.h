#ifndef QMETQUERY_H
#define QMETQUERY_H

#include "gravik_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QMetElement;
class QMetTree;
class QStroudNumber;

// Read-only answers of the metric columns: the metric tree over a set of metric files, with the
// Stroud number 18, looked up by source file (its bare name, case ignored) and by the line of a
// unit. Every getter returns its text right-aligned in 10 characters; a missing value is "-".
class GRAVIK_EXPORT QMetQuery
{
public:
    explicit QMetQuery(QString file);
    explicit QMetQuery(QStringList files);
    ~QMetQuery();

    QMetQuery(const QMetQuery&) = delete;
    QMetQuery& operator=(const QMetQuery&) = delete;

    void init();

    // Unpadded value texts, or "-".
    QString fileMetric(QString file, QString key);
    QString itemMetric(QString file, int line, QString key);
    // The first descendant of `element`, depth first, whose line text is `line` in decimal.
    QMetElement* findLine(QMetElement* element, int line);

    QString getSourceLinesValue(QString file);
    QString getSizeValue(QString file);
    QString getDifficultyValue(QString file);
    QString getTotalStatementsValue(QString file);
    QString getVgSumValue(QString file);

    QString getVgValue(QString file, int line);
    QString getStatementsValue(QString file, int line);
    QString getNestedValue(QString file, int line);
    QString getExtCompCallValue(QString file, int line);
    QString getExtVarUseValue(QString file, int line);

    QMetTree* tree;
    QStroudNumber* stroud;

private:
    QMetElement* fileElement(const QString& file);
    // findLine() through an index of the file element's descendants by line text, the first in
    // depth-first order kept; made at the file's first lookup (the tree never changes).
    QMetElement* lineElement(QMetElement* file, int line);

    // The root's children by upper-case name, the last of a name kept; made at the first lookup.
    QHash<QString, QMetElement*> _files;
    bool _filesIndexed = false;
    QHash<const QMetElement*, QHash<QString, QMetElement*>> _lines;
};

#endif
