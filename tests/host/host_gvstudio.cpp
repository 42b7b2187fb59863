// gvstudio's window in process, on a work copy of calc: the menu order, the Edit menu following
// the active document, the preference dialog over a three-level tree of recording pages, the
// features and their references, the plug-in host's reports for broken and crashing modules,
// and Exit ending a build whose scripts sleep.

#include "gvhostinterface.h"
#include "gvpluginhost.h"
#include "gvpreferencedialog.h"
#include "gvstudio.h"
#include "modalanswer.h"
#include "preferenceitem.h"
#include "qunknowninterface.h"
#include "qzprocess.h"
#include "qzstoutputwidget.h"
#include "qzstdatalistviewitem.h"
#include "qzstnode.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstprojectview.h"
#include "qzsttestmanager.h"

#include <QAction>
#include <QMdiArea>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <stdexcept>

namespace {

// A page that records what the dialog asks of it, in one shared log.
class RecordingPage : public PreferenceItem
{
public:
    RecordingPage(const QString& title, QStringList* log) : PreferenceItem(title, title, title), _log(log) {}
    ~RecordingPage() override { *_log << title() + ":deleted"; }
    QWidget* createWidget(QWidget* parent) override
    {
        *_log << title() + ":create";
        return new QWidget(parent);
    }
    void updateContents() override { *_log << title() + ":update"; }
    void apply() override { *_log << title() + ":apply"; }
    void cancel() override { *_log << title() + ":cancel"; }
    void defaults() override { *_log << title() + ":defaults"; }

private:
    QStringList* _log;
};

QStringList menuTitles(QMainWindow* window)
{
    QStringList titles;
    for (QAction* a : window->menuBar()->actions())
        titles << a->text().remove(QLatin1Char('&'));
    return titles;
}

} // namespace

class TestGvStudio : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QString _calc;
    std::unique_ptr<GvPluginHost> _plugins;
    std::unique_ptr<GvStudio> _studio;

    QZStNode* node(const QString& name)
    {
        for (QZStData* d : _studio->project()->childrenOfClass("QZStNode", true))
            if (d->name() == name)
                return QZStNode::toNode(d);
        return nullptr;
    }
    void select(QZStData* d)
    {
        QZStTestManager* list = _studio->explorer()->testManager();
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if ((*it)->type() == QZStDataListViewItem::RTTI && static_cast<QZStDataListViewItem*>(*it)->data() == d) {
                list->setCurrentItem(*it);
                return;
            }
        QFAIL("no row");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(_dir.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(_dir.filePath(QStringLiteral("config"))));
        // Under AddressSanitizer a probe child's SIGSEGV stays a signal, as in a plain build.
        if (qEnvironmentVariableIsSet("ASAN_OPTIONS"))
            qputenv("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":handle_segv=0");
        _calc = _dir.filePath(QStringLiteral("calc"));
        QCOMPARE(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-r"), QStringLiteral(GRAVIK_SOURCE_DIR "/examples/calc"), _calc}), 0);
        _plugins = std::make_unique<GvPluginHost>(QStringLiteral(GRAVIK_INSTALLATION_DIR "/plugins"),
                                                  _dir.filePath(QStringLiteral("cache")));
        _plugins->setProbeProgram(QStringLiteral(GVSTUDIO_PATH));
        QCoreApplication::addLibraryPath(_plugins->vet());
        QVERIFY2(_plugins->reports().isEmpty(), qPrintable(_plugins->reports().join('\n')));

        GvStudio::Options options;
        options.installation = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        options.stateDir = _dir.filePath(QStringLiteral("config/gvstudio"));
        _studio = std::make_unique<GvStudio>(options, _plugins.get());
        QString error;
        QVERIFY2(_studio->readPreferences(error), qPrintable(error));
        QVERIFY2(_studio->startLibrary(error), qPrintable(error));
        QVERIFY(_studio->openProject(_calc + QStringLiteral("/calc.gvp")));
        _studio->show();
        QVERIFY(QTest::qWaitForWindowExposed(_studio.get()));
    }

    void cleanupTestCase()
    {
        _studio.reset();
        _plugins.reset();
    }

    void windowLayout()
    {
        QCOMPARE(menuTitles(_studio.get()), QStringList({"File", "Edit", "View", "Activities", "Project", "Build",
                                                         "Window", "Help"}));
        QTabWidget* tabs = _studio->messageTabs();
        QStringList titles;
        for (int i = 0; i < tabs->count(); ++i)
            titles << tabs->tabText(i);
        QCOMPARE(titles, QStringList({"Output", "Messages", "Properties"}));
        QCOMPARE(QDir::currentPath(), QFileInfo(_calc).canonicalFilePath());
        QCOMPARE(_studio->workspace(), static_cast<QWidget*>(_studio->mdiArea()));
    }

    // The Edit entries follow the explorer's selection, its deletable flag and its undo store.
    void editFollowsTheActiveDocument()
    {
        QZStProjectView* explorer = _studio->explorer();
        QCOMPARE(_studio->activeDocument(), static_cast<QObject*>(explorer));
        explorer->testManager()->setCurrentItem(nullptr);
        _studio->refreshEdit();
        QVERIFY(!_studio->editAction(QStringLiteral("Copy"))->isEnabled());
        QVERIFY(_studio->editAction(QStringLiteral("Find"))->isEnabled());

        QZStNode* symbols = node(QStringLiteral("Symbols"));
        QVERIFY(symbols);
        select(symbols);
        _studio->refreshEdit();
        QVERIFY(_studio->editAction(QStringLiteral("Copy"))->isEnabled());
        QCOMPARE(_studio->editAction(QStringLiteral("Delete"))->isEnabled(), symbols->isDeletable());
        QCOMPARE(_studio->editAction(QStringLiteral("Undo"))->isEnabled(), explorer->isUndoEnabled());

        // Delete through the menu: the node goes, Undo comes, and Undo brings it back.
        QVERIFY(symbols->isDeletable());
        _studio->editAction(QStringLiteral("Delete"))->trigger();
        QTRY_VERIFY(!node(QStringLiteral("Symbols")));
        _studio->refreshEdit();
        QVERIFY(_studio->editAction(QStringLiteral("Undo"))->isEnabled());
        _studio->editAction(QStringLiteral("Undo"))->trigger();
        QTRY_VERIFY(node(QStringLiteral("Symbols")));
    }

    void preferenceDialogOnThreeLevels()
    {
        QStringList log;
        // A ─ B ─ C below one another, then D beside A.
        auto* a = new RecordingPage(QStringLiteral("A"), &log);
        auto* b = new RecordingPage(QStringLiteral("B"), &log);
        auto* c = new RecordingPage(QStringLiteral("C"), &log);
        auto* d = new RecordingPage(QStringLiteral("D"), &log);
        a->setChild(b);
        b->setChild(c);
        a->setNext(d);
        {
            GvPreferenceDialog dialog({a}, _studio.get());
            QCOMPARE(dialog.pages(), (QList<PreferencePageInterface*>{a, b, c, d}));
            QCOMPARE(dialog.tree()->topLevelItemCount(), 2);
            QCOMPARE(dialog.tree()->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("C"));
            QCOMPARE(log, QStringList({"A:create", "A:update"}));
            dialog.showPage(c);
            QCOMPARE(dialog.stack()->count(), 2);
            log.clear();
            QTest::mouseClick(dialog.defaultsButton(), Qt::LeftButton);
            QCOMPARE(log, QStringList({"C:defaults", "C:update"}));
            log.clear();
            QSignalSpy applied(&dialog, &GvPreferenceDialog::applied);
            QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
            QCOMPARE(applied.count(), 1);
            QCOMPARE(log, QStringList({"A:apply", "C:apply"}));
        }
        {
            log.clear();
            GvPreferenceDialog dialog({a}, _studio.get());
            QTest::mouseClick(dialog.cancelButton(), Qt::LeftButton);
            QCOMPARE(log, QStringList({"A:create", "A:update", "A:cancel"}));
        }
        // The dialog deleted none of the pages.
        QVERIFY(!log.join(' ').contains("deleted"));
        delete a;
        QCOMPARE(log.filter("deleted").size(), 4);
    }

    // OK writes the user's file; the Studio page's values are read back at the next start.
    void preferencesSavedToTheUserFile()
    {
        GvPreferenceDialog* dialog = _studio->openPreferences();
        QVERIFY(dialog->pages().size() >= 2);
        PreferencePageInterface* studioPage = dialog->pages().constLast();
        QCOMPARE(studioPage->title(), QStringLiteral("Studio"));
        dialog->showPage(studioPage);
        auto* lines = dialog->stack()->currentWidget()->findChild<QSpinBox*>(QStringLiteral("console-lines"));
        QVERIFY(lines);
        lines->setValue(5000);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        QFile user(_studio->userPreferencesPath());
        QVERIFY(user.open(QIODevice::ReadOnly));
        const QByteArray text = user.readAll();
        QVERIFY2(text.contains("console_lines = 5000"), text.constData());
        QVERIFY(text.contains("gravik_project"));
        QCOMPARE(_studio->outputConsole()->document()->maximumBlockCount(), 5000);
    }

    // The viewers' features keep their order, and each interface handed out holds a reference
    // that its release gives back.
    void featuresAndReferences()
    {
        const QStringList viewers = _studio->featureList(IID_QZStViewer);
        QVERIFY2(viewers.contains("Reporter") && viewers.contains("Covview"), qPrintable(viewers.join(' ')));
        QCOMPARE(_studio->featureList(IID_QZStViewer), viewers);
        QVERIFY(_studio->featureList(IID_QZStActivity).isEmpty());

        QUnknownInterface* first = nullptr;
        _studio->queryFeatureInterface(QStringLiteral("Reporter"), IID_QZStViewer, &first);
        QVERIFY(first);
        const unsigned long held = first->addRef();
        first->release();
        QUnknownInterface* second = nullptr;
        _studio->queryFeatureInterface(QStringLiteral("Reporter"), IID_QZStViewer, &second);
        QCOMPARE(second, first);
        QCOMPARE(second->addRef(), held + 1);
        second->release();
        second->release();
        QCOMPARE(first->addRef(), held);
        first->release();
        first->release();

        // The host unknown: the unknown id and the host's own, nothing else.
        QUnknownInterface* host = nullptr;
        QCOMPARE(_studio->hostUnknown()->queryInterface(IID_GvHost, &host), QS_OK);
        QVERIFY(host);
        QCOMPARE(static_cast<GvHostInterface*>(host)->studio(), static_cast<StudioInterface*>(_studio.get()));
        QCOMPARE(static_cast<GvHostInterface*>(host)->project(), _studio->project());
        host->release();
        QUnknownInterface* viewer = host;
        QCOMPARE(_studio->hostUnknown()->queryInterface(IID_QZStViewer, &viewer), QE_NOINTERFACE);
        QCOMPARE(viewer, nullptr);
        QCOMPARE(_studio->hostUnknown()->queryInterface(IID_QUnknown, nullptr), QE_NOINTERFACE);

        QUnknownInterface* none = reinterpret_cast<QUnknownInterface*>(0x1);
        _studio->queryFeatureInterface(QStringLiteral("NoSuchViewer"), IID_QZStViewer, &none);
        QCOMPARE(none, nullptr);
        _studio->queryFeatureInterface(QStringLiteral("Reporter"), IID_QZStViewer, nullptr);
    }

    void helpTopics()
    {
        _studio->openUrl(QStringLiteral("help://#preferences-studio"), 3, 1);
        QVERIFY(_studio->helpBrowser());
        QCOMPARE(_studio->helpBrowser()->topic(), QStringLiteral("preferences-studio"));
        QVERIFY(!_studio->helpBrowser()->toPlainText().contains("Unknown help topic"));
        _studio->openUrl(QStringLiteral("help://#no-such-topic"), 3, 1);
        QVERIFY(_studio->helpBrowser()->toPlainText().contains("Unknown help topic"));
        QVERIFY(_studio->helpBrowser()->toPlainText().contains("no-such-topic"));
    }

    // The answer about source control, kept between build steps, follows the folder it was
    // asked in.
    void sourceControlFollowsTheFolder()
    {
        const QString projectFolder = QDir::currentPath();
        QTemporaryDir tree;
        QCOMPARE(QProcess::execute(QStringLiteral("git"), {QStringLiteral("init"), QStringLiteral("-q"), tree.path()}), 0);
        QCOMPARE(_studio->sourceControlName(), QString());
        QVERIFY(QDir::setCurrent(tree.path()));
        QCOMPARE(_studio->sourceControlName(), QStringLiteral("git"));
        QCOMPARE(_studio->sourceControlName(), QStringLiteral("git"));
        QVERIFY(QDir::setCurrent(projectFolder));
        QCOMPARE(_studio->sourceControlName(), QString());
    }

    // Broken, foreign and crashing modules are skipped with their lines; a marker left by a run
    // disables its plug-in; an exception in a call is caught and its plug-in's features go.
    void pluginReports()
    {
        QTemporaryDir modules;
        for (const char* name : {"libbadroot.so", "libmissingdep.so", "libloadcrash.so", "libnullid.so"})
            QVERIFY(QFile::copy(QStringLiteral(GRAVIK_TEST_PLUGIN_DIR "/") + name, modules.filePath(name)));
        QVERIFY(QFile::copy(QStringLiteral(GRAVIK_INSTALLATION_DIR "/plugins/libgvreporter.so"),
                            modules.filePath("libgvreporter.so")));
        QTemporaryDir state;
        GvPluginHost host(modules.path(), state.path());
        host.setProbeProgram(QStringLiteral(GVSTUDIO_PATH));
        // The last run ended inside a call into the reporter.
        {
            QFile marker(host.markerPath());
            QVERIFY(marker.open(QIODevice::WriteOnly));
            marker.write("libgvreporter.so\tcreate\n");
        }
        host.vet();
        const QString reports = host.reports().join('\n');
        QVERIFY2(reports.contains("plug-in libbadroot.so: not a plug-in of this library (IID {af18fd27"), qPrintable(reports));
        QVERIFY2(reports.contains("plug-in libmissingdep.so: not loaded: "), qPrintable(reports));
        QVERIFY2(QRegularExpression("plug-in libloadcrash.so: crashed while loading \\(signal \\d+\\); skipped until it changes")
                     .match(reports).hasMatch(),
                 qPrintable(reports));
        QVERIFY2(reports.contains("plug-in libgvreporter.so: ended gvstudio during create last time; disabled"),
                 qPrintable(reports));
        QVERIFY(!QFile::exists(host.markerPath()));
        const QStringList vetted = QDir(host.loadDir()).entryList(QDir::Files | QDir::System);
        for (const char* name : {"libbadroot.so", "libmissingdep.so", "libloadcrash.so", "libgvreporter.so"})
            QVERIFY2(!vetted.contains(name), name);
        QVERIFY(host.isDisabled("libgvreporter.so"));

        // Enabled, it loads at the next start; the cache answers for the files that did not change.
        host.enable("libgvreporter.so");
        {
            GvPluginHost next(modules.path(), state.path());
            next.setProbeProgram(QStringLiteral(GVSTUDIO_PATH));
            next.vet();
        }
        GvPluginHost again(modules.path(), state.path());
        again.setProbeProgram(QStringLiteral("/nonexistent/probe"));
        again.vet();
        QVERIFY2(again.featureList(IID_QZStViewer).contains("Reporter"), qPrintable(again.reports().join('\n')));
        QVERIFY(again.reports().join('\n').contains("crashed while loading"));

        // The marker a call leaves when the process ends inside it disables the module at the
        // next start, which reads it as this host wrote it.
        const QString left = state.filePath("left-by-a-crash");
        QVERIFY(again.call("libgvreporter.so", "view", [&] { QFile::copy(again.markerPath(), left); }));
        QVERIFY(!QFile::exists(again.markerPath()));
        QVERIFY(QFile::copy(left, again.markerPath()));
        {
            GvPluginHost afterCrash(modules.path(), state.path());
            afterCrash.setProbeProgram(QStringLiteral("/nonexistent/probe"));
            afterCrash.vet();
            QVERIFY2(afterCrash.reports().contains("plug-in libgvreporter.so: ended gvstudio during view last time; disabled"),
                     qPrintable(afterCrash.reports().join('\n')));
            afterCrash.enable("libgvreporter.so");
        }

        // An exception from a call: reported, and the module's features are gone until exit.
        const bool ok = again.call("libgvreporter.so", "create", [] { throw std::runtime_error("no memory left"); });
        QVERIFY(!ok);
        QVERIFY(again.reports().contains("plug-in libgvreporter.so: create failed: no memory left"));
        QVERIFY(!again.featureList(IID_QZStViewer).contains("Reporter"));
        QVERIFY(!QFile::exists(again.markerPath()));
    }

    // Exit during a build whose scripts sleep: the question is answered, the build stops and no
    // child process is left.
    void exitStopsASleepingBuild()
    {
        QVERIFY(QFile::copy(_calc + "/control-slow.json", _calc + "/standin-control.json"));
        select(node(QStringLiteral("Demo")));
        _studio->explorer()->testManager()->buildAll();
        QTRY_VERIFY_WITH_TIMEOUT(_studio->project()->isRunning(), 20000);
        QTest::qWait(500);
        ModalAnswer yes(ModalAnswer::clickButton(QMessageBox::Yes));
        ModalAnswer discard(ModalAnswer::clickButton(QMessageBox::Discard), 20000);
        QVERIFY(_studio->confirmClose());
        QVERIFY(yes.answered());
        QVERIFY(!_studio->project()->isRunning());
        _studio->shutdown();
        QVERIFY(!_studio->project());
        QVERIFY(QZProcess::runningProcesses().isEmpty());
        QFile::remove(_calc + "/standin-control.json");
    }
};

QTEST_MAIN(TestGvStudio)
#include "host_gvstudio.moc"
