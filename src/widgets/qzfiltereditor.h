#ifndef QZFILTEREDITOR_H
#define QZFILTEREDITOR_H

#include "gravik_export.h"

#include <QDialog>
#include <QList>
#include <QTabBar>
#include <QTabWidget>

class QLineEdit;
class QPainter;
class QPushButton;
class QRadioButton;
class QZFEExprGroupWidget;
class QZFilter;

// A dialog that edits one filter: fromFilter fills it, updateFilter writes it back.
class GRAVIK_EXPORT QZFilterEditorAbstract : public QDialog
{
    Q_OBJECT
public:
    explicit QZFilterEditorAbstract(QWidget* parent = nullptr, const char* name = nullptr,
                                    Qt::WindowFlags f = Qt::WindowFlags());

    virtual void fromFilter(QZFilter* filter);
    virtual void updateFilter(QZFilter* filter);
};

// Tab bar of the filter editor: the label of a group that can be switched off is bold while
// the group is switched on.
class GRAVIK_EXPORT QZFETabBar : public QTabBar
{
    Q_OBJECT
public:
    explicit QZFETabBar(QWidget* parent = nullptr);

    // The group page shown under the tab, or null.
    QZFEExprGroupWidget* page(int index) const;
    bool isLabelBold(int index) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Wide enough for the bold label of a switchable group, so switching does not relayout.
    QSize tabSizeHint(int index) const override;
    // Draws the label of one tab over its shape.
    virtual void paintLabel(QPainter* p, const QRect& r, int index, bool hasFocus);
};

class GRAVIK_EXPORT QZFETabWidget : public QTabWidget
{
    Q_OBJECT
public:
    explicit QZFETabWidget(QWidget* parent = nullptr);

    QZFETabBar* feTabBar() const { return _bar; }

public slots:
    void updateBar();

private:
    QZFETabBar* _bar;
};

// The filter editor: label, wildcard or regular-expression texts, and one tab per group.
//
// The tabs are built at the first fromFilter and paired with the groups of later filters by
// groupTag(). Their pages take the type vocabulary from the groups they were built for: those
// of the prototype when one is set (the editor owns it, so the vocabulary lives as long as the
// editor), otherwise those of the first filter shown, which must then outlive the editor.
class GRAVIK_EXPORT QZFilterEditor : public QZFilterEditorAbstract
{
    Q_OBJECT
public:
    explicit QZFilterEditor(QWidget* parent = nullptr, const char* name = nullptr,
                            Qt::WindowFlags f = Qt::WindowFlags());
    ~QZFilterEditor() override;

    void fromFilter(QZFilter* filter) override;
    void updateFilter(QZFilter* filter) override;
    virtual void addGroupWidget(QZFEExprGroupWidget* page);

    // Takes over the filter whose groups the tabs are built from; ignored once tabs exist.
    void setPrototype(QZFilter* prototype);
    QZFilter* prototype() const { return _prototype; }

    QLineEdit* nameEdit = nullptr;
    QRadioButton* wildcardButton = nullptr;
    QRadioButton* regExpButton = nullptr;
    QZFETabWidget* tabWidget = nullptr;
    QList<QZFEExprGroupWidget*> groupWidgets;
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

protected slots:
    // Help of derived editors; nothing here.
    virtual void pbHelp();

private slots:
    void leNameChanged(const QString& text);
    void rbWToggled();
    void rbEToggled();

private:
    QZFilter* _prototype = nullptr;
};

#endif
