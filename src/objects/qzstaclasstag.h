#ifndef QZSTACLASSTAG_H
#define QZSTACLASSTAG_H

#include "gravik_export.h"
#include "qzsttestedtag.h"

#include <QStringList>

// A class found in a source file; its icon shows private (0x4) and protected (0x2) access.
class GRAVIK_EXPORT QZStAClassTag : public QZStTestedTag
{
    Q_OBJECT
public:
    QZStAClassTag(const QString& name, const QString& fileName, int line, QZStData* parent, QZStData* after);
    QZStAClassTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStAClassTag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStAClassTag() override;

    void init(const QDomElement& element, int version);
    const QStringList& inherits() const { return _inherits; }

    // The enclosing class, or null.
    QZStAClassTag* ofClass() const;
    // The class keeps no relation lists: these are empty and method() finds nothing.
    QList<QZStATag*> methods() const { return QList<QZStATag*>(); }
    QList<QZStAClassTag*> generalize() const { return QList<QZStAClassTag*>(); }
    QList<QZStAClassTag*> specialize() const { return QList<QZStAClassTag*>(); }
    QZStATag* method(const QString& name) const;

    void write(QTextStream& stream, int indent) override;
    // The names of the enclosing packages and classes joined by "." (Java) or "::".
    QString qualifiedName() const override;
    void setQualifier(int qualifier) override;
    QStringList stubbableFiles() override;
    bool isTestable() override;
    bool isDirectlyTestable() override { return isARootItem(); }
    bool isInstrumentable() override { return true; }
    bool isARootItem() override { return !ofClass(); }

private:
    void initGlobal();

    QStringList _inherits;
};

// The qualified name of a class or structure tag: enclosing packages and classes.
QString classQualifiedName(const QZStATag* tag);

#endif
