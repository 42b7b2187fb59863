#ifndef DEMOSTUDIO_H
#define DEMOSTUDIO_H

#include "hostdialoganswerer.h"
#include "teststudio.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>

class QZStOutputWidget;
class TerminalMonitor;

// The host of the demo program: the test host's window, answers and record, set up for a
// terminal. The installation is the one beside the program, Perl is the `perl` on PATH (or the
// program given), the two consoles and the log monitor are mirrored to standard output, and a
// modal dialog that the library opens is printed and answered with its default button, so that
// the program never waits for a user.
class DemoStudio : public TestStudio
{
public:
    // `installation`: the installation folder; `perlProgram`: empty for the perl on PATH.
    DemoStudio(const QString& installation, const QString& perlProgram);
    ~DemoStudio() override;

    // The folder holding etc/preferences beside `programDir` (the program's own folder or up
    // to two levels above it), else `fallback`.
    static QString findInstallation(const QString& programDir, const QString& fallback);

    QZILogMonitor* logMonitor() override;
    QZStOutputWidget* outputConsole() override;
    QZStOutputWidget* secondConsole() override;
    void raiseWidget(QWidget* widget) override;
    void buildStarting() override;

private:
    void answerDialogs();

    std::unique_ptr<TerminalMonitor> _terminalMonitor;
    QZStOutputWidget* _out = nullptr;
    QZStOutputWidget* _second = nullptr;
    HostDialogAnswerer _answerer;
    QTimer _dialogWatch;
};

#endif
