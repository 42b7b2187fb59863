#ifndef GVTEXTWINDOW_H
#define GVTEXTWINDOW_H

#include <QPlainTextEdit>

// A read-only window on a text file, its cursor on a line ("path:line" links).
class GvTextWindow : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit GvTextWindow(QWidget* parent = nullptr);

    // False, with the reason shown in the window, when the file cannot be read.
    bool openFile(const QString& path, int line);
    QString path() const { return _path; }
    int currentLine() const;

private:
    QString _path;
};

#endif
