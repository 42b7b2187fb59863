#ifndef QZFEEXPRGROUPWIDGET_H
#define QZFEEXPRGROUPWIDGET_H

#include "gravik_export.h"

#include <QComboBox>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <QWidget>

class QCheckBox;
class QGridLayout;
class QPushButton;
class QRadioButton;
class QToolButton;
class QZFilterExprGroup;

// The scroll area of a group page; tells when its viewport changes size.
class GRAVIK_EXPORT QZFEScrollView : public QScrollArea
{
    Q_OBJECT
public:
    explicit QZFEScrollView(QWidget* parent = nullptr);

signals:
    void viewportResized();

protected:
    bool viewportEvent(QEvent* event) override;
};

// The text field of an expression row: as wide as the row leaves beside its type list and
// case button.
class GRAVIK_EXPORT QZFEComboBox : public QComboBox
{
    Q_OBJECT
public:
    QZFEComboBox(QWidget* parent, QWidget* leftWidget, QWidget* rightWidget, QScrollArea* view);

    QSize sizeHint() const override;

    QPointer<QWidget> leftWidget;
    QPointer<QWidget> rightWidget;
    QPointer<QScrollArea> view;
};

// One expression row of a group page. Deleting it deletes its widgets.
class GRAVIK_EXPORT QZFEExpr : public QObject
{
    Q_OBJECT
public:
    QZFEExpr();
    ~QZFEExpr() override;

    QPointer<QComboBox> typeCombo;
    QPointer<QZFEComboBox> textCombo;
    QPointer<QToolButton> caseButton;  // null when the group has no case switch
    bool caseSensitive = true;

    // Shows the case picture of caseSensitive.
    void showCase();

public slots:
    void tbCaseSensitiveClicked();
};

// The editor page of one expression group: its switches and one row per expression. The page
// asks `group` for the type vocabulary for its whole life, so that object must outlive it;
// fromObject and updateObject copy between the page and any group of the same kind.
class GRAVIK_EXPORT QZFEExprGroupWidget : public QWidget
{
    Q_OBJECT
public:
    QZFEExprGroupWidget(QWidget* parent, QZFilterExprGroup* group);
    ~QZFEExprGroupWidget() override;

    virtual void fromObject(QZFilterExprGroup* group);
    virtual void updateObject(QZFilterExprGroup* group);

    QCheckBox* enabledBox = nullptr;  // "Activated"; only when the group can be switched off
    QCheckBox* invertBox = nullptr;
    QRadioButton* allButton = nullptr;
    QRadioButton* anyButton = nullptr;
    QPushButton* moreButton = nullptr;
    QPushButton* fewerButton = nullptr;
    QZFEScrollView* scrollView = nullptr;
    QWidget* grid = nullptr;
    QList<QZFEExpr*> rows;  // owned
    QZFilterExprGroup* group = nullptr;

signals:
    void enabledChanged(bool on);

private slots:
    void cbEnabledToggled(bool);
    void pbMore();
    void pbFew();
    void rbAllClicked();
    void rbAnyClicked();
    void cbTypeActivated(int index);
    void svViewportResized();

private:
    QZFEExpr* addQZFEExpr();
    unsigned typeFromIndex(int index);
    int indexFromType(unsigned type);
    void insertText(QComboBox* combo, const QString& text);
    // False while the page has an "Activated" box that is off.
    bool groupOn() const;
    void applyFewerRule();
    void removeLastRow();

    QGridLayout* _gridLayout = nullptr;
};

#endif
