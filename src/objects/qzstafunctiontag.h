#ifndef QZSTAFUNCTIONTAG_H
#define QZSTAFUNCTIONTAG_H

#include "gravik_export.h"
#include "qzsttestedtag.h"

class QZStAPackageTag;

// A function found in a source file: a declaration (qualifier 0x80), a body (0x100) or both.
// Declaration and body find each other by qualified name across the project's object view.
class GRAVIK_EXPORT QZStAFunctionTag : public QZStTestedTag
{
    Q_OBJECT
public:
    QZStAFunctionTag(const QString& name, const QString& fileName, int line, QZStData* parent, QZStData* after);
    QZStAFunctionTag(const QString& name, const QPixmap& icon, const QString& fileName, int line,
                     QZStData* parent, QZStData* after);
    QZStAFunctionTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStAFunctionTag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStAFunctionTag() override;

    void init(const QDomElement& element, int version);

    // The tag with the declaration (body) bit and the same qualified name, first in the object
    // view's order; the tag itself when it has the bit; null when there is none.
    QZStATag* declaration();
    QZStATag* implementation();
    // The package holding the function through plain function tags, or null.
    QZStAPackageTag* ofPackage() const;

    QZPropertyGroup* propertyGroup() override;
    void localActionMenuItems(QMenu* menu) override;
    void write(QTextStream& stream, int indent) override;
    // The stored name, else the enclosing packages' names and the name joined by ".".
    QString qualifiedName() const override;
    // Puts the tag under its qualified name in the index of the root folder it is in.
    void indexInRoot();
    QStringList stubbableFiles() override;
    bool isTestable() override { return true; }
    bool isDirectlyTestable() override;
    bool isInstrumentable() override { return true; }
    bool isARootItem() override;

protected slots:
    void editDeclaration();
    void editImplementation();

private:
    void initGlobal() {}
    QZStATag* counterpart(int bit);
    void editCounterpart(int bit);
};

#endif
