#ifndef QZWIZARDPAGE_H
#define QZWIZARDPAGE_H

#include "gravik_export.h"

#include <QWidget>

class QLabel;
class QVBoxLayout;

// A page of the wizards: a head with the word-wrapped description on the left and the logo on
// the right, a separating line, then the page's own widgets, appended to the main layout.
class GRAVIK_EXPORT QZWizardPage : public QWidget
{
    Q_OBJECT
public:
    // An empty description gives a page without description label.
    QZWizardPage(const QString& description, QWidget* parent, const char* name);

    // Replaces the description; nothing on a page without description label.
    void setDesc(const QString& description);

    // Where the wizards put the page's widgets, below the head.
    QVBoxLayout* contentLayout() const { return mainLayout; }
    QLabel* descriptionLabel() const { return descLabel; }

protected:
    // A separating line "line" (sunken, 12 pixels high) at the end of the main layout.
    void addLine();

    QVBoxLayout* mainLayout;
    QLabel* descLabel = nullptr;
};

#endif
