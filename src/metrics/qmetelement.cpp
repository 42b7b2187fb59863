/*
 * Turns a DOM tree into a tree of elements and works out statistics for each metric name in two
 * passes. In buildChilds() an element reads its metrics, which creates zeroed statistics in its
 * ancestors, then builds its children and finally adds its own values and subtotals to its parent.
 * The holders of a name are counted in `counters`, beside the sums, so that means can be formed.
 * updateMetrics() must run after that on the root: it attaches outside members to their classes
 * and computes complete-class statistics and standard deviations from the finished sums.
 */
#include "qmetelement.h"

#include "qmetmetric.h"

#include <QSet>

#include <cmath>

namespace {

const QString kRoot = QStringLiteral("ROOT");
const QString kFile = QStringLiteral("FILE");
const QString kClass = QStringLiteral("CLASS");
const QString kName = QStringLiteral("Name");
const QString kLine = QStringLiteral("Line");

bool isMember(const QString& kind)
{
    return kind == QLatin1String("METHOD") || kind == QLatin1String("CONSTRUCTOR")
        || kind == QLatin1String("DESTRUCTOR");
}

} // namespace

QMetElement::QMetElement(QMetElement* parent, QDomElement& element)
    : parentElement(parent), domElement(element), childElements(new QList<QMetElement*>),
      externalMethods(new QList<QMetElement*>)
{
    // init() appends this element to its parent's child list, so the parent deletes it. During
    // construction the virtual call runs this class's version, even for a derived object.
    init();
}

QMetElement::~QMetElement()
{
    qDeleteAll(metrics);
    qDeleteAll(classMetrics);
    qDeleteAll(*childElements);
    delete childElements;
    // Only the list goes: its members are in the child lists of the elements they were written in
    // and are deleted there.
    delete externalMethods;
}

void QMetElement::init()
{
    if (!parentElement) {
        name = QStringLiteral("Root");
        kind = kRoot;
        return;
    }
    parentElement->childElements->append(this);
    name = domElement.attribute(kName);
    kind = domElement.tagName();
    line = domElement.attribute(kLine);
    if (kind == kFile) {
        dir = domElement.attribute(QStringLiteral("Dir"));
    } else if (kind == kClass) {
        // When two classes share a name, the later one replaces the earlier here and alone
        // receives the outside members.
        root()->classesByName.insert(name, this);
    } else if (isMember(kind)) {
        const QString classAttribute = QStringLiteral("Class");
        ownerClass = domElement.attribute(classAttribute);
        // A member written inside its own class is not filed.
        if (domElement.hasAttribute(classAttribute) && ownerClass != parentElement->name)
            root()->addElement(this);
    }
}

void QMetElement::addElement(QMetElement* member)
{
    methodsByClass[member->ownerClass].append(member);
}

QMetElement* QMetElement::root()
{
    QMetElement* e = this;
    while (e->parentElement)
        e = e->parentElement;
    return e;
}

QString QMetElement::qualifiedName() const
{
    // The extension, in any letter case, picks the separator: method push of class Stack is
    // Stack.push in Stack.java and Stack::push in stack.cpp. Without a dot in the file name, "::"
    // is used.
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : fileName.mid(dot + 1).toUpper();
    const bool dotted = extension == QLatin1String("JAVA") || extension == QLatin1String("ADA")
        || extension == QLatin1String("ADS") || extension == QLatin1String("ADB");
    if (isMember(kind) && !ownerClass.isEmpty())
        return ownerClass + (dotted ? QStringLiteral(".") : QStringLiteral("::")) + name;
    return name;
}

void QMetElement::buildChilds()
{
    // The file name must be set before the children are made, since createChild() copies it down.
    // The values go up last, when the children have completed this element's sums.
    if (kind == kFile)
        fileName = name;
    getChildMetrics();
    getChildItems();
    updateParentMetrics();
}

void QMetElement::getChildMetrics()
{
    const QDomElement list = domElement.firstChildElement(QStringLiteral("METRICS"));
    const QString tag = QStringLiteral("METRIC");
    for (QDomElement e = list.firstChildElement(tag); !e.isNull(); e = e.nextSiblingElement(tag)) {
        auto* metric = new QMetMetric(this, e);
        // A repeated key keeps the last record. Nothing has been added to the parent's sum yet, so
        // the dropped value is not counted.
        delete metrics.value(metric->key);
        metrics.insert(metric->key, metric);
        if (parentElement)
            parentElement->createChildMetrics(metric->key);
    }
}

QMetElement* QMetElement::createChild(QDomElement& child)
{
    auto* element = new QMetElement(this, child);
    element->kind = child.tagName();
    element->fileName = fileName;
    return element;
}

void QMetElement::getChildItems()
{
    // The root's children are the document elements of the loaded files.
    const QDomElement source = parentElement ? domElement.firstChildElement(QStringLiteral("ITEMS")) : domElement;
    for (QDomElement c = source.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
        createChild(c)->buildChilds();
}

// --- Statistics by name ---

void QMetElement::setMetric(QMap<QString, QMetMetric*>& map, const QString& key, const QString& description,
                            float value)
{
    delete map.value(key);
    map.insert(key, new QMetMetric(this, key, description, value));
}

float QMetElement::metricValue(const QString& key, bool* found) const
{
    const QMetMetric* m = metrics.value(key);
    if (found)
        *found = m != nullptr;
    return m ? m->value : 0.0f;
}

void QMetElement::createChildMetrics(QString name)
{
    // The "_SUM" record stands for all four, which are made together. Stopping at the first
    // ancestor that has it also preserves totals: when a second file is read, the root's sums
    // already hold the first file's values, and setMetric() would put them back to 0.
    const QString sum = name + QStringLiteral("_SUM");
    // Every ancestor of an element that has the statistics of a name has them too.
    for (QMetElement* e = this; e && !e->metrics.contains(sum); e = e->parentElement) {
        e->setMetric(e->metrics, sum, QStringLiteral("Sum of ") + name, 0.0f);
        e->setMetric(e->metrics, name + QStringLiteral("_MEAN"), QStringLiteral("Mean of ") + name, 0.0f);
        e->setMetric(e->metrics, name + QStringLiteral("_MAX"), QStringLiteral("Max of ") + name, 0.0f);
        e->setMetric(e->metrics, name + QStringLiteral("_STD"), QStringLiteral("Standard deviation of ") + name, 0.0f);
    }
}

int QMetElement::testEndSring(QString name)
{
    if (name.endsWith(QLatin1String("_SUM")))
        return 1;
    if (name.endsWith(QLatin1String("_MAX")) || name.endsWith(QLatin1String("_STD"))
        || name.endsWith(QLatin1String("_MEAN")))
        return 2;
    return 0;
}

void QMetElement::updateParentMetrics()
{
    // The calls below change values and insert no keys into this map, so the iteration stays
    // valid. Mean and maximum are handled together with their "_SUM" key, and the deviations wait
    // for updateMetrics().
    for (auto it = metrics.cbegin(); it != metrics.cend(); ++it) {
        switch (testEndSring(it.key())) {
        case 0: calculateMetricsNew(it.key()); break;
        case 1: calculateMetrics(it.key()); break;
        default: break;
        }
    }
}

void QMetElement::calculateMetricsNew(QString name)
{
    if (!parentElement)
        return;
    // An own value counts as one holder in the parent: methods with 3 and 5 give their class sum
    // 8, count 2 and maximum 5.
    sumMetrics(name + QStringLiteral("_SUM"), name);
    parentElement->counterMapAdd(name, 1);
    maxMetrics(name + QStringLiteral("_MAX"), name);
}

void QMetElement::calculateMetrics(QString sumKey)
{
    const QString name = sumKey.left(sumKey.size() - 4);
    const QString maxKey = name + QStringLiteral("_MAX");
    // The subtotal goes up with its number of holders, so a mean weighs each holder equally. One
    // file with methods 3 and 5 and another with method 10 give the root sum 18, count 3 and mean
    // 6, not 7, the mean of the file means 4 and 10.
    if (parentElement) {
        sumMetrics(sumKey, sumKey);
        parentElement->counterMapAdd(name, counterMap(name));
        maxMetrics(maxKey, maxKey);
    }
    averageMetrics(sumKey, name + QStringLiteral("_MEAN"), name);
}

void QMetElement::sumMetrics(QString parentKey, QString ownKey)
{
    QMetMetric* target = parentElement ? parentElement->metrics.value(parentKey) : nullptr;
    const QMetMetric* own = metrics.value(ownKey);
    if (target && own)
        target->value += own->value;
}

void QMetElement::maxMetrics(QString parentKey, QString ownKey)
{
    QMetMetric* target = parentElement ? parentElement->metrics.value(parentKey) : nullptr;
    const QMetMetric* own = metrics.value(ownKey);
    if (target && own && target->value < own->value)
        target->value = own->value;
}

void QMetElement::averageMetrics(QString sumKey, QString meanKey, QString name)
{
    QMetMetric* mean = metrics.value(meanKey);
    const QMetMetric* sum = metrics.value(sumKey);
    if (!mean || !sum)
        return;
    const int count = counterMap(name);
    mean->value = count != 0 ? sum->value / float(count) : 0.0f;
}

int QMetElement::counterMap(QString name)
{
    return counters.value(name, 0);
}

void QMetElement::counterMapAdd(QString name, int n)
{
    counters[name] += n;
}

float QMetElement::stdMetrics(QMetMetric* std, QString name, float mean)
{
    const float squares = squareMetrics(name, mean);
    const int count = counterMap(name);
    // Divides by the number of holders, not by one less: 3 and 5 with mean 4 give squares 2, count
    // 2 and result 1.
    std->value = count != 0 ? std::sqrt(squares / float(count)) : squares;
    return std->value;
}

// Every holder of the name below this element counts, as in its sum and count: a holder's own
// value, then the holders below it. Children without a holder in their subtree (no "_SUM"
// statistic of the name) add nothing and are not entered.
float QMetElement::squareMetrics(QString name, float mean)
{
    const QString sum = name + QStringLiteral("_SUM");
    float squares = 0.0f;
    for (QMetElement* child : std::as_const(*childElements)) {
        bool holds = false;
        const float v = child->metricValue(name, &holds);
        if (holds) {
            const float d = mean - v;
            squares += d * d;
        }
        // A child can add both its own value and its subtree. For holders 3 and 5 in one file and
        // 10 in another, the root's mean 6 gives 9 + 1 + 16 = 26.
        if (child->metrics.contains(sum))
            squares += child->squareMetrics(name, mean);
    }
    return squares;
}

void QMetElement::calculateTestingTime(float stroud)
{
    const QMetMetric* effort = metrics.value(QStringLiteral("Effort"));
    if (!effort)
        return;
    QMetMetric*& time = metrics[QStringLiteral("TestingTime")];
    if (!time)
        time = new QMetMetric(this, QStringLiteral("TestingTime"), QStringLiteral("Testing Time"), 0.0f);
    // With a divisor of 0 a new record stays 0 and an existing one keeps its value. Effort 1800
    // with divisor 18 gives 100.
    if (stroud != 0.0f)
        time->value = effort->value / stroud;
}

// Dividing the summed effort gives the sum of the single times as long as the divisor is the same:
// 1800 and 3600 with 18 give 100 + 200, and 5400 / 18 is 300.
void QMetElement::calculateTestingTimeSum(float stroud)
{
    const QMetMetric* effort = metrics.value(QStringLiteral("Effort_SUM"));
    if (!effort)
        return;
    QMetMetric*& time = metrics[QStringLiteral("TestingTime_SUM")];
    if (!time)
        time = new QMetMetric(this, QStringLiteral("TestingTime_SUM"), QStringLiteral("Sum of Testing Time"), 0.0f);
    if (stroud != 0.0f)
        time->value = effort->value / stroud;
}

// --- Completion pass ---

void QMetElement::updateMetrics()
{
    if (kind == kRoot) {
        // This must come before the descent, because each class reads its outside members there.
        // The lists are appended to, so a second run would count these members twice. Members
        // whose class is not in the tree stay unattached.
        for (auto it = classesByName.cbegin(); it != classesByName.cend(); ++it) {
            const auto members = methodsByClass.constFind(it.key());
            if (members != methodsByClass.cend())
                it.value()->externalMethods->append(*members);
        }
    }
    if (kind == kClass) {
        createChild2Metrics();
        const QStringList keys = classMetrics.keys();
        for (const QString& k : keys)
            if (testEndSring2(k) == 1)
                calculateMetrics2(k);
    }
    for (QMetElement* child : std::as_const(*childElements))
        child->updateMetrics();
    stdOfAllMetrics();
}

void QMetElement::stdOfAllMetrics()
{
    for (auto it = metrics.cbegin(); it != metrics.cend(); ++it) {
        if (!it.key().endsWith(QLatin1String("_STD")))
            continue;
        const QString name = it.key().left(it.key().size() - 4);
        // An own "_STD" metric without its mean takes the mean 0.
        stdMetrics(it.value(), name, metricValue(name + QStringLiteral("_MEAN")));
    }
}

void QMetElement::createChild2Metrics()
{
    // Names that already have records are skipped, since setMetric() would delete and remake all
    // four for each further holder. The names come from the direct children and the outside
    // members.
    QSet<QString> handled;
    const QString forClass = QStringLiteral(" for complete Class");
    auto create = [&](const QMetElement* x) {
        for (auto it = x->metrics.cbegin(); it != x->metrics.cend(); ++it) {
            const QString& k = it.key();
            if (handled.contains(k))
                continue;
            setMetric(classMetrics, k + QStringLiteral("_SUM2"), QStringLiteral("Sum of ") + k + forClass, 0.0f);
            setMetric(classMetrics, k + QStringLiteral("_MEAN2"), QStringLiteral("Mean of ") + k + forClass, 0.0f);
            setMetric(classMetrics, k + QStringLiteral("_MAX2"), QStringLiteral("Max of ") + k + forClass, 0.0f);
            setMetric(classMetrics, k + QStringLiteral("_STD2"), QStringLiteral("Standard deviation of ") + k + forClass,
                      0.0f);
            handled.insert(k);
        }
    };
    for (const QMetElement* x : std::as_const(*childElements))
        create(x);
    for (const QMetElement* x : std::as_const(*externalMethods))
        create(x);
}

// The statistics of a class with its outside members. Sums, maxima, counts and squares take the
// holders of the name only: the class's holders at any depth and the outside members that hold
// it.
void QMetElement::calculateMetrics2(QString sum2Key)
{
    const QString name = sum2Key.left(sum2Key.size() - 5);
    const QString sumKey = name + QStringLiteral("_SUM");
    float sum = 0.0f;
    float max = 0.0f;
    // Starts from the statistics of what is written inside the class and adds the outside members
    // in local variables, so the class's plain "_SUM" and "_MAX" stay as they were.
    if (const QMetMetric* s = metrics.value(sumKey)) {
        sum = s->value;
        max = metricValue(name + QStringLiteral("_MAX"));
    }
    int outside = 0;
    for (const QMetElement* x : std::as_const(*externalMethods)) {
        if (const QMetMetric* m = x->metrics.value(name)) {
            ++outside;
            sum += m->value;
            if (max < m->value)
                max = m->value;
        }
    }
    const int count = outside + counterMap(name);
    const float mean = count != 0 ? sum / float(count) : 0.0f;

    // The squares need the combined mean, hence a second loop. Inside values 2 and 4 with outside
    // values 6 and 8 give sum 20, count 4 and mean 5; the squares are 10 outside and 10 inside,
    // and the deviation is the root of 5, about 2.24.
    float squares = 0.0f;
    for (const QMetElement* x : std::as_const(*externalMethods)) {
        if (const QMetMetric* m = x->metrics.value(name)) {
            const float d = m->value - mean;
            squares += d * d;
        }
    }
    squares += squareMetrics(name, mean);

    auto set = [this](const QString& key, float value) {
        if (QMetMetric* m = classMetrics.value(key))
            m->value = value;
    };
    set(sum2Key, sum);
    set(name + QStringLiteral("_MAX2"), max);
    set(name + QStringLiteral("_MEAN2"), mean);
    set(name + QStringLiteral("_STD2"), count != 0 ? std::sqrt(squares / float(count)) : squares);
}

int QMetElement::testEndSring2(QString name)
{
    return name.endsWith(QLatin1String("_SUM2")) ? 1 : 0;
}
