/*
 * Loads an XML file into a DOM document and provides tree items that each hold one element.
 * getRootElement() relies on readXmlFile() clearing the root before each attempt, so a null root
 * is the sign of a failure. Elements are handles onto shared nodes, so a change made through an
 * item or the root shows in the document they belong to.
 */
#include "qzxmleditor.h"

#include "qzmessagebox.h"

#include <QCoreApplication>
#include <QFile>

// ---------------------------------------------------------------------------------------------
// QZXmlEditorNode

QZXmlEditorNode::QZXmlEditorNode(QTreeWidget* view, const QDomElement& element)
    : QTreeWidgetItem(view), _element(element)
{
}

QZXmlEditorNode::QZXmlEditorNode(QTreeWidgetItem* parent, const QDomElement& element)
    : QTreeWidgetItem(parent), _element(element)
{
}

QZXmlEditorNode::QZXmlEditorNode(QTreeWidget* view, QTreeWidgetItem* after, const QDomElement& element)
    : QTreeWidgetItem(view, after), _element(element)
{
}

QZXmlEditorNode::QZXmlEditorNode(QTreeWidgetItem* parent, QTreeWidgetItem* after,
                                 const QDomElement& element)
    : QTreeWidgetItem(parent, after), _element(element)
{
}

QDomElement& QZXmlEditorNode::data()
{
    // Returned by reference: assigning to it points the item at another element.
    return _element;
}

QMenu* QZXmlEditorNode::setupPopupMenu()
{
    return nullptr;
}

bool QZXmlEditorNode::builChild(QZXmlEditorNode*, QDomElement&)
{
    return true;
}

// ---------------------------------------------------------------------------------------------
// QZXmlEditor

QZXmlEditor::QZXmlEditor(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
}

void QZXmlEditor::readXmlFile(const QString& path)
{
    _root = QDomElement();
    // The class has no Q_OBJECT, so the translation context is named by hand.
    const QString title = QCoreApplication::translate("QZXmlEditor", "Critical Error");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // _document still holds whatever was loaded before, so callers must test the root.
        QZMessageBox::critical(nullptr, true, title,
                               QCoreApplication::translate("QZXmlEditor", "Cannot open file %1").arg(path));
        return;
    }
    QString message;
    int line = 0;
    int column = 0;
    if (!_document.setContent(&file, &message, &line, &column)) {
        file.close();
        // The four-argument arg() fills all places in one pass, so a % in the path is left alone.
        // The text reads like notes.xml:3:14: message.
        QZMessageBox::critical(nullptr, true, title,
                               QCoreApplication::translate("QZXmlEditor", "%1:%2:%3: %4")
                                   .arg(path, QString::number(line), QString::number(column), message));
        return;
    }
    file.close();
    _root = _document.documentElement();
}

QDomElement QZXmlEditor::getRootElement(const QString& path)
{
    readXmlFile(path);
    return _root;
}
