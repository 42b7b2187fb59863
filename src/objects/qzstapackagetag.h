#ifndef QZSTAPACKAGETAG_H
#define QZSTAPACKAGETAG_H

#include "gravik_export.h"
#include "qzsttestedtag.h"

// A container of declarations: an Ada package, task or protected unit, a C++ namespace or a
// Java package; the qualifier tells them apart (0x800 namespace, 0x20000 Java package, 0x80
// declaration (.ads), 0x100 body).
class GRAVIK_EXPORT QZStAPackageTag : public QZStTestedTag
{
    Q_OBJECT
public:
    QZStAPackageTag(const QString& name, const QString& fileName, int line, QZStData* parent, QZStData* after);
    QZStAPackageTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStAPackageTag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStAPackageTag() override;

    void init(const QDomElement& element, int version);
    QList<QZStATag*> functions() const { return QList<QZStATag*>(); }

    void write(QTextStream& stream, int indent) override;
    // The stored name, else the enclosing packages' names joined by "." (Ada) or "::".
    QString qualifiedName() const override;
    void setQualifier(int qualifier) override;
    QStringList stubbableFiles() override { return QStringList(); }
    // Namespaces and Java packages are not units under test.
    bool isTestable() override;
    bool isDirectlyTestable() override { return isTestable(); }
    bool isInstrumentable() override { return isTestable(); }
    bool isARootItem() override;

private:
    void initGlobal();
};

#endif
