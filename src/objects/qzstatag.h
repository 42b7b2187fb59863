#ifndef QZSTATAG_H
#define QZSTATAG_H

#include "gravik_export.h"
#include "qzstattribute.h"
#include "qzstdata.h"

#include <QList>
#include <QString>
#include <QStringList>

class QZStFile;

// Base of the analysed source elements of a project's object view: a name, the line where it
// was found, qualifier bits, a signature and an optional qualified name; its child tags are its
// children, and its file is its nearest QZStFile ancestor. The source file itself is a tag too.
//
// Qualifier bits read here: 0x80 declaration, 0x100 body, 0x800 namespace, 0x40000 interface.
class GRAVIK_EXPORT QZStATag : public QZStData
{
    Q_OBJECT
public:
    // The key is not kept: a tag's file always comes from its place under a QZStFile.
    QZStATag(const QString& name, const QPixmap& icon, const QString& key, int line, QZStData* parent,
             QZStData* after);
    // Read from its <tag> element, whose first child element is the <data> element.
    QZStATag(const QDomElement& element, int version, QZStData* parent, QZStData* after);
    QZStATag(QZRes* node, QZStData* parent, QZStData* after);
    ~QZStATag() override;

    void init(const QDomElement& element, int version);
    void init(QZRes* node);

    int line() const { return _line; }
    int qualifier() const { return _qualifier; }
    // The tag itself when it is a file, else its nearest file ancestor; null when there is none.
    QZStFile* file() const;
    // 1 C, 2 C++, 4 Ada, 8 Java, 0 for anything else: the language of the tag's file.
    int language() const;
    // Every tag below this one, depth first.
    QList<QZStATag*> children() const;

    // --- Overrides of the item, in slot order ---

    // The name followed by the signature.
    QString displayName() const override;
    QZPropertyGroup* propertyGroup() override;
    void drop(QDropEvent* event) override;
    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;
    void write(QTextStream& stream, int indent) override;

    // --- The tag's own operations, in slot order ---

    // The stored qualified name, or the names of the ancestors up to the file joined with "::".
    virtual QString qualifiedName() const;
    virtual void setQualifiedName(const QString& name);
    virtual QString signature() const;
    virtual void setSignature(const QString& signature);
    virtual void setQualifier(int qualifier);
    // The key of the tag's file; null without a file.
    virtual QString fileKey() const;
    virtual QString absolutePath();
    // The source files whose functions a test of this element may have to replace by stubs.
    virtual QStringList stubbableFiles();
    // The nearest tag above that can be tested on its own; null at the first item that is no tag.
    virtual QZStATag* directlyTestableParent();
    virtual bool isTestable();
    virtual bool isDirectlyTestable();
    virtual bool isInstrumentable();
    // A direct child of its file, or an interface.
    virtual bool isARootItem();

    // For a new reading of its file: whether a new tag of this class made with these values
    // (an empty icon: none; the qualified name as stored, empty when computed) would equal
    // this one but for its line. If so, the tag takes the line and is set back to the state
    // of a new tag (closed, unsorted, not run, unmodified unless it has an icon file) so that
    // it can stand for it.
    bool takeOver(const QString& name, int line, int qualifier, const QString& signature, bool withSignature,
                  const QString& qualifiedName, const QString& icon);
    // The place of the tag in the order in which the last reading of its file made or took over
    // its tags: siblings of one reading follow it.
    int readingOrder() const { return _readingOrder; }
    void setReadingOrder(int order) { _readingOrder = order; }

public slots:
    // Opens the tag's file at its line in the host's editor.
    virtual void edit();
    void paste() override;
    // Test generation for this element, for its nearest testable parent or for its file.
    virtual void test();

protected:
    QZStAttribute<QString> _signature;
    int _line = 0;
    int _qualifier = 0;
    QString _qualifiedName;

private:
    int _readingOrder = 0;
    void initGlobal();
};

#endif
