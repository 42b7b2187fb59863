// gvstudio's window in process, on a work copy of calc: the menu order, the Edit menu following
// the active document, the preference dialog over a three-level tree of recording pages, the
// features and their references, the plug-in host's reports for broken and crashing modules,
// and Exit ending a build whose scripts sleep.

#include "gvhostinterface.h"
#include "gvpluginhost.h"
#include "gvpreferencedialog.h"
#include "gvstudio.h"
#include "gvtextwindow.h"
#include "gvtrendwindow.h"
#include "modalanswer.h"
#include "preferenceitem.h"
#include "qunknowninterface.h"
#include "qzprocess.h"
#include "qzstoutputwidget.h"
#include "qzstdatalistviewitem.h"
#include "qzstnode.h"
#include "qzstfile.h"
#include "qzstnodefileref.h"
#include "qzstpluginids.h"
#include "qzstproject.h"
#include "qzstprojectlocationwizard.h"
#include "qzstprojectwizard.h"
#include "qzstmwbuildtoolbar.h"
#include "qzstprojectview.h"
#include "qzsttestmanager.h"

#include <QAction>
#include <QDirIterator>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStatusBar>
#include <QStackedWidget>
#include <QTextDocument>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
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

QStringList entries(QMenu* menu)
{
    emit menu->aboutToShow();
    QStringList texts;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            texts << a->text();
    return texts;
}

QMenu* topMenu(QMainWindow* window, const QString& title)
{
    for (QAction* a : window->menuBar()->actions())
        if (a->text().remove(QLatin1Char('&')) == title)
            return a->menu();
    return nullptr;
}

// Fills the new-project wizard as a user does: the name, the folder, Next, Select All, Finish.
ModalAnswer::Action makeProject(const QString& name, const QString& folder)
{
    return [=](QWidget* w) {
        auto* wizard = qobject_cast<QZStProjectWizard*>(w);
        if (!wizard)
            return;
        wizard->locationWizard->nameEdit->setText(name);
        wizard->locationWizard->setLocation(folder);
        QTest::mouseClick(wizard->nextButton(), Qt::LeftButton);
        QTest::mouseClick(wizard->selectAllButton, Qt::LeftButton);
        QTest::mouseClick(wizard->finishButton(), Qt::LeftButton);
    };
}

QStringList windowTitles(QMdiArea* mdi)
{
    QStringList titles;
    for (QMdiSubWindow* sub : mdi->subWindowList())
        titles << sub->windowTitle();
    return titles;
}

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
        // The installation's modules, and the samples that fail only when called.
        const QString modules = _dir.filePath(QStringLiteral("modules"));
        QVERIFY(QDir().mkpath(modules));
        for (const QFileInfo& m : QDir(QStringLiteral(GRAVIK_INSTALLATION_DIR "/plugins")).entryInfoList(QDir::Files))
            QVERIFY(QFile::link(m.absoluteFilePath(), modules + QLatin1Char('/') + m.fileName()));
        for (const char* name : {"libthrowing.so", "libcallcrash.so", "libnullwindow.so"})
            QVERIFY(QFile::link(QStringLiteral(GRAVIK_TEST_PLUGIN_DIR "/") + name, modules + QLatin1Char('/') + name));
        _plugins = std::make_unique<GvPluginHost>(modules, _dir.filePath(QStringLiteral("cache")));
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

    // Open with > Text Viewer, in the menu of a source node and in that of its file in the object
    // view, opens the file in a text window; a menu that names no file gets no entry.
    void openWithOpensTheFile()
    {
        auto* source = qobject_cast<QZStNodeFileRef*>(node(QStringLiteral("calc.c")));
        QVERIFY(source && source->file());
        const QString path = source->absolutePath();
        for (QZStData* d : {static_cast<QZStData*>(source), static_cast<QZStData*>(source->file())}) {
            std::unique_ptr<QMenu> menu(d->popupMenu(nullptr));
            QAction* with = nullptr;
            for (QAction* a : menu->actions())
                if (a->text() == QLatin1String("Open &with"))
                    with = a;
            QVERIFY(with && with->isEnabled() && with->menu());
            QCOMPARE(entries(with->menu()), QStringList{"Text Viewer"});
            with->menu()->actions().first()->trigger();
            QMdiSubWindow* sub = _studio->mdiArea()->activeSubWindow();
            QVERIFY(sub);
            auto* text = qobject_cast<GvTextWindow*>(sub->widget());
            QVERIFY2(text, sub->widget()->metaObject()->className());
            QCOMPARE(text->path(), path);
            QCOMPARE(sub->windowTitle(), QStringLiteral("calc.c:1"));
            QVERIFY(text->toPlainText().contains(QStringLiteral("calc_add")));
            delete sub;
        }
        QMenu bare;
        QVERIFY(!_studio->openWithMenu(&bare));
        QVERIFY(!_studio->openWithMenu(nullptr));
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
        const QStringList activities = _studio->featureList(IID_QZStActivity);
        QVERIFY2(activities.contains("crash") && activities.indexOf("crash") < activities.indexOf("throw"),
                 qPrintable(activities.join(' ')));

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

    // The Activities menu holds the host's activities first and the page last; the page offers
    // the same activities.
    void activitiesMenuAndPage()
    {
        QMenu* menu = topMenu(_studio.get(), QStringLiteral("Activities"));
        QVERIFY(menu);
        const QStringList texts = entries(menu);
        QCOMPARE(texts.value(0), QStringLiteral("&New Project..."));
        QCOMPARE(texts.constLast(), QStringLiteral("Activities &Page"));
        _studio->openUrl(QStringLiteral("page://activities:"), 3, 1);
        QMdiSubWindow* sub = _studio->mdiArea()->activeSubWindow();
        QVERIFY(sub && sub->widget()->objectName() == QLatin1String("activities-page"));
        QStringList buttons;
        for (QPushButton* b : sub->widget()->findChildren<QPushButton*>())
            buttons << b->text();
        QCOMPARE(buttons.value(0), QStringLiteral("New Project"));
        sub->close();
    }

    // Component Testing and Runtime Analysis follow New Project in the menu and on the page, in
    // that order, and are offered only while the project does not run.
    void wizardActivitiesNeedAnIdleProject()
    {
        const QStringList entries{QStringLiteral("&Component Testing..."), QStringLiteral("&Runtime Analysis...")};
        // Whether every entry is enabled in the menu, and every button on the page.
        auto offered = [&, this](bool* inMenu, bool* onPage) {
            QMenu* menu = topMenu(_studio.get(), QStringLiteral("Activities"));
            QVERIFY(menu);
            emit menu->aboutToShow();
            const QList<QAction*> actions = menu->actions();
            QVERIFY(actions.size() > 3);
            QCOMPARE(actions.at(3)->text(), QStringLiteral("&System Testing..."));
            _studio->openUrl(QStringLiteral("page://activities:"), 3, 1);
            QMdiSubWindow* sub = _studio->mdiArea()->activeSubWindow();
            QVERIFY(sub && sub->widget()->objectName() == QLatin1String("activities-page"));
            const QList<QPushButton*> buttons = sub->widget()->findChildren<QPushButton*>();
            QVERIFY(buttons.size() > 2);
            bool menuOn[2], pageOn[2];
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(actions.at(i + 1)->text(), entries.at(i));
                QString button = entries.at(i);
                button.remove(QLatin1Char('&')).chop(3);
                QCOMPARE(buttons.at(i + 1)->text(), button);
                menuOn[i] = actions.at(i + 1)->isEnabled();
                pageOn[i] = buttons.at(i + 1)->isEnabled();
            }
            QCOMPARE(menuOn[0], menuOn[1]);
            QCOMPARE(pageOn[0], pageOn[1]);
            *inMenu = menuOn[0];
            *onPage = pageOn[0];
            sub->close();
        };
        bool inMenu = false, onPage = false;
        offered(&inMenu, &onPage);
        QVERIFY(inMenu && onPage);

        QVERIFY(QFile::copy(_calc + "/control-slow.json", _calc + "/standin-control.json"));
        select(node(QStringLiteral("Demo")));
        _studio->explorer()->testManager()->buildAll();
        QTRY_VERIFY_WITH_TIMEOUT(_studio->project()->isRunning(), 20000);
        offered(&inMenu, &onPage);
        QVERIFY(!inMenu && !onPage);
        _studio->stopRuns();
        QFile::remove(_calc + "/standin-control.json");
        QVERIFY(!_studio->project()->isRunning());
        offered(&inMenu, &onPage);
        QVERIFY(inMenu && onPage);
    }

    // System Testing: offered only with an idle project, from the menu and the page; the node
    // named at the start stays in the project and its browser when the wizard is accepted, and
    // goes when the wizard is cancelled.
    void systemTesting_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("cancelled") << false;
    }

    void systemTesting()
    {
        QFETCH(bool, accepted);
        QZStProject* project = _studio->project();
        QVERIFY(project && !project->isRunning());
        QMenu* menu = topMenu(_studio.get(), QStringLiteral("Activities"));
        // Among the host's own activities, after New Project.
        QVERIFY(entries(menu).indexOf(QStringLiteral("&System Testing...")) > 0);
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("&System Testing..."))
                entry = a;
        QVERIFY(entry && entry->isEnabled());
        const QString name = QStringLiteral("Sys") + QLatin1String(QTest::currentDataTag());
        QString wizardClass;
        {
            ModalAnswerChain chain({ModalAnswer::inputText(name), [&](QWidget* w) {
                                        wizardClass = QString::fromLatin1(w->metaObject()->className());
                                        if (accepted)
                                            static_cast<QDialog*>(w)->accept();
                                        else
                                            static_cast<QDialog*>(w)->reject();
                                    }});
            entry->trigger();
            QCOMPARE(chain.answered(), 2);
            QVERIFY(!chain.timedOut());
        }
        QCOMPARE(wizardClass, QStringLiteral("QZStSystemTestWizard"));
        QZStNode* made = node(name);
        QCOMPARE(bool(made), accepted);
        bool shown = false;
        QZStTestManager* list = _studio->explorer()->testManager();
        for (QTreeWidgetItemIterator it(list); *it; ++it)
            if ((*it)->type() == QZStDataListViewItem::RTTI && static_cast<QZStDataListViewItem*>(*it)->data()->name() == name)
                shown = true;
        QCOMPARE(shown, accepted);
        if (made) {
            made->remove();
            delete made;
            project->setModified(false);
        }
    }

    void systemTestingNeedsAnIdleProject()
    {
        QVERIFY(QFile::copy(_calc + "/control-slow.json", _calc + "/standin-control.json"));
        select(node(QStringLiteral("Demo")));
        _studio->explorer()->testManager()->buildAll();
        QTRY_VERIFY_WITH_TIMEOUT(_studio->project()->isRunning(), 20000);
        QMenu* menu = topMenu(_studio.get(), QStringLiteral("Activities"));
        emit menu->aboutToShow();
        QStringList disabled;
        for (QAction* a : menu->actions())
            if (!a->isSeparator() && !a->isEnabled())
                disabled << a->text();
        QVERIFY2(disabled.contains(QStringLiteral("&System Testing...")), qPrintable(disabled.join(' ')));
        QVERIFY(!disabled.contains(QStringLiteral("&New Project...")));
        _studio->openUrl(QStringLiteral("page://activities:"), 3, 1);
        QMdiSubWindow* sub = _studio->mdiArea()->activeSubWindow();
        QVERIFY(sub);
        QPushButton* button = nullptr;
        for (QPushButton* b : sub->widget()->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("System Testing"))
                button = b;
        QVERIFY(button && !button->isEnabled());
        sub->close();
        _studio->project()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(!_studio->project()->isRunning(), 20000);
        QFile::remove(_calc + "/standin-control.json");
        emit menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("&System Testing..."))
                QVERIFY(a->isEnabled());
        _studio->project()->setModified(false);
    }

    // New Project: the wizard's project takes the place of the open one after the save question,
    // and is saved; Cancel at the question keeps the open project; a cancelled wizard opens
    // nothing and asks nothing.
    void newProject_data()
    {
        QTest::addColumn<int>("wizard");   // 1 the wizard is filled and finished, 0 cancelled
        QTest::addColumn<int>("question"); // the save question's answer, 0 when none is expected
        QTest::addColumn<bool>("replaced");
        QTest::newRow("discard") << 1 << int(QMessageBox::Discard) << true;
        QTest::newRow("save") << 1 << int(QMessageBox::Save) << true;
        QTest::newRow("cancel at the question") << 1 << int(QMessageBox::Cancel) << false;
        QTest::newRow("wizard cancelled") << 0 << 0 << false;
    }

    void newProject()
    {
        QFETCH(int, wizard);
        QFETCH(int, question);
        QFETCH(bool, replaced);
        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QString calcFile = _calc + QStringLiteral("/calc.gvp");
        QFile calcBefore(calcFile);
        QVERIFY(calcBefore.open(QIODevice::ReadOnly));
        const QByteArray calcBytes = calcBefore.readAll();
        calcBefore.close();
        QZStProject* old = _studio->project();
        old->setModified(true);
        QVERIFY(old->isModified());

        QList<ModalAnswer::Action> answers{wizard ? makeProject(QStringLiteral("fresh"), place.path())
                                                  : ModalAnswer::reject()};
        if (question)
            answers << ModalAnswer::clickButton(question);
        const QString made = place.filePath(QStringLiteral("fresh/fresh.gvp"));
        {
            ModalAnswerChain chain(answers);
            QAction* entry = nullptr;
            for (QAction* a : topMenu(_studio.get(), QStringLiteral("Activities"))->actions())
                if (a->text() == QLatin1String("&New Project..."))
                    entry = a;
            QVERIFY(entry && entry->isEnabled());
            entry->trigger();
            QCOMPARE(chain.answered(), int(answers.size()));
            QVERIFY(!chain.timedOut());
            if (question)
                QVERIFY2(chain.seen().value(1).contains(QLatin1String("Save the changes?")),
                         qPrintable(chain.seen().join('\n')));
        }
        // A finished wizard's project is in its file, whether it replaced the open one or not.
        QCOMPARE(QFile::exists(made), bool(wizard));
        if (replaced) {
            QZStProject* now = _studio->project();
            QVERIFY(now && now != old);
            QCOMPARE(QFileInfo(now->path()).absoluteFilePath(), QFileInfo(made).absoluteFilePath());
            QVERIFY(!now->isModified());
            QCOMPARE(_studio->explorer()->project(), now);
            QStringList tabs;
            for (int i = 0; i < _studio->messageTabs()->count(); ++i)
                tabs << _studio->messageTabs()->tabText(i);
            QCOMPARE(tabs, QStringList({"Output", "Messages", "Properties"}));
            QCOMPARE(QDir::currentPath(), QFileInfo(place.filePath(QStringLiteral("fresh"))).canonicalFilePath());
            QVERIFY(!now->currentConfigurationName().isEmpty());
            // The wizard asked for the Activities page: it shows beside the new project.
            QVERIFY2(windowTitles(_studio->mdiArea()).contains(QStringLiteral("Activities")),
                     qPrintable(windowTitles(_studio->mdiArea()).join(' ')));
            QFile f(made);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray text = f.readAll();
            QVERIFY2(text.contains("<current_configuration>" + now->currentConfigurationName().toUtf8()),
                     text.left(2000).constData());
            // Saved or discarded, calc's file is what the answer made it; reopen it for the tests after.
            QFile after(calcFile);
            QVERIFY(after.open(QIODevice::ReadOnly));
            if (question == QMessageBox::Discard)
                QCOMPARE(after.readAll(), calcBytes);
            _studio->mdiArea()->closeAllSubWindows();
            _studio->closeProjectFromMenu();
            QVERIFY(!_studio->project());
            QVERIFY(_studio->openProject(calcFile));
        } else {
            QCOMPARE(_studio->project(), old);
            QVERIFY(old->isModified());
            QCOMPARE(QDir::currentPath(), QFileInfo(_calc).canonicalFilePath());
            QVERIFY(!windowTitles(_studio->mdiArea()).contains(QStringLiteral("Activities")));
            old->setModified(false);
        }
    }

    // A plug-in whose call throws is reported in a box, on the Messages tab and in Help →
    // Plug-ins, and its entries go until the program ends; a viewer that makes no window gets
    // the library's message and leaves the workspace as it was.
    void failingCalls()
    {
        QMenu* menu = topMenu(_studio.get(), QStringLiteral("Activities"));
        QStringList texts = entries(menu);
        QVERIFY2(texts.contains("throw") && texts.contains("crash"), qPrintable(texts.join(' ')));
        QAction* entry = nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == QLatin1String("throw"))
                entry = a;
        QVERIFY(entry);
        const QString line = QStringLiteral("plug-in libthrowing.so: start failed: the sample activity throws");
        {
            ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
            entry->trigger();
            QVERIFY(ok.answered());
            QCOMPARE(ok.dialogText(), line);
        }
        QVERIFY(_studio->consoleText(1).contains(line));
        QVERIFY(!QFile::exists(_plugins->markerPath()));
        bool listed = false;
        for (const GvPluginHost::Entry& e : _plugins->entries())
            listed = listed || (e.file == QLatin1String("libthrowing.so") && e.state == QLatin1String("failed") && e.detail == line);
        QVERIFY(listed);
        texts = entries(menu);
        QVERIFY2(!texts.contains("throw") && texts.contains("crash"), qPrintable(texts.join(' ')));

        const int windows = int(_studio->mdiArea()->subWindowList().size());
        QZStNode* test = node(QStringLiteral("CalcTest"));
        QVERIFY(test);
        // A report of the last run, for the viewer to accept.
        test->addOutFileName(QStringLiteral("ZRD"), QStringLiteral("CalcTest.zrd"));
        {
            ModalAnswer ok(ModalAnswer::clickButton(QMessageBox::Ok));
            test->openReportByName(QStringLiteral("NullWindow"), true);
            QVERIFY(ok.answered());
            QVERIFY2(ok.dialogText().contains(QLatin1String("Unable to create this viewer.")), qPrintable(ok.dialogText()));
        }
        test->removeOutFileName(QStringLiteral("ZRD"), QStringLiteral("CalcTest.zrd"));
        QCOMPARE(int(_studio->mdiArea()->subWindowList().size()), windows);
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

    // Every help address the library and the host open by name has its section in the
    // installation's help page.
    void everyHelpAddressHasItsSection()
    {
        static const QRegularExpression address(QStringLiteral("help://#([A-Za-z][A-Za-z0-9_.-]*)"));
        QStringList topics;
        for (const char* room : {"/src", "/host"}) {
            QDirIterator it(QStringLiteral(GRAVIK_SOURCE_DIR) + QLatin1String(room), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                QFile f(it.next());
                QVERIFY(f.open(QIODevice::ReadOnly));
                for (auto m = address.globalMatch(QString::fromUtf8(f.readAll())); m.hasNext();)
                    topics << m.next().captured(1);
            }
        }
        topics.removeDuplicates();
        QVERIFY(topics.contains(QStringLiteral("wizard-project")));
        GvHelpBrowser help(QStringLiteral(GRAVIK_INSTALLATION_DIR "/help"));
        QStringList missing;
        for (const QString& topic : std::as_const(topics))
            if (!help.showTopic(topic))
                missing << topic;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(' ')));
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

    // Project → Test Trend Monitor on the open project: a sub-window of the workspace (title,
    // Window menu) that lists the project's runs.
    void trendMonitorOfTheOpenProject()
    {
        const QString folder = _calc + QStringLiteral("/trend-runs");
        QVERIFY(QDir().mkpath(folder));
        {
            QFile zrd(folder + QStringLiteral("/Sample.zrd"));
            QVERIFY(zrd.open(QIODevice::WriteOnly));
            zrd.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<ZROD:NODE xmlns:ZROD=\"urn:gravik:zrd:1\" state=\"failed\" kind=\"unittest\" name=\"Sample\">\n"
                      "  <ZROD:TEST name=\"add\" state=\"ok\"/>\n</ZROD:NODE>\n");
        }
        _studio->project()->testTrendMonitor();
        auto* trend = _studio->mdiArea()->findChild<GvTrendWindow*>();
        QVERIFY(trend);
        auto* sub = qobject_cast<QMdiSubWindow*>(trend->parentWidget());
        QVERIFY(sub);
        QVERIFY(_studio->mdiArea()->subWindowList().contains(sub));
        QVERIFY(!sub->windowTitle().isEmpty());
        QCOMPARE(_studio->mdiArea()->activeSubWindow(), sub);
        QVERIFY2(trend->errors().filter(QStringLiteral("no project is open")).isEmpty(), qPrintable(trend->errors().join('\n')));
        QVERIFY2(trend->reports().contains(folder + QStringLiteral("/Sample.zrd")), qPrintable(trend->reports().join('\n')));
        QVERIFY2(!trend->rowTexts().filter(QRegularExpression(QStringLiteral("^Sample \\| "))).isEmpty(),
                 qPrintable(trend->rowTexts().join('\n')));
        // Asked again, the same window comes forward.
        _studio->project()->testTrendMonitor();
        QCOMPARE(_studio->mdiArea()->findChildren<GvTrendWindow*>().size(), 1);
        sub->close();
        QDir(folder).removeRecursively();
        QDir(_calc + QStringLiteral("/.gravik")).removeRecursively();
    }

    // A plug-in report takes the status bar's text: one text at a time, never two on top of
    // each other.
    void pluginReportInTheStatusBar()
    {
        const auto shown = [this]() {
            QStringList texts;
            if (!_studio->statusBar()->currentMessage().isEmpty())
                texts << _studio->statusBar()->currentMessage();
            for (QLabel* label : _studio->statusBar()->findChildren<QLabel*>())
                if (label->isVisible() && !label->text().isEmpty())
                    texts << label->text();
            return texts;
        };
        QCOMPARE(shown().size(), 1);
        const QString line = QStringLiteral("plug-in libgarbage.so: not loaded: not an ELF file");
        emit _plugins->reported(line);
        QCOMPARE(shown(), QStringList{line});
        QVERIFY(_studio->consoleText(1).contains(line));
    }

    // Broken, foreign and crashing modules are skipped with their lines; a marker left by a run
    // disables its plug-in; an exception in a call is caught and its plug-in's features go.
    void pluginReports()
    {
        QTemporaryDir modules;
        for (const char* name : {"libbadroot.so", "libmissingdep.so", "libloadcrash.so", "libinitcrash.so", "libnullid.so",
                                 "liboldversion.so", "libinitthrow.so"})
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
        // Refused from its metadata: its root, which aborts, is never made.
        QVERIFY2(reports.contains("plug-in liboldversion.so: built against Gravik 0.9, this is 1.0"), qPrintable(reports));
        QVERIFY2(QRegularExpression("plug-in libloadcrash.so: crashed while loading \\(signal \\d+\\); skipped until it changes")
                     .match(reports).hasMatch(),
                 qPrintable(reports));
        // The probe runs a test-node module's initialize(), as the registry would, and tells that
        // step from the load.
        QVERIFY2(QRegularExpression("plug-in libinitcrash.so: crashed in initialize\\(\\) of node kind initcrash "
                                    "\\(signal \\d+\\); skipped until it changes")
                     .match(reports).hasMatch(),
                 qPrintable(reports));
        // An exception from initialize() is caught in the probe and named, as the registry does.
        QVERIFY2(reports.contains("plug-in libinitthrow.so: skipped: initialize() of node kind initthrow threw the sample "
                                  "node kind throws"),
                 qPrintable(reports));
        QVERIFY2(reports.contains("plug-in libgvreporter.so: ended gvstudio during create last time; disabled"),
                 qPrintable(reports));
        QVERIFY(!QFile::exists(host.markerPath()));
        const QStringList vetted = QDir(host.loadDir()).entryList(QDir::Files | QDir::System);
        for (const char* name : {"libbadroot.so", "libmissingdep.so", "libloadcrash.so", "libinitcrash.so", "libgvreporter.so",
                                 "liboldversion.so", "libinitthrow.so"})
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
        QVERIFY(again.reports().join('\n').contains("libloadcrash.so: crashed while loading"));
        QVERIFY(again.reports().join('\n').contains("libinitcrash.so: crashed in initialize() of node kind initcrash"));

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

    // The window's geometry is saved at the end and restored at the next start; a broken file
    // keeps the default size.
    void geometryRestoredAtStart()
    {
        GvStudio::Options options;
        options.installation = QStringLiteral(GRAVIK_INSTALLATION_DIR);
        options.stateDir = _dir.filePath(QStringLiteral("geometry-state"));
        {
            GvStudio first(options, nullptr);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.resize(700, 500);
            QTRY_COMPARE(first.size(), QSize(700, 500));
            first.shutdown();
        }
        QVERIFY(QFile::exists(options.stateDir + QStringLiteral("/geometry")));
        {
            GvStudio second(options, nullptr);
            QCOMPARE(second.size(), QSize(700, 500));
        }
        {
            QFile broken(options.stateDir + QStringLiteral("/geometry"));
            QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
            broken.write("not a geometry\n");
        }
        GvStudio third(options, nullptr);
        QCOMPARE(third.size(), QSize(1200, 800));
    }
};

QTEST_MAIN(TestGvStudio)
#include "host_gvstudio.moc"
