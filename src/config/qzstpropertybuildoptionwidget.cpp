/*
 * Shows the mask as text and lets the user change it in a modal dialog. edit() loads the current
 * mask into the check lists; on Ok the ticks are merged with the old mask, stored through
 * commit(), and the line is refreshed from the property.
 */
#include "qzstpropertybuildoptionwidget.h"

#include "qzpropertymap.h"
#include "qzstbuildoptionwidget.h"
#include "qzstconfiguration.h"
#include "qzstpropertybuildoption.h"
#include "qzstpropertydialog.h"

#include <QLineEdit>
#include <QSignalBlocker>

QZStPropertyBuildOptionWidget::QZStPropertyBuildOptionWidget(QZStPropertyBuildOption* property, QWidget* parent,
                                                             const char* name)
    : QZPropertyWidget(property, parent, name), _buildOption(property)
{
    // Without a property no line is created; update() and edit() test for that null pointer and
    // return.
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setReadOnly(true);
    _lineEdit->setText(property->displayValue());
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
}

int QZStPropertyBuildOptionWidget::acceptedMask(int mask, int ticks)
{
    return (mask & ~QZStBuildOptionWidget::ListedBits) | (ticks & QZStBuildOptionWidget::ListedBits);
}

void QZStPropertyBuildOptionWidget::update(const QVariant&)
{
    if (!_lineEdit)
        return;
    const QSignalBlocker blocker(_lineEdit);
    _lineEdit->setText(_buildOption->displayValue());
}

void QZStPropertyBuildOptionWidget::commit(int mask)
{
    writeBack(QVariant(mask));
}

void QZStPropertyBuildOptionWidget::edit()
{
    if (!_buildOption || !_lineEdit)
        return;
    auto* dialog = new QZStPropertyDialog(_buildOption->label(), this);
    dialog->resize(640, 480);
    // The cast gives null when the property's store is not a QZStConfiguration.
    auto* configuration = dynamic_cast<QZStConfiguration*>(qzPropertyStoreOf(_buildOption));
    auto* lists = new QZStBuildOptionWidget(configuration, dialog);
    // Kept for the merge, since the bits the lists do not show can only come from the old mask.
    const int old = _buildOption->value().toInt();
    lists->setFlag(old);
    dialog->setContents(lists);
    if (dialog->exec() == QDialog::Accepted) {
        commit(acceptedMask(old, lists->flag()));
        update(QVariant());
    }
    // The lists are a child of the dialog and go with it, so their flag has to be read before
    // this.
    delete dialog;
}
