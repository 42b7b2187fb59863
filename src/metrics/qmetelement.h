#ifndef QMETELEMENT_H
#define QMETELEMENT_H

#include "gravik_export.h"

#include <QDomElement>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

class QMetMetric;

// One element of the metric tree: the root, a file, a class, a unit or any other element of the
// "ITEMS" of a metric file. It holds the metrics read for it and, for every metric name that its
// descendants hold, their sum, mean, maximum and standard deviation; a class also holds the
// statistics of its complete class, the members defined outside it included.
//
// The tree is built once by its root (buildChilds(), then updateMetrics()); each element owns
// its metric records and its child elements. The DOM document the elements were read from must
// outlive them.
class GRAVIK_EXPORT QMetElement : public QObject
{
    Q_OBJECT
public:
    QMetElement(QMetElement* parent, QDomElement& element);
    // Releases the metric records and the child elements (not the outside members).
    ~QMetElement() override;

    QMetElement* parentElement;
    QDomElement domElement;
    QMap<QString, QMetMetric*> metrics;
    QMap<QString, QMetMetric*> classMetrics;
    QList<QMetElement*>* childElements;
    QList<QMetElement*>* externalMethods;
    QMap<QString, int> counters;
    // Root only: members standing outside their class, by class name; classes by name.
    QMap<QString, QList<QMetElement*>> methodsByClass;
    QMap<QString, QMetElement*> classesByName;
    QString name;
    QString kind;
    QString line;
    QString ownerClass;
    QString dir;
    QString fileName;

    // Reads the element's own attributes and registers it with its parent and the root.
    virtual void init();
    // Creates the complete-class statistics of a class, all 0.
    virtual void createChild2Metrics();
    // Creates and builds the child elements.
    virtual void getChildItems();

    // Builds the subtree with its statistics: metrics, children, then the values passed up.
    void buildChilds();
    void getChildMetrics();
    QMetElement* root();
    // The name, prefixed by the owner class for members ("::", or "." for Java and Ada files).
    QString qualifiedName() const;
    void addElement(QMetElement* member);

    // --- Statistics by name ---
    void createChildMetrics(QString name);
    void updateParentMetrics();
    void calculateMetrics(QString sumKey);
    void calculateMetricsNew(QString name);
    void sumMetrics(QString parentKey, QString ownKey);
    void maxMetrics(QString parentKey, QString ownKey);
    void averageMetrics(QString sumKey, QString meanKey, QString name);
    int counterMap(QString name);
    void counterMapAdd(QString name, int n);
    // 1 for a name ending in "_SUM", 2 for "_MAX", "_STD" or "_MEAN", 0 otherwise.
    int testEndSring(QString name);
    float stdMetrics(QMetMetric* std, QString name, float mean);
    float squareMetrics(QString name, float mean);
    void calculateTestingTime(float stroud);
    void calculateTestingTimeSum(float stroud);

    // --- Completion pass ---
    // Attaches the outside members to their classes (root), computes the complete-class
    // statistics, then every standard deviation, children first.
    void updateMetrics();
    void calculateMetrics2(QString sum2Key);
    // 1 for a name ending in "_SUM2", 0 otherwise.
    int testEndSring2(QString name);

private:
    QMetElement* createChild(QDomElement& child);
    void stdOfAllMetrics();
    float metricValue(const QString& key, bool* found = nullptr) const;
    void setMetric(QMap<QString, QMetMetric*>& map, const QString& key, const QString& description, float value);
};

#endif
