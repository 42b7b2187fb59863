#ifndef QZWIZARDSHELL_H
#define QZWIZARDSHELL_H

#include "gravik_export.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

// A dialog that shows one page at a time: a title row, the pages on a stack and a row of
// buttons (Help, Back, Next, Finish, Cancel).
//
// Pages are kept in list order; next() and back() move to the next or previous appropriate
// page of that order (there is no history). Each page carries its own enabling of the Back,
// Next, Finish and Help buttons (true, true, false, true when added), applied whenever the page
// is shown; Back is enabled only when an appropriate page comes before. Finish replaces Next on
// the last page and on a page where finish is enabled, and stands beside Next on the pages
// before the last when such an earlier page enables it. The button row is laid out again at
// every page change by the virtual layOutButtonRow().
//
// Return presses Next or Finish, Escape and the window's close button reject; Finish accepts,
// Cancel rejects. The first show() shows page 0 when no page is current.
class GRAVIK_EXPORT QZWizardShell : public QDialog
{
    Q_OBJECT
public:
    QZWizardShell(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                  Qt::WindowFlags f = {});
    ~QZWizardShell() override;

    virtual void addPage(QWidget* page, const QString& title);
    // An index out of range appends.
    virtual void insertPage(QWidget* page, const QString& title, int index);
    // Takes the page out of the list (it stays a child of the dialog). When it is the current
    // page, the next appropriate page is shown, else the previous one.
    virtual void removePage(QWidget* page);

    QWidget* page(int index) const;
    int pageCount() const { return _pages.count(); }
    int indexOf(QWidget* page) const;
    QWidget* currentPage() const { return _current; }

    QString title(QWidget* page) const;
    void setTitle(QWidget* page, const QString& title);

    virtual bool appropriate(QWidget* page) const;
    virtual void setAppropriate(QWidget* page, bool appropriate);

    QFont titleFont() const { return _titleFont; }
    void setTitleFont(const QFont& font);

    // Shows the page: raises it, sets the title, applies its button flags, lays the button row
    // out and emits selected() with the title.
    virtual void showPage(QWidget* page);

    // The flags of a page, kept and applied whenever it is shown (at once when it is current).
    virtual void setBackEnabled(QWidget* page, bool enable);
    virtual void setNextEnabled(QWidget* page, bool enable);
    virtual void setFinishEnabled(QWidget* page, bool enable);
    virtual void setHelpEnabled(QWidget* page, bool enable);

    QPushButton* backButton() const { return _back; }
    QPushButton* nextButton() const { return _next; }
    QPushButton* finishButton() const { return _finish; }
    QPushButton* cancelButton() const { return _cancel; }
    QPushButton* helpButton() const { return _help; }

public slots:
    // The buttons of the moment only; the page's flags stay.
    virtual void setBackEnabled(bool enable);
    virtual void setNextEnabled(bool enable);
    virtual void setFinishEnabled(bool enable);
    virtual void setHelpEnabled(bool enable);

protected slots:
    virtual void back();
    virtual void next();
    // Emits helpClicked().
    virtual void help();

signals:
    void helpClicked();
    void selected(const QString& title);

protected:
    // Fills `row` with one box: Help (hidden when no page enables it), a stretch, Back, 6 pixels,
    // Next, 12 pixels, Finish, 12 pixels, Cancel; Next or Finish is hidden as the page asks.
    virtual void layOutButtonRow(QHBoxLayout* row);
    virtual void layOutTitleRow(QHBoxLayout* row, const QString& title);

    void showEvent(QShowEvent* event) override;

private:
    struct Page
    {
        QWidget* widget;
        QString title;
        bool appropriate = true;
        bool back = true;
        bool next = true;
        bool finish = false;
        bool help = true;
    };

    Page* info(QWidget* page);
    const Page* info(QWidget* page) const;
    void applyFlags();
    void layOut();
    static void clearLayout(QHBoxLayout* row);

    QList<Page> _pages;
    QWidget* _current = nullptr;
    QFont _titleFont;
    QVBoxLayout* _layout;
    QHBoxLayout* _titleRow;
    QHBoxLayout* _buttonRow;
    QLabel* _title;
    QStackedWidget* _stack;
    QPushButton* _back;
    QPushButton* _next;
    QPushButton* _finish;
    QPushButton* _cancel;
    QPushButton* _help;
};

#endif
