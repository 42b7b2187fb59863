/*
 * Maps the classic integer button codes onto QMessageBox buttons and returns the code of the one
 * that closed the box. The public functions differ only in the icon they pass to _messageBox(),
 * which either writes a line to standard error or runs a modal box. Each button carries its
 * classic code as a dynamic property, so no reverse mapping is needed.
 */
#include "qzmessagebox.h"

#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

QMessageBox::StandardButton _standardButton(int code)
{
    // The mask strips the Default and Escape flags first: 0x103 (Yes with Default) becomes 3 and
    // selects Yes. Codes outside 1 to 7 become NoButton, which _messageBox() skips.
    switch (code & QZMessageBox::ButtonMask) {
    case QZMessageBox::Ok: return QMessageBox::Ok;
    case QZMessageBox::Cancel: return QMessageBox::Cancel;
    case QZMessageBox::Yes: return QMessageBox::Yes;
    case QZMessageBox::No: return QMessageBox::No;
    case QZMessageBox::Abort: return QMessageBox::Abort;
    case QZMessageBox::Retry: return QMessageBox::Retry;
    case QZMessageBox::Ignore: return QMessageBox::Ignore;
    default: return QMessageBox::NoButton;
    }
}

int _consoleMessageBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
                       int button0, int button1, int button2)
{
    const char* label = "";
    switch (icon) {
    case QMessageBox::Information: label = "Info"; break;
    case QMessageBox::Warning: label = "Warning"; break;
    case QMessageBox::Critical: label = "Error"; break;
    case QMessageBox::Question: label = "(?)"; break;
    default: break;
    }
    const QByteArray line = QByteArray(label) + ':' + text.toLocal8Bit() + '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
    // The result does not depend on the buttons asked for: a Yes/No question also yields 1 here,
    // which is neither Yes (3) nor No (4).
    return QZMessageBox::Ok;
}

int _messageBox(QMessageBox::Icon icon, QWidget* parent, bool gui, const QString& caption,
                const QString& text, int button0, int button1, int button2)
{
    if (!gui)
        return _consoleMessageBox(icon, caption, text, button0, button1, button2);

    QMessageBox box(icon, caption, text, QMessageBox::NoButton, parent);
    const int codes[3] = { button0, button1, button2 };
    int escapeCode = 0;
    bool any = false;
    for (int code : codes) {
        const QMessageBox::StandardButton sb = _standardButton(code);
        if (sb == QMessageBox::NoButton)
            continue;
        any = true;
        QPushButton* b = box.addButton(sb);
        b->setProperty("qzCode", code & QZMessageBox::ButtonMask);
        if (code & QZMessageBox::Default)
            box.setDefaultButton(b);
        if (code & QZMessageBox::Escape) {
            box.setEscapeButton(b);
            escapeCode = code & QZMessageBox::ButtonMask;
        }
    }
    // With all three codes empty or unknown, OK is both default and escape button, so Enter,
    // Escape and closing the window all give 1.
    if (!any) {
        QPushButton* b = box.addButton(QMessageBox::Ok);
        b->setProperty("qzCode", int(QZMessageBox::Ok));
        box.setDefaultButton(b);
        box.setEscapeButton(b);
        escapeCode = QZMessageBox::Ok;
    }
    box.exec();
    // Without a clicked button the result is the code flagged Escape, the last one if several
    // were, or 0 if none was.
    if (QAbstractButton* clicked = box.clickedButton())
        return clicked->property("qzCode").toInt();
    return escapeCode;
}

} // namespace

int QZMessageBox::information(QWidget* parent, bool gui, const QString& caption, const QString& text,
                              int button0, int button1, int button2)
{
    return _messageBox(QMessageBox::Information, parent, gui, caption, text, button0, button1, button2);
}

int QZMessageBox::warning(QWidget* parent, bool gui, const QString& caption, const QString& text,
                          int button0, int button1, int button2)
{
    return _messageBox(QMessageBox::Warning, parent, gui, caption, text, button0, button1, button2);
}

int QZMessageBox::critical(QWidget* parent, bool gui, const QString& caption, const QString& text,
                           int button0, int button1, int button2)
{
    return _messageBox(QMessageBox::Critical, parent, gui, caption, text, button0, button1, button2);
}

int QZMessageBox::question(QWidget* parent, bool gui, const QString& caption, const QString& text,
                           int button0, int button1, int button2)
{
    return _messageBox(QMessageBox::Question, parent, gui, caption, text, button0, button1, button2);
}
