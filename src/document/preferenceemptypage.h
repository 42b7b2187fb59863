#ifndef PREFERENCEEMPTYPAGE_H
#define PREFERENCEEMPTYPAGE_H

#include "gravik_export.h"
#include "preferenceitem.h"

// A page without content of its own: an empty widget, and operations that do nothing.
class GRAVIK_EXPORT PreferenceEmptyPage : public PreferenceItem
{
    Q_OBJECT
public:
    PreferenceEmptyPage(const QString& title, const QString& tag, const QString& helpTag);

    QWidget* createWidget(QWidget* parent) override;
    void updateContents() override {}
    void apply() override {}
    void cancel() override {}
    void defaults() override {}
};

#endif
