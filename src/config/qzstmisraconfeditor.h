#ifndef QZSTMISRACONFEDITOR_H
#define QZSTMISRACONFEDITOR_H

#include "gravik_export.h"

#include <QDomDocument>
#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

// Shows a rule file as a tree of groups and rules, in document order with every item open, and
// edits the severity, first-occurrence switch and parameter of the selected rule in its
// in-memory document. Nothing is written to disk here: the owner writes document().
class GRAVIK_EXPORT QZStMisraConfEditor : public QWidget
{
    Q_OBJECT
public:
    explicit QZStMisraConfEditor(QWidget* parent = nullptr, const char* name = nullptr);

    // Reads the rule file and rebuilds the tree; a file that cannot be read or is not
    // well-formed is reported in a warning box and leaves the tree empty.
    virtual void setFile(const QString& fileName);
    // Forgets the document and shows the read warning for `fileName` with `reason`.
    void setUnreadable(const QString& fileName, const QString& reason, int line = 0, int column = 0);
    // Adds one item below `parent` for each child node of `element`, recursively.
    void init(const QDomElement& element, QTreeWidgetItem* parent);

    QString fileName() const { return _fileName; }
    const QDomDocument& document() const { return _document; }
    // Whether the last setFile read a well-formed document; only such a document may be written.
    bool isLoaded() const { return _loaded; }
    // The document as the rule file's text, in UTF-8.
    QByteArray toUtf8() const;

    QTreeWidget* ruleList() const { return _ruleList; }
    QGroupBox* severityBox() const { return _severityBox; }
    QButtonGroup* severityGroup() const { return _severityGroup; }
    QCheckBox* repeatBox() const { return _repeat; }
    QLabel* paramLabel() const { return _paramLabel; }
    QLineEdit* paramField() const { return _param; }
    QLabel* description() const { return _description; }
    QLabel* fileLabel() const { return _fileLabel; }

protected slots:
    void selectRule(QTreeWidgetItem* item);
    void setSeverity(int severity);
    void setRepeat(bool on);
    void setParam();

private:
    // The selected item when it is one of this editor's, else null.
    class QZStRuleItem* selectedRule() const;

    QString _fileName;
    QTreeWidget* _ruleList = nullptr;
    QGroupBox* _severityBox = nullptr;
    QButtonGroup* _severityGroup = nullptr;
    QCheckBox* _repeat = nullptr;
    QLabel* _paramLabel = nullptr;
    QLineEdit* _param = nullptr;
    QLabel* _description = nullptr;
    QLabel* _fileLabel = nullptr;
    QDomDocument _document;
    bool _loaded = false;
};

#endif
