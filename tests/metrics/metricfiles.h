#ifndef METRICFILES_H
#define METRICFILES_H

// Metric files written by a test into a temporary directory, and lookups in the trees read
// from them.

#include "qmetelement.h"
#include "qmetmetric.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

class MetricFiles
{
public:
    // Writes the text (a header is added when it has none) and returns the file's path.
    QString write(const QString& name, const QByteArray& xml)
    {
        const QString path = _dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        if (!xml.startsWith("<?xml"))
            f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
        f.write(xml);
        return path;
    }
    QString path(const QString& name) const { return _dir.filePath(name); }

private:
    QTemporaryDir _dir;
};

// The value of a metric of the element (classMetrics with `classMap`); NaN when it has none.
inline float metricOf(const QMetElement* e, const QString& key, bool classMap = false)
{
    const QMetMetric* m = e ? (classMap ? e->classMetrics : e->metrics).value(key) : nullptr;
    return m ? m->value : std::numeric_limits<float>::quiet_NaN();
}

// The element reached from `e` by child indexes.
inline QMetElement* childAt(QMetElement* e, std::initializer_list<int> path)
{
    for (int i : path) {
        if (!e || i >= e->childElements->size())
            return nullptr;
        e = e->childElements->at(i);
    }
    return e;
}

#endif
