#ifndef QZMESSAGEBOX_H
#define QZMESSAGEBOX_H

#include "gravik_export.h"

#include <QString>

class QWidget;

// Message boxes that also work without a GUI. With gui true each call shows the modal message
// box of its kind and returns the code of the button that closed it; with gui false it writes
// "<label>:<text>\n" to standard error and returns 1 (OK).
//
// Button arguments and results use the classic codes: Ok 1, Cancel 2, Yes 3, No 4, Abort 5,
// Retry 6, Ignore 7, optionally or-ed with Default (0x100) or Escape (0x200); 0 means no button.
// With no button at all a single OK button is shown.
class GRAVIK_EXPORT QZMessageBox
{
public:
    enum Button { NoButton = 0, Ok = 1, Cancel = 2, Yes = 3, No = 4, Abort = 5, Retry = 6, Ignore = 7,
                  Default = 0x100, Escape = 0x200, ButtonMask = 0xff };

    static int information(QWidget* parent, bool gui, const QString& caption, const QString& text,
                           int button0 = 0, int button1 = 0, int button2 = 0);
    static int warning(QWidget* parent, bool gui, const QString& caption, const QString& text,
                       int button0 = 0, int button1 = 0, int button2 = 0);
    static int critical(QWidget* parent, bool gui, const QString& caption, const QString& text,
                        int button0 = 0, int button1 = 0, int button2 = 0);
    static int question(QWidget* parent, bool gui, const QString& caption, const QString& text,
                        int button0 = 0, int button1 = 0, int button2 = 0);

private:
    QZMessageBox() = delete;
};

#endif
