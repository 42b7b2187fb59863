#ifndef QZVIEWERFINDDIALOG_H
#define QZVIEWERFINDDIALOG_H

#include "gravik_export.h"

#include <QDialog>
#include <QRegularExpression>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QPushButton;

// The "Find" dialog of the text and list viewers: a history of searched strings and search
// options. It only announces each search; the viewer that opened it does the searching. The
// history is kept in the user's settings.
class GRAVIK_EXPORT QZViewerFindDialog : public QDialog
{
    Q_OBJECT
public:
    QZViewerFindDialog(QWidget* parent = nullptr, const char* name = nullptr, bool modal = false,
                       Qt::WindowFlags f = Qt::WindowFlags());
    ~QZViewerFindDialog() override;

    static QStringList getFindList();
    static void setFindList(const QStringList& list);

    // The current search as an expression. With "Use Regular Expression" off the text is a
    // wildcard pattern (isWildcard()), converted to the expression returned here.
    QRegularExpression regExp() const;
    bool isWildcard() const;
    // The text as typed.
    QString findText() const;
    // Fills the dialog from an expression: its pattern, case sensitivity, and "Use Regular
    // Expression" on (a QRegularExpression is never a wildcard).
    void setRegExp(const QRegularExpression& re);
    // The same for a pattern that may be a wildcard pattern.
    void setRegExp(const QString& pattern, bool caseSensitive, bool wildcard);

    // The viewer shows, hides or enables the options it supports before running the dialog.
    QComboBox* comboFind;
    QPushButton* buttonNext;
    QPushButton* buttonClose;
    QCheckBox* checkCase;
    QCheckBox* checkRegExp;
    QCheckBox* checkWord;
    QCheckBox* checkBackward;

signals:
    void search(const QRegularExpression& re);
    void search(const QString& text, bool caseSensitive, bool wordOnly, bool backward);

protected slots:
    void nextSearch();
    void accept() override;
};

#endif
