/*
 * Turns the XML of test reports into rows of one shared report. Each input is streamed once; a
 * stack of the open elements gives every new row its parent and gathers the test counts that
 * become a totals row when a node closes. Rows read before a parse error stay in the report beside
 * the error.
 */
#include "gvzrdparser.h"

#include <QXmlStreamReader>

const QStringList gvZrdHeaders{QStringLiteral("Item"), QStringLiteral("State"), QStringLiteral("Obtained"),
                               QStringLiteral("Expected"), QStringLiteral("Reason")};

namespace {

// Either the prefix or the namespace URI is enough; a foreign element yields an empty string,
// which matches no kind in parseOne.
QString element(const QXmlStreamReader& xml)
{
    if (xml.qualifiedName().startsWith(QLatin1String("ZROD:")) || xml.namespaceUri() == QLatin1String("urn:gravik:zrd:1"))
        return xml.name().toString();
    return QString();
}

// A missing state attribute reads as an empty string and so counts as failed.
bool failedState(const QString& state)
{
    return state != QLatin1String("ok");
}

} // namespace

namespace {

void parseOne(const QString& file, const QByteArray& bytes, GvReport& report)
{
    QXmlStreamReader xml(bytes);
    struct Open
    {
        QString kind;
        // The element's own row, or its parent's when it added none, so children of an unknown
        // wrapper inside a test still hang under that test.
        int row;
        int tests = 0;
        int failedTests = 0;
    };
    QVector<Open> open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QString kind = element(xml);
            const QXmlStreamAttributes a = xml.attributes();
            const QString state = a.value(QLatin1String("state")).toString();
            const int parent = open.isEmpty() ? 0 : open.last().row;
            int row = -1;
            if (kind == QLatin1String("NODE")) {
                row = report.add(0, {a.value(QLatin1String("name")).toString(), state, QString(), QString(),
                                     a.value(QLatin1String("kind")).toString()},
                                 failedState(state));
            } else if (kind == QLatin1String("TEST")) {
                row = report.add(parent, {a.value(QLatin1String("name")).toString(), state, QString(), QString(),
                                          a.value(QLatin1String("reason")).toString()},
                                 failedState(state));
                // Only the innermost open node counts the test; an outer node's totals leave it
                // out.
                for (int i = int(open.size()) - 1; i >= 0; --i)
                    if (open[i].kind == QLatin1String("NODE")) {
                        ++open[i].tests;
                        if (failedState(state))
                            ++open[i].failedTests;
                        break;
                    }
            } else if (kind == QLatin1String("VAR")) {
                row = report.add(parent, {a.value(QLatin1String("name")).toString(), state,
                                          a.value(QLatin1String("obtained")).toString(),
                                          a.value(QLatin1String("expected")).toString(), QString()},
                                 failedState(state));
            }
            // Pushed for unknown elements too, since each end tag pops one entry.
            open.append(Open{kind, row >= 0 ? row : parent});
        } else if (token == QXmlStreamReader::EndElement && !open.isEmpty()) {
            const Open closed = open.takeLast();
            if (closed.kind == QLatin1String("NODE") && closed.tests > 0)
                report.add(closed.row,
                           {QStringLiteral("Total"),
                            QStringLiteral("%1 tests, %2 failed").arg(closed.tests).arg(closed.failedTests),
                            QString(), QString(), QString()},
                           closed.failedTests > 0);
        }
    }
    // An error also ends the loop, so nodes still open in a truncated file get no totals row.
    if (xml.hasError())
        report.error(file, xml.lineNumber(), xml.errorString());
}

} // namespace

void gvParseZrd(const QVector<GvInput>& inputs, GvReport& report)
{
    for (const GvInput& input : inputs)
        parseOne(input.file, input.bytes, report);
}
