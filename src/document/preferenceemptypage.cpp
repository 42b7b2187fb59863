/*
 * Supplies a blank preference page whose widget belongs to the given parent and carries an empty
 * vertical layout.
 */
#include "preferenceemptypage.h"

#include <QVBoxLayout>
#include <QWidget>

PreferenceEmptyPage::PreferenceEmptyPage(const QString& title, const QString& tag, const QString& helpTag)
    : PreferenceItem(title, tag, helpTag)
{
}

QWidget* PreferenceEmptyPage::createWidget(QWidget* parent)
{
    auto* box = new QWidget(parent);
    new QVBoxLayout(box);
    return box;
}
