/*
 * Shows a map property as one read-only line and edits it in a modal table dialog. edit() copies
 * the map into the selector and, on acceptance, commits the rows and refreshes the line. The
 * commit overloads chain from text to entries to map, and the map form alone calls writeBack.
 */
#include "qzpropertytablemapwidget.h"

#include "qzpropertytablemap.h"
#include "qzstmapselector.h"
#include "qzstpropertydialog.h"

#include <QLineEdit>
#include <QSignalBlocker>

QZPropertyTableMapWidget::QZPropertyTableMapWidget(QZPropertyTableMap* property, QWidget* parent, const char* name)
    : QZPropertyWidget(property, parent, name)
{
    // Without a property _lineEdit stays null, which update() and edit() test before touching it.
    if (!property)
        return;
    _lineEdit = new QLineEdit(this);
    _lineEdit->setText(property->displayValue());
    _lineEdit->setReadOnly(true);
    addInput(_lineEdit);
    addEditButton();
    addResetButton();
}

// The argument is ignored: the line is rebuilt from the property, so it shows what the store now
// yields.
void QZPropertyTableMapWidget::update(const QVariant&)
{
    if (!_lineEdit)
        return;
    const QSignalBlocker blocker(_lineEdit);
    _lineEdit->setText(property()->displayValue());
}

void QZPropertyTableMapWidget::commit(const QMap<QString, QVariant>& map)
{
    writeBack(QVariant(map));
}

void QZPropertyTableMapWidget::commit(const QStringList& entries)
{
    if (!property())
        return;
    QVariantMap map;
    for (const QString& entry : entries) {
        const QStringList pieces = entry.split(QLatin1Char('='), Qt::SkipEmptyParts);
        map.insert(pieces.value(0), QVariant(pieces.value(1)));
    }
    commit(map);
}

void QZPropertyTableMapWidget::commit(const QString& text)
{
    // "A=1,B=2" becomes the entries "A=1" and "B=2", then the map A to 1, B to 2.
    commit(text.split(QLatin1Char(','), Qt::SkipEmptyParts));
}

void QZPropertyTableMapWidget::edit()
{
    QZProperty* p = property();
    if (!p || !_lineEdit)
        return;
    auto* dialog = new QZStPropertyDialog(p->label(), this);
    QMap<QString, QString> texts;
    const QVariantMap map = p->value().toMap();
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        texts.insert(it.key(), it.value().toString());
    auto* selector = new QZStMapSelector(tr("Variable"), tr("Value"), texts, dialog);
    dialog->setContents(selector);

    if (dialog->exec() == QDialog::Accepted) {
        QVariantMap result;
        const QMap<QString, QString> rows = selector->getMap();
        for (auto it = rows.cbegin(); it != rows.cend(); ++it)
            result.insert(it.key(), QVariant(it.value()));
        commit(result);
        update(QVariant());
    }
    // A new dialog is made for each edit, so it is deleted here, once the selector's rows have
    // been read.
    delete dialog;
}
