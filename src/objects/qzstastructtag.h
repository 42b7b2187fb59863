/*
 * Declares the structure tag, whose place in the tree decides whether it can be tested on its own.
 */
#ifndef QZSTASTRUCTTAG_H
#define QZSTASTRUCTTAG_H

#include "gravik_export.h"
#include "qzsttestedtag.h"

// A structure found in a source file.
class GRAVIK_EXPORT QZStAStructTag : public QZStTestedTag
{
    Q_OBJECT
public:
    QZStAStructTag(const QString& name, const QString& fileName, int line, QZStData* parent, QZStData* after);
    QZStAStructTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStAStructTag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStAStructTag() override;

    void init(const QDomElement& element, int version);

    void write(QTextStream& stream, int indent) override;
    QString qualifiedName() const override;
    bool isTestable() override { return true; }
    // For a structure nested in a class this is false, so test() offers the nearest directly
    // testable tag above it, or else its file.
    bool isDirectlyTestable() override { return isARootItem(); }
    bool isInstrumentable() override { return true; }
    // Not nested in a class.
    bool isARootItem() override;

private:
    void initGlobal();
};

#endif
