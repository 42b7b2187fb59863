#ifndef GVPREFERENCEDIALOG_H
#define GVPREFERENCEDIALOG_H

#include <QDialog>
#include <QList>

class PreferenceItem;
class PreferencePageInterface;
class QPushButton;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

// Edit → Preferences…: a tree of page titles (each page, its sub-pages below it, then the
// next page) beside the page shown. A page gets its widget at its first selection. OK applies
// every page that has a widget, Cancel cancels them, Defaults resets the page shown, Help asks
// for the page's help topic. The pages stay the providers': the dialog deletes none of them.
class GvPreferenceDialog : public QDialog
{
    Q_OBJECT
public:
    GvPreferenceDialog(const QList<PreferenceItem*>& roots, QWidget* parent = nullptr);
    ~GvPreferenceDialog() override;

    QTreeWidget* tree() const { return _tree; }
    QStackedWidget* stack() const { return _stack; }
    QPushButton* okButton() const { return _ok; }
    QPushButton* cancelButton() const { return _cancel; }
    QPushButton* defaultsButton() const { return _defaults; }
    QPushButton* helpButton() const { return _helpButton; }
    // The pages in tree order, and those that have a widget so far.
    QList<PreferencePageInterface*> pages() const { return _pages; }
    QList<PreferencePageInterface*> createdPages() const { return _created; }
    PreferencePageInterface* currentPage() const;
    // Selects the page's row (and makes its widget).
    void showPage(PreferencePageInterface* page);

signals:
    // After OK applied the pages.
    void applied();
    void helpRequested(const QString& helpTag);

private:
    void addPages(PreferencePageInterface* page, QTreeWidgetItem* parent);
    void select(QTreeWidgetItem* item);
    void ok();
    void cancelPages();

    QTreeWidget* _tree;
    QStackedWidget* _stack;
    QPushButton* _ok;
    QPushButton* _cancel;
    QPushButton* _defaults;
    QPushButton* _helpButton;
    QList<PreferencePageInterface*> _pages;
    QList<PreferencePageInterface*> _created;
    QList<QWidget*> _widgets;
    bool _done = false;
};

#endif
