#ifndef QZWAITDIALOG_H
#define QZWAITDIALOG_H

#include "gravik_export.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTextEdit;

// Tells the user that a long operation runs, optionally with a Cancel button and (only then)
// a read-only area collecting progress messages. Cancel only signals: the owner decides.
class GRAVIK_EXPORT QZWaitDialog : public QDialog
{
    Q_OBJECT
public:
    QZWaitDialog(const QString& text, const QString& caption, bool cancellable = false,
                 bool withMessages = false, QWidget* parent = nullptr, const char* name = nullptr,
                 bool modal = false, Qt::WindowFlags f = {});

    void setText(const QString& text);
    void appendMessage(const QString& message);

    QLabel* label() const { return _label; }
    QTextEdit* messageArea() const { return _messages; }
    QPushButton* cancelButton() const { return _cancel; }

signals:
    void canceled();

private:
    QLabel* _label;
    QTextEdit* _messages = nullptr;
    QPushButton* _cancel = nullptr;
};

#endif
