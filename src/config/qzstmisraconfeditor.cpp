/*
 * Loads an XML rule file into a DOM document, mirrors it as a tree and lets the panel on the right
 * edit the rule that is current. setFile() parses the file and init() builds the items, which hold
 * handles on the document's nodes. Choosing an item runs selectRule(), which fills the panel; the
 * panel's signals run the setters, which pass the change to the current item. toUtf8() then gives
 * the document's text to whoever saves it.
 */
#include "qzstmisraconfeditor.h"

#include "qzlogging.h"
#include "qzmessagebox.h"
#include "qzstdata.h"
#include "qzstproject.h"
#include "qzstruleitem.h"
#include "studiointerface.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QRadioButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

QZStMisraConfEditor::QZStMisraConfEditor(QWidget* parent, const char* name) : QWidget(parent)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(5);
    _fileLabel = new QLabel(this);
    box->addWidget(_fileLabel);
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    box->addWidget(splitter, 10);

    _ruleList = new QTreeWidget(splitter);
    _ruleList->setColumnCount(1);
    _ruleList->setHeaderLabels({tr("Name")});
    _ruleList->header()->hide();
    _ruleList->setRootIsDecorated(true);
    _ruleList->setSortingEnabled(false);
    splitter->addWidget(_ruleList);
    // Follows the current item, the same one selectedRule() reads, so the panel and the setters
    // agree on the rule.
    connect(_ruleList, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { selectRule(current); });

    auto* right = new QWidget(splitter);
    auto* side = new QVBoxLayout(right);
    side->setContentsMargins(5, 5, 5, 5);
    side->setSpacing(5);
    auto* row = new QHBoxLayout;
    _severityBox = new QGroupBox(tr("Severity"), right);
    auto* buttons = new QHBoxLayout(_severityBox);
    _severityGroup = new QButtonGroup(this);
    const char* const labels[] = {QT_TR_NOOP("Disabled"), QT_TR_NOOP("Warning"), QT_TR_NOOP("Error")};
    // The button's id is its index in labels and also the severity stored: 0 Disabled, 1 Warning,
    // 2 Error. Reordering the labels would change what a click writes.
    for (int id = 0; id < 3; ++id) {
        auto* radio = new QRadioButton(tr(labels[id]), _severityBox);
        _severityGroup->addButton(radio, id);
        buttons->addWidget(radio);
    }
    row->addWidget(_severityBox);
    row->addStretch(10);
    side->addLayout(row);
    // idClicked comes from user clicks alone, so selectRule() can check a button without setting a
    // severity.
    connect(_severityGroup, &QButtonGroup::idClicked, this, &QZStMisraConfEditor::setSeverity);

    _repeat = new QCheckBox(tr("&Show only the first occurrence"), right);
    side->addWidget(_repeat);
    connect(_repeat, &QCheckBox::toggled, this, &QZStMisraConfEditor::setRepeat);
    _paramLabel = new QLabel(tr("Parameter:"), right);
    side->addWidget(_paramLabel);
    _param = new QLineEdit(right);
    side->addWidget(_param);
    // textChanged also fires when selectRule() fills the field; setParam() then writes the rule's
    // own text back to it.
    connect(_param, &QLineEdit::textChanged, this, &QZStMisraConfEditor::setParam);
    auto* rule = new QLabel(QStringLiteral("<hr>"), right);
    rule->setTextFormat(Qt::RichText);
    side->addWidget(rule);
    side->addWidget(new QLabel(tr("Description:"), right));
    _description = new QLabel(right);
    _description->setWordWrap(true);
    _description->setTextFormat(Qt::PlainText);
    side->addWidget(_description);
    side->addStretch(10);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);

    // Nothing is current yet, so the panel starts disabled, and the parameter stays hidden until a
    // rule that has one is shown.
    _severityBox->setEnabled(false);
    _repeat->setEnabled(false);
    _param->setEnabled(false);
    _paramLabel->hide();
    _param->hide();
}

// Drops the old tree and document before reading, so a failure cannot leave the previous file's
// rules behind. An empty name and a file that won't open are reported with line and column 0, as
// just the parser sets them.
void QZStMisraConfEditor::setFile(const QString& fileName)
{
    _fileName = fileName;
    _ruleList->clear();
    _document = QDomDocument();
    _loaded = false;
    qCDebug(gravikConfigLog, "Read XML file = %s", qPrintable(fileName));

    QString message;
    int line = 0;
    int column = 0;
    QFile file(fileName);
    bool ok = false;
    if (fileName.isEmpty())
        message = tr("no file name");
    else if (!file.open(QIODevice::ReadOnly))
        message = file.errorString();
    else
        ok = _document.setContent(&file, &message, &line, &column);
    file.close();
    if (!ok) {
        setUnreadable(fileName, message, line, column);
        return;
    }
    // Set once parsing has succeeded; a caller that saves relies on it.
    _loaded = true;
    _fileLabel->setText(fileName);
    const QDomElement root = _document.documentElement();
    // The document element becomes the one top item and is treated as a group, whatever its tag
    // name.
    auto* top = new QZStRuleItem(_ruleList, true, root);
    top->setText(0, QZStRuleItem::labelOf(root));
    top->setExpanded(true);
    init(root, top);
}

// Also called directly, when a path cannot even be resolved. The document is replaced because a
// failed parse may have left content in it, and fileName() still names the file that failed.
void QZStMisraConfEditor::setUnreadable(const QString& fileName, const QString& reason, int line, int column)
{
    _fileName = fileName;
    _ruleList->clear();
    _document = QDomDocument();
    _loaded = false;
    StudioInterface* host = QZStData::studioIFace();
    QZMessageBox::warning(QZStData::mainWindow(), !QZStProject::modeBatch(), host ? host->caption() : QString(),
                          tr("%1\n\nUnable to read the configuration rules file :%2 at line #%3 column #%4",
                             "message Box Warning Text, %1 is the file name, %2 is the error message, %3 is "
                             "the line number, %4 is the column number")
                              .arg(fileName, reason)
                              .arg(line)
                              .arg(column));
}

void QZStMisraConfEditor::init(const QDomElement& element, QTreeWidgetItem* parent)
{
    QTreeWidgetItem* after = nullptr;
    for (QDomNode node = element.firstChild(); !node.isNull(); node = node.nextSibling()) {
        // The tag name alone decides: a "group" node is descended into, any other node becomes a
        // leaf.
        const bool group = node.nodeName() == QLatin1String("group");
        // Placing each item after its predecessor keeps document order. A QDomElement is a handle
        // that shares its node with _document, not a copy of the node.
        auto* item = after ? new QZStRuleItem(parent, after, group, node.toElement())
                           : new QZStRuleItem(parent, nullptr, group, node.toElement());
        after = item;
        item->setExpanded(true);
        const QString label = QZStRuleItem::labelOf(item->element());
        // A rule's text is built from its label and severity, a group's from the label alone.
        item->setText(0, group ? label : QZStRuleItem::itemName(label, item->severity()));
        if (group)
            init(item->element(), item);
    }
}

// Indents by one space per level. After a failed read the document is empty and so is this text,
// which is why isLoaded() must be checked before writing.
QByteArray QZStMisraConfEditor::toUtf8() const
{
    return _document.toByteArray(1);
}

// The type is checked before the cast, so an item of another kind gives null and the setters do
// nothing.
QZStRuleItem* QZStMisraConfEditor::selectedRule() const
{
    QTreeWidgetItem* item = _ruleList->currentItem();
    return item && item->type() == QZStRuleItem::Rtti ? static_cast<QZStRuleItem*>(item) : nullptr;
}

// Switches severity and repeat off first and on again just for a rule, so a group or no item
// leaves them disabled.
void QZStMisraConfEditor::selectRule(QTreeWidgetItem* item)
{
    _severityBox->setEnabled(false);
    _repeat->setEnabled(false);
    _description->clear();
    if (!item || item->type() != QZStRuleItem::Rtti)
        return;
    auto* rule = static_cast<QZStRuleItem*>(item);
    const bool leaf = !rule->isGroup();
    _severityBox->setEnabled(leaf);
    _repeat->setEnabled(leaf);
    _param->setEnabled(leaf);
    if (!leaf)
        return;
    _description->setText(rule->errMsg());
    const int severity = rule->severity();
    if (severity >= 0) {
        // A severity above 2 is shown as Error: 5 checks button 2. The stored 5 stays until the
        // user clicks, since setChecked() does not raise idClicked.
        if (QAbstractButton* button = _severityGroup->button(severity > 2 ? 2 : severity))
            button->setChecked(true);
    }
    // Showing a rule writes nothing back but what the rule already holds.
    {
        // toggled fires on changes made by code too, so it is blocked here; the inner scope ends
        // the block straight after.
        const QSignalBlocker blocker(_repeat);
        _repeat->setChecked(rule->repeat());
    }
    const QString param = rule->param();
    // Null means the rule has no parameter and hides the field; an empty but non-null text shows
    // an empty field that can be filled in.
    if (param.isNull()) {
        _paramLabel->hide();
        _param->hide();
    } else {
        _paramLabel->show();
        _param->show();
        _param->setText(param);
    }
}

void QZStMisraConfEditor::setSeverity(int severity)
{
    if (QZStRuleItem* rule = selectedRule())
        rule->setSeverity(severity);
}

void QZStMisraConfEditor::setRepeat(bool on)
{
    if (QZStRuleItem* rule = selectedRule())
        rule->setRepeat(on);
}

// Reads the field itself, as the slot drops the text the signal carries. It runs on every change
// of the text, so there is no separate step to apply it.
void QZStMisraConfEditor::setParam()
{
    if (QZStRuleItem* rule = selectedRule())
        rule->setParam(_param->text());
}
