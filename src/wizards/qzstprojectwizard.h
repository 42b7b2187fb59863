#ifndef QZSTPROJECTWIZARD_H
#define QZSTPROJECTWIZARD_H

#include "gravik_export.h"
#include "qzwizard.h"

#include <QList>
#include <QTreeWidgetItem>

class QPalette;
class QToolButton;
class QTreeWidget;
class QZStProject;
class QZStProjectLocationWizard;
class QZStTargetPackage;
class QZStTargetPackageList;
class QZWizardPage;

// A row of the new-project wizard's package list: a check box with the package's name, and its
// directory. At most one row is the active one.
class GRAVIK_EXPORT QZStTPCheckItem : public QTreeWidgetItem
{
public:
    QZStTPCheckItem(QTreeWidget* view, QZStTargetPackage* tsp);

    bool isOn() const { return checkState(0) == Qt::Checked; }
    void setOn(bool on) { setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

    // The colours the row is painted with: an active row has blue text, highlighted on the
    // ground RGB(177, 211, 249); other rows keep the view's colours.
    virtual void paintCell(QPalette& colours) const;

    bool active = false;
    QZStTargetPackage* tsp;
};

// The two pages through which the user makes a new project: its name and folder, then the
// target packages it uses and the active one. Finish makes the project directory and an open,
// unsaved project in it with a root configuration per chosen package, the active one current,
// and asks the host for its activities page. The wizard does not own the project it made.
//
// A Finish that cannot make the directory keeps the wizard open on its last page, so Accepted
// always brings a project.
class GRAVIK_EXPORT QZStProjectWizard : public QZWizard
{
    Q_OBJECT
public:
    QZStProjectWizard(QWidget* parent, const char* name);

    // The packages of the ticked rows, in list order.
    QList<QZStTargetPackage*> targetPackages() const;
    // The first active row, or null.
    QZStTPCheckItem* activatedTsp() const;

    void showPage(QWidget* page) override;

    // Made by Finish; null until then and when Finish fails. The caller takes it over.
    QZStProject* project = nullptr;

    QZWizardPage* page1;
    QZWizardPage* page2;
    QZStTargetPackageList* tspList;
    QZStProjectLocationWizard* locationWizard;
    QTreeWidget* tspListView;
    QToolButton* activateButton;
    QToolButton* selectAllButton;
    QToolButton* selectNoneButton;

public slots:
    void setName(const QString& text);
    void setLocation(const QString& path);

protected slots:
    void activate();
    void selectAll();
    void selectNone();
    void next() override;
    void selectionTSPChanged();
    void help() override;
    void accept() override;

protected:
    void finish() override;
    void cancel() override;

private:
    void setupPage1();
    void setupPage2();
    void updateNext();
    QList<QZStTPCheckItem*> items() const;
    QString hostCaption() const;
};

#endif
