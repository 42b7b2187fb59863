#ifndef QZSTATAG_H
#define QZSTATAG_H

#include "gravik_export.h"
#include "qzstdata.h"

// Base of the analysed source elements of a project's object view: a name, the line where it
// was found, qualifier bits and a signature; its child tags are its children. The source file
// itself is a tag too.
class GRAVIK_EXPORT QZStATag : public QZStData
{
    Q_OBJECT
public:
    QZStATag(const QString& name, const QPixmap& icon, QZStData* parent, QZStData* after);
    // Read from its <tag> element; the <data> element is its first child.
    QZStATag(const QDomElement& element, int version, QZStData* parent, QZStData* after);

    void init(const QDomElement& element, int version);
    void write(QTextStream& stream, int indent) override;

    int line() const { return _line; }
    int qualifier() const { return _qualifier; }
    virtual QString signature() const { return _signature; }
    virtual QString fileKey() const;
    // The absolute path of the file that holds the tag.
    virtual QString absolutePath();

    QMenu* popupMenu(QWidget* parent) override;
    QMenu* addChildPopupMenu(QWidget* parent) override;
    QMenu* addNextPopupMenu(QWidget* parent) override;
    QMenu* viewPopupMenu(QWidget* parent) override;
    void localActionMenuItems(QMenu* menu) override;
    QStringList vcsItems() override;
    void doubleClickAction() override;

protected:
    // The tag's own lines inside its element, after the <data> element.
    void writeTagFields(QTextStream& stream, int level);

    int _line = 1;
    int _qualifier = 0;
    QString _signature;

private:
    void initGlobal();
};

#endif
