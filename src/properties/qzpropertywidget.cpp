/*
 * Builds the editor rows for the property kinds and carries values both ways between a property
 * and its input control. Each kind's constructor creates the control, fills it from the property
 * and connects its change signal last, so setting up a row stores nothing. A user's change runs
 * through commit(), which turns the control's text, number or index into the stored form, and on
 * to writeBack(), which stores it. In the other direction update() shows a value without starting
 * that path again. With a null property the row has no control, and setFocus() and update() then
 * do nothing.
 */
#include "qzpropertywidget.h"

#include "qzfileutil.h"
#include "qzlistbox.h"
#include "qzpathbox.h"
#include "qzpathitem.h"
#include "qzpixmapcenter.h"
#include "qzpixmaps.h"
#include "qzproperty.h"

#include <QComboBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>
#include <QValidator>
#include <QVBoxLayout>
#include <climits>

namespace {

// A comma always separates and cannot be escaped, empty pieces are dropped and blanks are kept:
// "a,,b, c" gives "a", "b" and " c". An empty text gives an empty list.
QStringList splitList(const QString& text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The "&Ok" / "&Cancel" row of the editing dialogs.
void addDialogButtons(QDialog* dialog, QVBoxLayout* layout)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(5);
    auto* ok = new QPushButton(QZPropertyWidget::tr("&Ok"), dialog);
    auto* cancel = new QPushButton(QZPropertyWidget::tr("&Cancel"), dialog);
    ok->setDefault(true);
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
}

// The caller owns the dialog and deletes it after exec(). The layout handed back through the last
// argument belongs to the dialog.
QDialog* newDialog(QWidget* parent, const QString& caption, QVBoxLayout** layout)
{
    auto* dialog = new QDialog(parent);
    dialog->setWindowTitle(caption);
    *layout = new QVBoxLayout(dialog);
    (*layout)->setContentsMargins(5, 5, 5, 5);
    return dialog;
}

// Refills a line edit without writing the text back (the dialog has committed the list).
void refill(QLineEdit* edit, const QString& text)
{
    // Without the blocker textChanged would reach commit(), which would split the joined text
    // again and store that second list over the one from the dialog.
    const QSignalBlocker blocker(edit);
    edit->setText(text);
}

} // namespace

QZPropertyWidget::QZPropertyWidget(QZProperty* property, QWidget* parent, const char* name)
    : QWidget(parent), _property(property)
{
    if (name)
        setObjectName(QString::fromLatin1(name));
    _layout = new QHBoxLayout(this);
    _layout->setContentsMargins(0, 0, 0, 0);
    _layout->setSpacing(0);
    // Covers the cell text when placed in a table.
    setAutoFillBackground(true);
}

// Must run before the buttons are added: the layout appends, so the order of the calls is the
// order on screen.
void QZPropertyWidget::addInput(QWidget* input)
{
    _layout->addWidget(input);
    // Focus given to the row as a whole goes on to the input, also when the caller knows the row
    // only as a QWidget.
    setFocusProxy(input);
}

void QZPropertyWidget::addResetButton()
{
    // A second call adds nothing. For a property that cannot be reset _resetButton stays null,
    // which updateResetButton() allows for.
    if (!_property || !_property->isResetable() || _resetButton)
        return;
    _resetButton = new QToolButton(this);
    _resetButton->setIcon(GETPIX("nobuild_xpm", nobuild_xpm));
    _resetButton->setToolTip(tr("Reset"));
    _resetButton->setFixedWidth(20);
    _resetButton->setEnabled(_property->isOverriden());
    _layout->addWidget(_resetButton);
    connect(_resetButton, &QToolButton::clicked, this, &QZPropertyWidget::reset);
}

void QZPropertyWidget::addEditButton()
{
    if (_editButton)
        return;
    _editButton = new QToolButton(this);
    _editButton->setText(tr("..."));
    _editButton->setToolTip(tr("Edit"));
    _editButton->setFixedWidth(20);
    _layout->addWidget(_editButton);
    // edit() is virtual, so this one connection opens the dialog of the concrete class; in the
    // base class the click does nothing.
    connect(_editButton, &QToolButton::clicked, this, &QZPropertyWidget::edit);
}

void QZPropertyWidget::updateResetButton()
{
    if (_resetButton && _property)
        _resetButton->setEnabled(_property->isOverriden());
}

void QZPropertyWidget::reset()
{
    if (!_property)
        return;
    _property->reset();
    // The value is read again after the reset, so the input shows what the property holds now and
    // not the discarded entry.
    update(_property->value());
    updateResetButton();
    // update() blocks the input's signals, so commit() does not run here and the change has to be
    // announced by hand.
    emit modified(_property);
}

void QZPropertyWidget::writeBack(const QVariant& value)
{
    if (!_property)
        return;
    // Stored before the signal goes out, so that slots on modified() read the new value from the
    // property. The input itself is not refreshed and keeps what the user entered.
    _property->setValue(value);
    updateResetButton();
    emit modified(_property);
}

// Int

QZPropertyIntWidget::QZPropertyIntWidget(QZPropertyInt* property, QWidget* parent, const char* name)
    : QZPropertyWidget(property, parent, name)
{
    if (!property)
        return;
    _spinBox = new QSpinBox(this);
    // A maximum below the minimum (the description's default) leaves the range open upwards.
    _spinBox->setRange(property->min(), property->max() < property->min() ? INT_MAX : property->max());
    _spinBox->setSingleStep(property->step());
    _spinBox->setSuffix(property->suffix());
    addInput(_spinBox);
    addResetButton();
    // The range must be set by now, because a spin box clamps to it: with Qt's default of 0 to 99
    // a value of 250 would show as 99.
    update(property->value());
    // A spin box tracks the keyboard by default, so typing 120 commits 1, 12 and 120 in turn if
    // the range admits them.
    connect(_spinBox, &QSpinBox::valueChanged, this, &QZPropertyIntWidget::commit);
}

// Hides QWidget::setFocus(), which is not virtual; a call through a base pointer runs that one and
// reaches the spin box through the focus proxy.
void QZPropertyIntWidget::setFocus()
{
    if (_spinBox)
        _spinBox->setFocus();
}

void QZPropertyIntWidget::update(const QVariant& value)
{
    if (!_spinBox)
        return;
    const QSignalBlocker blocker(_spinBox);
    _spinBox->setValue(value.toInt());
}

void QZPropertyIntWidget::commit(int value)
{
    writeBack(QVariant(value));
}

// ComboInt

QZPropertyComboIntWidget::QZPropertyComboIntWidget(QZPropertyComboInt* property, QWidget* parent,
                                                   const char* name)
    : QZPropertyWidget(property, parent, name), _combo(property)
{
    if (!property)
        return;
    _comboBox = new QComboBox(this);
    // The labels come from originalList() because content() is a QMap, which iterates in sorted
    // key order and would lose the intended sequence.
    _comboBox->addItems(property->originalList());
    addInput(_comboBox);
    addResetButton();
    update(property->value());
    // textActivated is sent for a choice by the user, not for setCurrentIndex() in code, and also
    // when the same entry is picked again.
    connect(_comboBox, &QComboBox::textActivated, this, &QZPropertyComboIntWidget::commit);
}

void QZPropertyComboIntWidget::setFocus()
{
    if (_comboBox)
        _comboBox->setFocus();
}

// Looks for the entry whose label maps to the value. With "Low" as 1 and "High" as 5, the value 5
// selects "High". If two labels share a value the first in the list wins, and a value without a
// label leaves the selection as it was.
void QZPropertyComboIntWidget::update(const QVariant& value)
{
    if (!_comboBox)
        return;
    const QSignalBlocker blocker(_comboBox);
    const QMap<QString, int> content = _combo->content();
    const int v = value.toInt();
    for (int i = 0; i < _comboBox->count(); ++i) {
        const auto it = content.constFind(_comboBox->itemText(i));
        if (it != content.constEnd() && it.value() == v) {
            _comboBox->setCurrentIndex(i);
            return;
        }
    }
}

void QZPropertyComboIntWidget::commit(const QString& label)
{
    // The number stored is the one mapped to the label, not the index. QMap::value() yields 0 for
    // a label that content() does not hold.
    writeBack(QVariant(_combo->content().value(label)));
}

// Bool

QZPropertyBoolWidget::QZPropertyBoolWidget(QZPropertyBool* property, QWidget* parent, const char* name)
    : QZPropertyWidget(property, parent, name)
{
    if (!property)
        return;
    _comboBox = new QComboBox(this);
    // The order is fixed: update() and commit() take index 0 as false and index 1 as true,
    // whatever the two texts say.
    _comboBox->addItem(property->text(false));
    _comboBox->addItem(property->text(true));
    addInput(_comboBox);
    addResetButton();
    update(property->value());
    connect(_comboBox, &QComboBox::activated, this, &QZPropertyBoolWidget::commit);
}

void QZPropertyBoolWidget::setFocus()
{
    if (_comboBox)
        _comboBox->setFocus();
}

void QZPropertyBoolWidget::update(const QVariant& value)
{
    if (!_comboBox)
        return;
    const QSignalBlocker blocker(_comboBox);
    _comboBox->setCurrentIndex(value.toInt() ? 1 : 0);
}

void QZPropertyBoolWidget::commit(int index)
{
    // Stored as the integer 0 or 1, not as a bool, which matches the toInt() in update().
    writeBack(QVariant(index != 0 ? 1 : 0));
}

// LineEdit

QZPropertyLineEditWidget::QZPropertyLineEditWidget(QZPropertyLineEdit* property, QWidget* parent,
                                                   const char* name)
    : QZPropertyWidget(property, parent, name)
{
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setValidator(property->validator());
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
    update(property->value());
    // textChanged fires on each change of the text, so every keystroke is stored and emits
    // modified(), not just the finished entry.
    connect(_lineEdit, &QLineEdit::textChanged, this, &QZPropertyLineEditWidget::commit);
}

void QZPropertyLineEditWidget::setFocus()
{
    if (_lineEdit)
        _lineEdit->setFocus();
}

void QZPropertyLineEditWidget::update(const QVariant& value)
{
    if (!_lineEdit)
        return;
    const QSignalBlocker blocker(_lineEdit);
    _lineEdit->setText(value.toString());
}

void QZPropertyLineEditWidget::commit(const QString& text)
{
    writeBack(QVariant(text));
}

void QZPropertyLineEditWidget::edit()
{
    QZProperty* p = property();
    if (!p || !_lineEdit)
        return;
    QVBoxLayout* layout = nullptr;
    QDialog* dialog = newDialog(this, p->label(), &layout);
    auto* text = new QTextEdit(dialog);
    text->setAcceptRichText(false);
    layout->addWidget(text);
    addDialogButtons(dialog, layout);
    text->setPlainText(p->value().toString());

    // A refused text leads back to exec() on the same dialog, so the entry is still there to be
    // corrected. Cancel ends the loop with nothing stored.
    while (dialog->exec() == QDialog::Accepted) {
        // Not const, because QValidator::validate() takes the text by reference and may alter it;
        // commit() then stores the altered text.
        QString entered = text->toPlainText();
        const QValidator* validator = p->validator();
        if (!validator) {
            commit(entered);
            break;
        }
        int pos = 0;
        // Intermediate counts as refused too: a text that could still become valid is not good
        // enough once Ok is pressed.
        if (validator->validate(entered, pos) == QValidator::Acceptable) {
            commit(entered);
            break;
        }
        QMessageBox::warning(dialog, tr("Text error"), tr("Illegal entered character"), QMessageBox::Ok);
    }
    // The row is the dialog's parent, so without this each click on "..." would leave one more
    // hidden dialog until the row itself goes.
    delete dialog;
    _lineEdit->setFocus();
    // Not blocked: a shown text that differs from the line edit's is written back once more.
    _lineEdit->setText(p->displayValue());
}

// ComboString

QZPropertyComboStringWidget::QZPropertyComboStringWidget(QZPropertyComboString* property, QWidget* parent,
                                                         const char* name)
    : QZPropertyWidget(property, parent, name), _combo(property)
{
    if (!property)
        return;
    _comboBox = new QComboBox(this);
    _comboBox->addItems(property->originalList());
    addInput(_comboBox);
    addResetButton();
    update(property->value());
    connect(_comboBox, &QComboBox::textActivated, this, &QZPropertyComboStringWidget::commit);
}

void QZPropertyComboStringWidget::setFocus()
{
    if (_comboBox)
        _comboBox->setFocus();
}

void QZPropertyComboStringWidget::update(const QVariant& value)
{
    if (!_comboBox)
        return;
    const QSignalBlocker blocker(_comboBox);
    const QMap<QString, QString> content = _combo->content();
    const QString v = value.toString();
    for (int i = 0; i < _comboBox->count(); ++i) {
        const auto it = content.constFind(_comboBox->itemText(i));
        // Compares the stored strings, not the labels, and case matters. With the label "Fast
        // mode" stored as "fast", the value "fast" selects that entry and "Fast" selects none.
        if (it != content.constEnd() && it.value() == v) {
            _comboBox->setCurrentIndex(i);
            return;
        }
    }
}

void QZPropertyComboStringWidget::commit(const QString& label)
{
    writeBack(QVariant(_combo->content().value(label)));
}

// PathItem

QZPropertyPathItemWidget::QZPropertyPathItemWidget(QZPropertyPathItem* property, QWidget* parent,
                                                   const char* name)
    : QZPropertyWidget(property, parent, name), _pathProperty(property)
{
    if (!property)
        return;
    _pathItem = new QZPathItem(property->fileDialogMode(), this);
    _pathItem->setFilters(property->extensions());
    addInput(_pathItem);
    addResetButton();
    update(property->value());
    connect(_pathItem, &QZPathItem::pathSelected, this, &QZPropertyPathItemWidget::commit);
}

void QZPropertyPathItemWidget::setFocus()
{
    if (_pathItem)
        _pathItem->lineEdit()->setFocus();
}

void QZPropertyPathItemWidget::update(const QVariant& value)
{
    if (!_pathItem)
        return;
    const QSignalBlocker blocker(_pathItem->lineEdit());
    _pathItem->setPath(value.toString());
}

void QZPropertyPathItemWidget::commit(const QString& path)
{
    // Tested here although writeBack() also handles a null property, because basePath() is called
    // first.
    if (!_pathProperty)
        return;
    const QString base = _pathProperty->basePath();
    // Only the stored value is made relative; the input is not refreshed and goes on showing the
    // path as it was chosen.
    writeBack(QVariant(base.isEmpty() ? path : QZFileUtil::absPathToRelative(base, path)));
}

// ListBox

QZPropertyListBoxWidget::QZPropertyListBoxWidget(QZPropertyListBox* property, QWidget* parent,
                                                 const char* name)
    : QZPropertyWidget(property, parent, name)
{
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setValidator(property->validator());
    _lineEdit->setText(property->displayValue());
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
    connect(_lineEdit, &QLineEdit::textChanged, this,
            qOverload<const QString&>(&QZPropertyListBoxWidget::commit));
}

void QZPropertyListBoxWidget::setFocus()
{
    if (_lineEdit)
        _lineEdit->setFocus();
}

// The argument is ignored, since a QVariant with a list of several strings converts to an empty
// string. The joined text comes from the property, which must therefore hold the new value before
// this call, as it does in reset().
void QZPropertyListBoxWidget::update(const QVariant&)
{
    if (!_lineEdit)
        return;
    refill(_lineEdit, property()->displayValue());
}

void QZPropertyListBoxWidget::commit(const QString& text)
{
    // Runs on each keystroke: typing "a,b" stores the list "a", then "a" again for "a,", then "a"
    // and "b".
    commit(splitList(text));
}

void QZPropertyListBoxWidget::commit(const QStringList& list)
{
    writeBack(QVariant(list));
}

void QZPropertyListBoxWidget::edit()
{
    QZProperty* p = property();
    if (!p || !_lineEdit)
        return;
    QVBoxLayout* layout = nullptr;
    QDialog* dialog = newDialog(this, p->label(), &layout);
    auto* box = new QZListBox(QString(), QZListBox::PlainRows, QZListBox::AllButtons, dialog);
    box->setList(p->value().toStringList());
    layout->addWidget(box);
    addDialogButtons(dialog, layout);
    if (dialog->exec() == QDialog::Accepted) {
        commit(box->getList());
        // Follows commit(), so the line shows the text of the list just stored. After Cancel both
        // the property and the line stay as they were.
        refill(_lineEdit, p->displayValue());
    }
    delete dialog;
}

// PathBox

QZPropertyPathBoxWidget::QZPropertyPathBoxWidget(QZPropertyPathBox* property, QWidget* parent,
                                                 const char* name)
    : QZPropertyWidget(property, parent, name), _pathProperty(property)
{
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setValidator(property->validator());
    _lineEdit->setText(property->displayValue());
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
    connect(_lineEdit, &QLineEdit::textChanged, this,
            qOverload<const QString&>(&QZPropertyPathBoxWidget::commit));
}

void QZPropertyPathBoxWidget::setFocus()
{
    if (_lineEdit)
        _lineEdit->setFocus();
}

void QZPropertyPathBoxWidget::update(const QVariant&)
{
    if (!_lineEdit)
        return;
    refill(_lineEdit, property()->displayValue());
}

void QZPropertyPathBoxWidget::commit(const QString& text)
{
    // Split first, so that every path (not only the first) is made relative.
    commit(splitList(text));
}

void QZPropertyPathBoxWidget::commit(const QStringList& list)
{
    if (!_pathProperty)
        return;
    const QString base = _pathProperty->basePath();
    if (base.isEmpty()) {
        writeBack(QVariant(list));
        return;
    }
    QStringList relative;
    relative.reserve(list.size());
    // Order, count and duplicates are kept. Entries from an earlier edit may be relative already,
    // so absPathToRelative() can meet both kinds.
    for (const QString& path : list)
        relative << QZFileUtil::absPathToRelative(base, path);
    // The whole list goes out in one call, so modified() is emitted once per edit and not once per
    // path.
    writeBack(QVariant(relative));
}

void QZPropertyPathBoxWidget::edit()
{
    if (!_pathProperty || !_lineEdit)
        return;
    QVBoxLayout* layout = nullptr;
    QDialog* dialog = newDialog(this, _pathProperty->label(), &layout);
    auto* box = new QZPathBox(_pathProperty->buttonsMode(), _pathProperty->selectorMode(), QString(), dialog,
                              nullptr, _pathProperty->fileDialogMode());
    box->setFilters(_pathProperty->extensions());
    // The box gets the paths as the property returns them; commit() does the conversion against
    // the base path after Ok.
    box->setList(_pathProperty->value().toStringList());
    layout->addWidget(box);
    addDialogButtons(dialog, layout);
    if (dialog->exec() == QDialog::Accepted) {
        commit(box->getList());
        refill(_lineEdit, _pathProperty->displayValue());
    }
    // The box, the buttons and the layouts are children of the dialog and go with it.
    delete dialog;
}
