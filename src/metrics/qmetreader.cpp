#include "qmetreader.h"

#include "qzstdata.h"
#include "qzstoutputwidget.h"
#include "studiointerface.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QXmlStreamReader>

QMetReader::QMetReader(QString file, QMetTree* tree, const char* name)
{
    Q_UNUSED(tree);
    setObjectName(QString::fromLatin1(name));
    createRoot();
    addMetFile(file);
}

QMetReader::QMetReader(QStringList files, QMetTree* tree, const char* name)
{
    Q_UNUSED(tree);
    setObjectName(QString::fromLatin1(name));
    createRoot();
    addMetFiles(files);
}

QMetReader::~QMetReader() = default;

void QMetReader::createRoot()
{
    rootElement = document.createElement(QStringLiteral("ROOT"));
    document.appendChild(rootElement);
}

void QMetReader::addMetFiles(QStringList files)
{
    QHash<QString, qsizetype> last;
    for (qsizetype i = 0; i < files.size(); ++i)
        last.insert(files.at(i), i);
    for (qsizetype i = 0; i < files.size(); ++i)
        if (last.value(files.at(i)) == i)
            addMetFile(files.at(i));
}

void QMetReader::addMetFile(QString file)
{
    const QDomElement element = readXmlFile(file);
    if (!element.isNull())
        rootElement.appendChild(element);
}

// The elements and attributes of the file are made in the combined document as they are
// parsed (no namespace processing); text, comments and other nodes are not kept, since nothing
// reads them. An error leaves the combined document as it was.
QDomElement QMetReader::readXmlFile(const QString& file)
{
    // A pipe or a device would keep the reader waiting.
    if (!QFileInfo(file).isFile())
        return QDomElement();
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return QDomElement();
    QXmlStreamReader xml(&f);
    xml.setNamespaceProcessing(false);
    if (f.size() > maxFileSize)
        xml.raiseError(QStringLiteral("file too large"));
    QDomElement top;
    QList<QDomElement> open;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (open.size() >= maxDepth) {
                xml.raiseError(QStringLiteral("elements nested too deep"));
                break;
            }
            QDomElement e = document.createElement(xml.qualifiedName().toString());
            const QXmlStreamAttributes attributes = xml.attributes();
            for (const QXmlStreamAttribute& a : attributes)
                e.setAttribute(a.qualifiedName().toString(), a.value().toString());
            if (open.isEmpty())
                top = e;
            else
                open.last().appendChild(e);
            open.append(e);
        } else if (token == QXmlStreamReader::EndElement) {
            open.removeLast();
        }
    }
    f.close();
    if (!xml.hasError() && !top.isNull())
        return top;
    if (StudioInterface* host = QZStData::studioIFace()) {
        //: %1 is the name of the file to be loaded
        QZStData::displayMessage(QZStData::SecondConsole, tr("Parsing error for file %1").arg(file) + QLatin1Char('\n'),
                                 QZStData::NormalText);
        if (QZStOutputWidget* console = host->secondConsole())
            host->raiseWidget(console);
    }
    return QDomElement();
}
