/*
 * Answers metric lookups from a finished tree and formats the results as text of fixed width. A
 * lookup finds the file element by its bare, upper-cased name, then for a unit the descendant by
 * its line text, and reads the value from one of that element's metric maps. Both indexes fill on
 * first use and hold plain pointers into the tree, so they are valid only while it lives. The
 * padded getters wrap these lookups with fixed keys.
 */
#include "qmetquery.h"

#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmettree.h"
#include "qstroudnumber.h"


namespace {

const QString kMissing = QStringLiteral("-");

QString valueText(float value)
{
    // Six significant digits: 0.5 gives "0.5" and 1234 gives "1234", but 1234567 gives
    // "1.23457e+06".
    QString text;
    text.setNum(double(value), 'g', 6);
    return text;
}

QString padded(const QString& text)
{
    // The width is a minimum: shorter text is filled with spaces on the left, longer text is not
    // cut.
    return QStringLiteral("%1").arg(text, 10);
}

} // namespace

QMetQuery::QMetQuery(QString file) : tree(new QMetTree(file)), stroud(nullptr)
{
    init();
    stroud = new QStroudNumber(tree, 18.0f);
}

QMetQuery::QMetQuery(QStringList files) : tree(new QMetTree(files)), stroud(nullptr)
{
    init();
    stroud = new QStroudNumber(tree, 18.0f);
}

QMetQuery::~QMetQuery()
{
    // The number holds a pointer to the tree, so it goes first.
    delete stroud;
    delete tree;
}

void QMetQuery::init() {}

QMetElement* QMetQuery::fileElement(const QString& file)
{
    if (!tree || !tree->root)
        return nullptr;
    if (!_filesIndexed) {
        for (QMetElement* e : std::as_const(*tree->root->childElements))
            _files.insert(e->name.toUpper(), e);
        // A flag of its own, since an empty hash may also mean a root without children, which need
        // not be scanned again.
        _filesIndexed = true;
    }
    // The last component, as QFileInfo::fileName() gives it.
    return _files.value(file.mid(file.lastIndexOf(QLatin1Char('/')) + 1).toUpper());
}

namespace {

// The descendants of `e` in depth-first order, each line's first one kept.
void indexLines(QMetElement* e, QHash<QString, QMetElement*>& index)
{
    for (QMetElement* child : std::as_const(*e->childElements)) {
        index.insert(child->line, index.value(child->line, child));
        indexLines(child, index);
    }
}

} // namespace

QMetElement* QMetQuery::lineElement(QMetElement* file, int line)
{
    if (!file)
        return nullptr;
    auto it = _lines.find(file);
    if (it == _lines.end()) {
        it = _lines.insert(file, QHash<QString, QMetElement*>());
        indexLines(file, *it);
    }
    // Lines are compared as text, so the number must be in plain decimal; an unknown line gives
    // null.
    return it->value(QString::number(line));
}

QString QMetQuery::fileMetric(QString file, QString key)
{
    const QMetElement* e = fileElement(file);
    const QMetMetric* m = e ? e->metrics.value(key) : nullptr;
    return m ? valueText(m->value) : kMissing;
}

QMetElement* QMetQuery::findLine(QMetElement* element, int line)
{
    if (!element)
        return nullptr;
    const QString text = QString::number(line);
    for (QMetElement* child : std::as_const(*element->childElements)) {
        if (child->line == text)
            return child;
        if (QMetElement* found = findLine(child, line))
            return found;
    }
    return nullptr;
}

QString QMetQuery::itemMetric(QString file, int line, QString key)
{
    QMetElement* e = lineElement(fileElement(file), line);
    if (!e)
        return kMissing;
    const QMetMetric* m = nullptr;
    // For a class these three keys are answered from the class metrics under a suffixed name: "VG"
    // reads "VG_SUM2". Other keys, and other kinds of element, use the plain metrics map.
    if (e->kind == QLatin1String("CLASS")
        && (key == QLatin1String("VG") || key == QLatin1String("Statements") || key == QLatin1String("NestedLevel")))
        m = e->classMetrics.value(key + QStringLiteral("_SUM2"));
    else
        m = e->metrics.value(key);
    return m ? valueText(m->value) : kMissing;
}

QString QMetQuery::getSourceLinesValue(QString file)
{
    // Texts that are no plain integer ("-", exponent forms) count as 0.
    const int src1 = fileMetric(file, QStringLiteral("Src1")).toInt();
    const int src2 = fileMetric(file, QStringLiteral("Src2")).toInt();
    // With Src1 at 120 and Src2 missing, the sum is 120 + 0, shown as "120" after seven spaces.
    return padded(QString::number(src1 + src2));
}

QString QMetQuery::getSizeValue(QString file)
{
    return padded(fileMetric(file, QStringLiteral("N1_N2")));
}

QString QMetQuery::getDifficultyValue(QString file)
{
    return padded(fileMetric(file, QStringLiteral("Difficulty")));
}

QString QMetQuery::getTotalStatementsValue(QString file)
{
    return padded(fileMetric(file, QStringLiteral("Statements_SUM")));
}

QString QMetQuery::getVgSumValue(QString file)
{
    return padded(fileMetric(file, QStringLiteral("VG_SUM")));
}

QString QMetQuery::getVgValue(QString file, int line)
{
    return padded(itemMetric(file, line, QStringLiteral("VG")));
}

QString QMetQuery::getStatementsValue(QString file, int line)
{
    return padded(itemMetric(file, line, QStringLiteral("Statements")));
}

QString QMetQuery::getNestedValue(QString file, int line)
{
    return padded(itemMetric(file, line, QStringLiteral("NestedLevel")));
}

QString QMetQuery::getExtCompCallValue(QString file, int line)
{
    return padded(itemMetric(file, line, QStringLiteral("EXTCOMPCALL")));
}

QString QMetQuery::getExtVarUseValue(QString file, int line)
{
    return padded(itemMetric(file, line, QStringLiteral("EXTVARUSE")));
}
