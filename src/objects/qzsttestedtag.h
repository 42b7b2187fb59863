#ifndef QZSTTESTEDTAG_H
#define QZSTTESTEDTAG_H

#include "gravik_export.h"
#include "qzstatag.h"

// A tag that can be chosen as a unit under test (file, class, package, function, method,
// structure). It adds only its wrapper element <tested_tag>, which holds the <tag> element
// first.
class GRAVIK_EXPORT QZStTestedTag : public QZStATag
{
    Q_OBJECT
public:
    QZStTestedTag(const QString& name, const QPixmap& icon, const QString& key, int line, QZStData* parent,
                  QZStData* after);
    // Read from its <tested_tag> element.
    QZStTestedTag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStTestedTag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStTestedTag() override;

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;

private:
    void initGlobal();
};

#endif
