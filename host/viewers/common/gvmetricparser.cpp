#include "gvmetricparser.h"

#include "qmetelement.h"
#include "qmetmetric.h"
#include "qmettree.h"

#include <QXmlStreamReader>

const QStringList gvMetricHeaders{QStringLiteral("Element"), QStringLiteral("Kind"), QStringLiteral("Line"),
                                  QStringLiteral("Metrics")};

namespace {

void addElement(const QMetElement* e, int parent, GvReport& report)
{
    QStringList values;
    for (auto it = e->metrics.cbegin(); it != e->metrics.cend(); ++it)
        if (!it.key().contains(QLatin1Char('_')))
            values << QStringLiteral("%1=%2").arg(it.key()).arg(double(it.value()->value));
    const int row = report.add(parent, {e->name, e->kind, e->line, values.join(QStringLiteral(", "))});
    if (e->childElements)
        for (const QMetElement* child : std::as_const(*e->childElements))
            addElement(child, row, report);
}

} // namespace

void gvParseMetrics(const QVector<GvInput>& inputs, GvReport& report)
{
    QStringList files;
    for (const GvInput& input : inputs) {
        QXmlStreamReader xml(input.bytes);
        while (!xml.atEnd())
            xml.readNext();
        if (xml.hasError())
            report.error(input.file, xml.lineNumber(), xml.errorString());
        else
            files << input.file;
    }
    if (files.isEmpty())
        return;
    QMetTree tree(files);
    if (!tree.root || !tree.root->childElements)
        return;
    for (const QMetElement* e : std::as_const(*tree.root->childElements))
        addElement(e, 0, report);
}
