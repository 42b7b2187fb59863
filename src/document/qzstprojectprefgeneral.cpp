/*
 * Holds six project switches and shows them as check boxes. Boxes and switches are tied by index
 * alone: flag() turns an index into the field, and updateContents() and apply() run over the same
 * indexes in opposite directions. The fields stay valid without a page.
 */
#include "qzstprojectprefgeneral.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QVBoxLayout>

QZStProjectPrefGeneral::QZStProjectPrefGeneral(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
    QZStProjectPrefGeneral::defaults();
}

bool* QZStProjectPrefGeneral::flag(int i)
{
    // The order must match the texts in createWidget(): index 2 is _verbose here and "Verbose
    // output" there. Swapping entries in one table alone would make a box change another switch.
    // The index is not checked, so callers keep to 0 to 5.
    bool* const flags[6] = {&_autotag, &_calcmet, &_verbose, &_testnode, &_useRelativePath, &_useKeepExecution};
    return flags[i];
}

QWidget* QZStProjectPrefGeneral::createWidget(QWidget* parent)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    auto* group = new QGroupBox(tr("Project", "Group Box Name"), page);
    auto* column = new QVBoxLayout(group);
    const QString texts[6] = {
        tr("Automatic file tagging", "Check Box Name"),
        tr("Compute static metrics for Component Testing Wizard", "Check Box Name"),
        tr("Verbose output", "Check Box Name"),
        tr("Show result nodes in Project Explorer", "Check Box Name"),
        tr("&Use Automatic Relative Project's Path computing in the settings file selectors", "Check Box Name"),
        tr("&Keep the execution node results between two sessions", "Check Box Name"),
    };
    for (int i = 0; i < 6; ++i) {
        _boxes[i] = new QCheckBox(texts[i], group);
        column->addWidget(_boxes[i]);
    }
    layout->addWidget(group);
    layout->addStretch();
    return page;
}

void QZStProjectPrefGeneral::updateContents()
{
    for (int i = 0; i < 6; ++i) {
        if (_boxes[i])
            _boxes[i]->setChecked(*flag(i));
    }
}

void QZStProjectPrefGeneral::apply()
{
    for (int i = 0; i < 6; ++i) {
        // A box that is gone leaves its switch as it was.
        if (_boxes[i])
            *flag(i) = _boxes[i]->isChecked();
    }
}

void QZStProjectPrefGeneral::defaults()
{
    _autotag = true;
    _calcmet = true;
    _verbose = false;
    _testnode = true;
    _useRelativePath = false;
    _useKeepExecution = true;
}
