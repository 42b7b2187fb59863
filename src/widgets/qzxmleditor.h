#ifndef QZXMLEDITOR_H
#define QZXMLEDITOR_H

#include "gravik_export.h"

#include <QDomDocument>
#include <QDomElement>
#include <QString>
#include <QTreeWidgetItem>
#include <QWidget>

class QMenu;
class QTreeWidget;

// A tree item carrying one DOM element, with hooks for subclasses of a tree editor.
class GRAVIK_EXPORT QZXmlEditorNode : public QTreeWidgetItem
{
public:
    QZXmlEditorNode(QTreeWidget* view, const QDomElement& element);
    QZXmlEditorNode(QTreeWidgetItem* parent, const QDomElement& element);
    QZXmlEditorNode(QTreeWidget* view, QTreeWidgetItem* after, const QDomElement& element);
    QZXmlEditorNode(QTreeWidgetItem* parent, QTreeWidgetItem* after, const QDomElement& element);

    virtual QDomElement& data();
    using QTreeWidgetItem::data;
    // The item's context menu; none here.
    virtual QMenu* setupPopupMenu();
    // Creates the child items of an element; nothing here.
    virtual bool builChild(QZXmlEditorNode* parent, QDomElement& element);

private:
    QDomElement _element;
};

// The base of a tree editor of XML documents: loads a file into a DOM document and hands out
// its root element. Failures are shown in critical message boxes.
class GRAVIK_EXPORT QZXmlEditor : public QWidget
{
public:
    explicit QZXmlEditor(QWidget* parent = nullptr, const char* name = nullptr);

    void readXmlFile(const QString& path);
    // readXmlFile(path), then the root element (null after a failure).
    QDomElement getRootElement(const QString& path);

    QDomDocument& document() { return _document; }

private:
    QDomDocument _document;
    QDomElement _root;
};

#endif
