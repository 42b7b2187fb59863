#ifndef QZXML_H
#define QZXML_H

#include "gravik_export.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

class QTextStream;

// Text codec of setting values in one-line XML elements: <name>value</name>.
class GRAVIK_EXPORT QZXML
{
public:
    static void toStream(QTextStream& ts, const QString& name, const QVariant& value, int indent);
    static void toStream(QTextStream& ts, const QString& name, const QString& value, int indent);
    static void indent(QTextStream& ts, int level);

    static QString fromString(const QString& text);
    static QString toString(const QString& text);
    static QString fromBool(bool value);
    static bool toBool(const QString& text);
    static QString fromInt(int value);
    static int toInt(const QString& text);
    static QString fromUInt(unsigned value);
    static unsigned toUInt(const QString& text);
    static QString fromStringList(const QStringList& list);
    static QStringList toStringList(const QString& text);
    static QString fromMap(const QMap<QString, QVariant>& map);
    static QMap<QString, QVariant> toMap(const QString& text);
    static QString fromVariant(const QVariant& value);
};

#endif
