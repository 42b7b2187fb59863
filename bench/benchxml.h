#ifndef BENCHXML_H
#define BENCHXML_H

#include <QDomElement>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamWriter>

// The peer of the library's XML writers: the elements and texts of a parsed document written
// again through QXmlStreamWriter, an element without child elements as one text element.
inline void writeSameElements(QXmlStreamWriter& w, const QDomElement& e)
{
    QDomElement c = e.firstChildElement();
    if (c.isNull()) {
        w.writeTextElement(e.tagName(), e.text());
        return;
    }
    w.writeStartElement(e.tagName());
    for (; !c.isNull(); c = c.nextSiblingElement())
        writeSameElements(w, c);
    w.writeEndElement();
}

// The peer of the library's XML readers: "xmllint --noout" on the files; false when it fails.
inline bool xmllintNoout(const QStringList& files)
{
    QProcess p;
    p.start(QStringLiteral("xmllint"), QStringList{QStringLiteral("--noout")} + files);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

#endif
