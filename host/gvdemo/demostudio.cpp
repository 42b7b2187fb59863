#include "demostudio.h"

#include "hostinstallation.h"
#include "qzilogmonitor.h"
#include "qzstoutputwidget.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QTabWidget>

#include <cstdio>

namespace {

void writeOut(const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString withLineEnd(const QString& text)
{
    return text.endsWith(QLatin1Char('\n')) ? text : text + QLatin1Char('\n');
}

// A console whose messages also go to standard output as they arrive, error lines included,
// each ending its line.
class TerminalConsole : public QZStOutputWidget
{
public:
    TerminalConsole(QWidget* parent, const char* name) : QZStOutputWidget(parent, name) {}
    void log(const QString& text) override
    {
        if (!text.isEmpty())
            writeOut(withLineEnd(text));
        QZStOutputWidget::log(text);
    }
    void error(const QString& text) override
    {
        if (!text.isEmpty())
            writeOut(withLineEnd(text));
        QZStOutputWidget::error(text);
    }
};

} // namespace

// Progress lines to standard output, errors as "error: ..." lines to standard error.
class TerminalMonitor : public QZILogMonitor
{
public:
    void log(const QString& text) override { writeOut(text); }
    void error(const QString& text) override
    {
        ++_errors;
        const QByteArray bytes = (QStringLiteral("error: ") + withLineEnd(text)).toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    }
    int errorCount() const override { return _errors; }
    void resetError() override { _errors = 0; }

private:
    int _errors = 0;
};

DemoStudio::DemoStudio(const QString& installation, const QString& perlProgram)
    : _terminalMonitor(std::make_unique<TerminalMonitor>()), _answerer(writeOut)
{
    const QString inst = QDir::cleanPath(QFileInfo(installation).absoluteFilePath());
    installDirectory = inst;
    scriptsDirectory = inst + QStringLiteral("/scripts");
    rootDirectory = inst;
    binaryDirectory = inst + QStringLiteral("/bin");
    helpDirectory = inst + QStringLiteral("/help");
    targetDirectory = inst + QStringLiteral("/targets");
    perl = QStringList{HostInstallation::perl(inst, perlProgram)};
    user = qEnvironmentVariable("USER");
    portNumber = 0;
    captionText = QStringLiteral("gvdemo");

    if (QTabWidget* tabs = messageTabs()) {
        window()->setWindowTitle(captionText);
        _out = new TerminalConsole(tabs, "outputConsole");
        _second = new TerminalConsole(tabs, "secondConsole");
        tabs->insertTab(0, _out, QStringLiteral("Output"));
        tabs->insertTab(1, _second, QStringLiteral("Messages"));
        tabs->setCurrentIndex(0);
    }

    // Report viewers that record what the library hands them; the summary prints it.
    installRecordingViewers();

    _dialogWatch.setInterval(50);
    QObject::connect(&_dialogWatch, &QTimer::timeout, [this]() { answerDialogs(); });
    _dialogWatch.start();
}

DemoStudio::~DemoStudio() = default;

QString DemoStudio::findInstallation(const QString& programDir, const QString& fallback)
{
    return HostInstallation::find(programDir, fallback);
}

QZILogMonitor* DemoStudio::logMonitor()
{
    TestStudio::logMonitor();
    return _terminalMonitor.get();
}

QZStOutputWidget* DemoStudio::outputConsole()
{
    TestStudio::outputConsole();
    return _out;
}

QZStOutputWidget* DemoStudio::secondConsole()
{
    TestStudio::secondConsole();
    return _second;
}

void DemoStudio::raiseWidget(QWidget* widget)
{
    Q_UNUSED(widget);
}

void DemoStudio::buildStarting() {}

// No one sits at the terminal: a message box is printed and answered with its default button,
// any other dialog is printed and cancelled.
void DemoStudio::answerDialogs()
{
    _answerer.answerNow();
}
