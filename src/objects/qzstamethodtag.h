#ifndef QZSTAMETHODTAG_H
#define QZSTAMETHODTAG_H

#include "gravik_export.h"
#include "qzstafunctiontag.h"

class QZStAClassTag;

// A member function of a C++ or Java class. Its qualified name is stored when it is made: the
// scope the tags file gave, then "." (Java) or "::", then the name.
class GRAVIK_EXPORT QZStAMethodTag : public QZStAFunctionTag
{
    Q_OBJECT
public:
    QZStAMethodTag(const QString& name, const QString& completeName, const QString& fileName, int line,
                   QZStData* parent, QZStData* after);
    QZStAMethodTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStAMethodTag(QZRes* node, const QString& qualifiedName, QZStData* parent, QZStData* after);
    ~QZStAMethodTag() override;

    void init(const QDomElement& element, int version);

    // The qualified name up to its last separator; null when it has none.
    QString classPrefix() const;
    // The class above the method, else the object view's first class named classPrefix().
    QZStAClassTag* ofClass();

    void write(QTextStream& stream, int indent) override;
    void setQualifier(int qualifier) override;
    bool isTestable() override { return true; }
    // Public, not abstract, and of a class that is directly testable.
    bool isDirectlyTestable() override;
    bool isInstrumentable() override { return true; }
    bool isARootItem() override { return false; }

    // "." in a Java file, else "::".
    QString separator() const;

private:
    void initGlobal();
};

#endif
