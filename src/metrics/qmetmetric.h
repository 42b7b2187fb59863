#ifndef QMETMETRIC_H
#define QMETMETRIC_H

#include "gravik_export.h"

#include <QDomElement>
#include <QObject>
#include <QString>

class QMetElement;

// One metric value of an element of the metric tree: read from a "METRIC" element of a metric
// file, or derived (a statistic, a testing time) with no DOM element.
class GRAVIK_EXPORT QMetMetric : public QObject
{
    Q_OBJECT
public:
    // Key and value from the "Key" and "Value" attributes; the description is the key.
    QMetMetric(QMetElement* element, QDomElement& e);
    QMetMetric(QMetElement* element, QString key, QString description, float value);

    // The decimal parser of metric values, in single precision: an optional sign, digits, a
    // decimal point or comma with digits, an exponent; it stops at the first character that does
    // not fit. No digits give 0, a lone "-" negative zero.
    static float stringToFloat(QString text);

    // Null: no view shows metrics through it.
    virtual QString displayedValue();

    QMetElement* element;
    QDomElement domElement;
    QString key;
    QString description;
    float value;
};

#endif
