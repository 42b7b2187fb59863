#ifndef QZWIZARDPAGE_H
#define QZWIZARDPAGE_H

#include "gravik_export.h"

#include <QWizardPage>

class QLabel;
class QVBoxLayout;

// A wizard page: a logo column on the left; on the right the word-wrapped description, a
// separator line, then the page's content, added to layout().
class GRAVIK_EXPORT QZWizardPage : public QWizardPage
{
    Q_OBJECT
public:
    QZWizardPage(const QString& description, QWidget* parent, const char* name);

    // Where the page's content goes, below the description.
    QVBoxLayout* contentLayout() const { return _layout; }
    QLabel* descriptionLabel() const { return _description; }

protected:
    QVBoxLayout* _layout;

private:
    QLabel* _description;
};

#endif
