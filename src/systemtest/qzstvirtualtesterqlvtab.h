#ifndef QZSTVIRTUALTESTERQLVTAB_H
#define QZSTVIRTUALTESTERQLVTAB_H

#include "gravik_export.h"

#include <QPointer>
#include <QStringList>
#include <QTreeWidget>
#include <QWidget>

class QCheckBox;
class QPushButton;
class QVBoxLayout;
class QZCheckListItem;
class QZRes;
class QZResList;
class QZStSystemTestingVirtualTesterFrame;
class QZStUnitTestingVirtualTesterFrame;

// The check tree of a selection tab: a tree widget that also tells when space is pressed on an
// item (after the item's check box has followed the key).
class GRAVIK_EXPORT QZStCheckTree : public QTreeWidget
{
    Q_OBJECT
public:
    explicit QZStCheckTree(QWidget* parent = nullptr) : QTreeWidget(parent) {}
    // Where the item's check box is drawn, in viewport coordinates.
    QRect checkRect(QTreeWidgetItem* item) const;

signals:
    void spacePressed(QTreeWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A tab that selects elements of a tree of the script's analysis with check boxes. Its selection
// is a list of dotted paths ("S1", "S1.A"): each checked element whose parent is not checked, a
// checked element standing for its whole subtree. The "Use selection below" switch says whether
// the selection applies; the tab tells its frame every change the user makes.
class GRAVIK_EXPORT QZStVirtualTesterQLVTab : public QWidget
{
    Q_OBJECT
public:
    QZStVirtualTesterQLVTab(QWidget* parent, const char* name, Qt::WindowFlags f, const QString& description);

    // Fills the tree from the frame's analysis result, then keeps the frame. Once per frame.
    void initialize(QZStSystemTestingVirtualTesterFrame* frame);
    void initialize(QZStUnitTestingVirtualTesterFrame* frame);

    virtual void fromResources(QZRes* analysis) = 0;
    // Tells the frame the selection the user made.
    virtual void changeVtSelElements(const QStringList& sel) = 0;

    // The strings of `list` become items in order; a list after a string holds its children.
    static void addItems(QTreeWidget* tree, QZResList* list);
    static void addItems(QZCheckListItem* parent, QZResList* list);

    QStringList getSelectedElements();
    // Shows a selection: exactly the elements named are checked. Nothing is told to the frame.
    void setSelectedElements(const QStringList& paths);
    // Checks the element `path` names among `first` and its following siblings, if any.
    void selectElement(const QString& path, QTreeWidgetItem* first);
    // True when every descendant of `item` has the check state `state`.
    static bool checkChild(QTreeWidgetItem* item, bool state);

    // Sets the switch and enables the tree accordingly; the frame is not told.
    void setUseVtSelection(bool on);
    bool useVtSelection() const;

    QZStCheckTree* tree() const { return _tree; }
    QCheckBox* switchBox() const { return _switch; }
    QPushButton* allButton() const { return _all; }
    QPushButton* noneButton() const { return _none; }

public slots:
    // After a click or space on `item` (or null): tells the frame, then sets the buttons.
    void checkTree(QTreeWidgetItem* item);
    void checkAll();
    void checkNone();

protected slots:
    virtual void activateSelection();

protected:
    virtual void createContents();
    // After a selection was shown, before the buttons are set.
    virtual void selectionShown() {}
    void updateButtons(QTreeWidgetItem* item);
    // The frame the tab sits in (the tab widget's page stack, the tab widget, then the frame).
    QZStSystemTestingVirtualTesterFrame* systemFrameAncestor() const;
    QZStUnitTestingVirtualTesterFrame* unitFrameAncestor() const;
    // The list `name` of the group ZSG_FILE, or null.
    static QZResList* analysisList(QZRes* analysis, const char* name);

    QPointer<QZStSystemTestingVirtualTesterFrame> _systemFrame;
    QPointer<QZStUnitTestingVirtualTesterFrame> _unitFrame;

private:
    QString _description;
    QStringList _selection;
    QVBoxLayout* _layout = nullptr;
    QZStCheckTree* _tree = nullptr;
    QCheckBox* _switch = nullptr;
    QPushButton* _all = nullptr;
    QPushButton* _none = nullptr;
};

// The scenarios a driver plays (SCENARIO_TREE).
class GRAVIK_EXPORT QZStVirtualTesterScenarioTab : public QZStVirtualTesterQLVTab
{
    Q_OBJECT
public:
    explicit QZStVirtualTesterScenarioTab(QWidget* parent = nullptr, const char* name = nullptr,
                                          Qt::WindowFlags f = Qt::WindowFlags());
    void fromResources(QZRes* analysis) override;
    void changeVtSelElements(const QStringList& sel) override;
};

// The families a driver or a unit-testing script plays (FAMILY_LIST).
class GRAVIK_EXPORT QZStVirtualTesterFamilyTab : public QZStVirtualTesterQLVTab
{
    Q_OBJECT
public:
    explicit QZStVirtualTesterFamilyTab(QWidget* parent = nullptr, const char* name = nullptr,
                                        Qt::WindowFlags f = Qt::WindowFlags());
    void fromResources(QZRes* analysis) override;
    void changeVtSelElements(const QStringList& sel) override;

protected slots:
    void activateSelection() override;
};

// The services and tests of a unit-testing script (SERVICE_TREE). Once a test below a service is
// chosen, every other service is unchecked and greyed out.
class GRAVIK_EXPORT QZStVirtualTesterServiceTab : public QZStVirtualTesterQLVTab
{
    Q_OBJECT
public:
    explicit QZStVirtualTesterServiceTab(QWidget* parent = nullptr, const char* name = nullptr,
                                         Qt::WindowFlags f = Qt::WindowFlags());
    void fromResources(QZRes* analysis) override;
    void changeVtSelElements(const QStringList& sel) override;
    // Checks the items of `list`, greys out what lies outside `service` (or, without a service,
    // what lies below a checked item).
    void selectOneTest(const QStringList& list, const QString& service);

protected slots:
    void activateSelection() override;

protected:
    void selectionShown() override;

private:
    // The service rule applied to `sel`.
    void restrictToOneService(const QStringList& sel);
};

#endif
