// The filter manager dialog, driven as a user would: new, edit, remove, tick, import, export.

#include "modalanswer.h"
#include "qzfeexprgroupwidget.h"
#include "qzfiltereditor.h"
#include "qzfiltersmgr.h"
#include "qzfiltersmgreditor.h"
#include "qzstdata.h"
#include "teststudio.h"
#include "testfilters.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Check boxes and radio buttons are hit near the left edge, on the indicator, since the middle of
// a wide one may not react. Other buttons are hit in the centre, which is what a null point means
// to QTest.
void click(QAbstractButton* b)
{
    const bool indicator = qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, indicator ? QPoint(6, b->height() / 2) : QPoint());
}

// Answers modal dialogs one after the other, recording "title|text" of each.
class AnswerChain
{
public:
    // The first answer is armed at once, so a chain has to be built before the click that opens
    // the first dialog. That click returns only when the dialogs have been dealt with, and the
    // tests check the results right after it.
    explicit AnswerChain(const QList<ModalAnswer::Action>& actions) : _actions(actions) { next(); }

    QStringList seen;
    // Counts the dialogs that really appeared. An answer whose dialog never came adds nothing, so
    // comparing with the expected number shows a missing dialog.
    int answered() const { return int(seen.size()); }

private:
    // Arms one answer at a time: the callback of each arms its successor, and the chain ends when
    // the list is empty.
    void next()
    {
        if (_actions.isEmpty())
            return;
        // Taken out of the list and then captured by value, because the callback runs long after
        // this function has returned.
        const ModalAnswer::Action action = _actions.takeFirst();
        // The callback holds a pointer to the chain, so the chain must stay in scope until its
        // dialogs are closed.
        _answers.emplace_back(new ModalAnswer([this, action](QWidget* w) {
            QString text;
            if (auto* box = qobject_cast<QMessageBox*>(w))
                text = box->text();
            // Only message boxes supply a text. A file dialog titled "Import Filter" is therefore
            // recorded as "Import Filter|", with nothing after the bar.
            seen << w->windowTitle() + QLatin1Char('|') + text;
            // The next answer waits for the dialog that follows this one.
            next();
            // Runs last because it may close the dialog, or open another one before it returns. By
            // then this dialog is recorded and the next answer is waiting.
            action(w);
        }));
    }

    QList<ModalAnswer::Action> _actions;
    // Finished answers stay here until the chain goes, because next() is called from inside the
    // callback of one of them. Growing the vector moves only the pointers, so the answer that is
    // running keeps its address.
    std::vector<std::unique_ptr<ModalAnswer>> _answers;
};

ModalAnswer::Action yes() { return ModalAnswer::clickButton(QMessageBox::Yes); }
ModalAnswer::Action no() { return ModalAnswer::clickButton(QMessageBox::No); }
ModalAnswer::Action ok() { return ModalAnswer::clickButton(QMessageBox::Ok); }

// Fills the filter editor as the user does and presses OK or Cancel.
ModalAnswer::Action inEditor(std::function<void(QZFilterEditor*)> edit, bool accept = true)
{
    // If the dialog is not a filter editor, nothing is pressed. A failed QVERIFY in the edit
    // callback returns from that callback only, so the button is still pressed and the test goes
    // on with the failure recorded.
    return [edit, accept](QWidget* w) {
        auto* e = qobject_cast<QZFilterEditor*>(w);
        if (!e)
            return;
        edit(e);
        click(accept ? e->okButton : e->cancelButton);
    };
}

void typeName(QZFilterEditor* e, const QString& name)
{
    // Selecting first makes the typed name replace the old one, whatever the cursor or selection
    // was.
    e->nameEdit->selectAll();
    QTest::keyClicks(e->nameEdit, name);
}

// A file that cannot be opened reads as empty, so a comparison with expected contents fails
// instead of passing unnoticed.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // Replaces earlier contents. If the file cannot be opened nothing is written and nothing is
    // reported here.
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
}

// Stands for a manager that cannot supply a dialog, to reach the path where edit() returns false.
class NoDialogMgr : public QZFiltersMgr
{
public:
    QZFiltersMgrEditor* createEditor(QWidget*, const char*) override { return nullptr; }
};

} // namespace

// Each test starts with a host, a manager of three filters and a dialog showing them. The manager
// owns both the filters and the dialog, so resetting it destroys them together; a test that swaps
// the manager has to call makeDialog() again.
class TestQZFiltersMgrEditor : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void construction();
    void helpAsksHost();
    void selectionEnablesButtons_data();
    void selectionEnablesButtons();
    void newFilter();
    void newCancelledGivesNumberBack();
    void editFilter();
    void removeFilters();
    void tickRows();
    void managerRemoveDropsRows();
    void editorSurvivesRemovedFilter();
    void missingEditorOrFilter();
    void importFilters();
    void importErrors_data();
    void importErrors();
    void exportFilters();
    void exportReplaceQuestion();
    void exportFailureKeepsModified();
    void exportBaseFilters();
    void managerEdit();

private:
    void makeDialog(QZFiltersMgr* manager);
    // Gives null for an index outside the list, as topLevelItem() does.
    QTreeWidgetItem* row(int i) const { return dlg->list->topLevelItem(i); }
    QStringList rowTexts() const;
    // Clicks the rows as the user does: the first plainly, the others with Ctrl.
    void selectRows(const QList<int>& rows);
    // Reads the id from the manager's list and not from the dialog, relying on a new filter being
    // appended at the end.
    QString lastNewId() const;

    // One directory serves the whole run, not one per test. Tests therefore use file names of
    // their own, or an export would meet a leftover file and ask the replace question.
    QTemporaryDir dir;
    std::unique_ptr<TestStudio> host;
    std::unique_ptr<QZFiltersMgr> mgr;
    // Borrowed from the manager, and dangling once the manager is reset, until makeDialog() sets
    // it again.
    QZFiltersMgrEditor* dlg = nullptr;
    // Guarded pointers that turn null when a filter is deleted. Tests add the filters they cause
    // to be created, so that cleanup() can check that those are gone too.
    QList<QPointer<QZFilter>> filters;
};

void TestQZFiltersMgrEditor::init()
{
    host.reset(new TestStudio());
    QPixmap icon(16, 16);
    icon.fill(Qt::red);
    host->windowIconPixmap = icon;
    // The host must be in place before the dialog is made, because the dialog takes its window
    // icon from it.
    QZStData::initialize(host.get(), nullptr);

    auto* m = new TestFiltersMgr();
    mgr.reset(m);
    filters.clear();
    const QStringList labels{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")};
    for (int i = 0; i < labels.size(); ++i) {
        // Only Beta, at index 1, starts disabled, which gives the rows both check states.
        auto* f = new TestFilter(labels.at(i), i != 1);
        // The ids id0 to id2 differ from the labels, so a lookup that confuses the two shows up.
        f->setObjectName(QStringLiteral("id%1").arg(i));
        TestFilter::addExpr(f->nameGroup(), TestFilterExpr::NameIs, labels.at(i).toLower() + QLatin1Char('*'));
        f->nameGroup()->enabled = true;
        m->filters.append(f);
        filters << f;
    }
    makeDialog(m);
}

void TestQZFiltersMgrEditor::makeDialog(QZFiltersMgr* manager)
{
    // Bypasses the manager's edit(), which would block until the dialog is closed.
    dlg = manager->createEditor(nullptr, "filters");
    // Through this pointer the manager reaches the dialog, for example to update a check box, and
    // deletes it in the end.
    manager->editor = dlg;
    QVERIFY(dlg->isModal());
    // Shown without modality, so that only the dialogs it opens are modal.
    dlg->setWindowModality(Qt::NonModal);
    dlg->show();
    QVERIFY(QTest::qWaitForWindowExposed(dlg));
}

void TestQZFiltersMgrEditor::cleanup()
{
    // A test that failed halfway may have left a dialog open; it has to go before the objects it
    // works on are destroyed.
    ModalAnswer::closeAllModal();
    mgr.reset();
    // After the manager is gone, no tracked filter may be alive. This checks the ownership rule
    // after each test, including filters that were created, imported or added on the way.
    QVERIFY(filters.isEmpty() || std::all_of(filters.begin(), filters.end(), [](const QPointer<QZFilter>& f) {
                return f.isNull();
            }));
    // The global host pointer is cleared before the host is deleted, so it never points to a dead
    // object.
    QZStData::initialize(nullptr, nullptr);
    host.reset();
}

QStringList TestQZFiltersMgrEditor::rowTexts() const
{
    QStringList texts;
    for (int i = 0; i < dlg->list->topLevelItemCount(); ++i)
        texts << row(i)->text(0);
    return texts;
}

void TestQZFiltersMgrEditor::selectRows(const QList<int>& rows)
{
    for (int i = 0; i < rows.size(); ++i) {
        // The rectangle is in viewport coordinates, so the click goes to the viewport and not to
        // the list. The point lies a quarter of the width right of the centre: for a row from 0 to
        // 199 that is 99 + 50 = 149, well away from the check box at the left, which a click would
        // toggle.
        const QRect r = dlg->list->visualItemRect(row(rows.at(i)));
        // Ctrl toggles a row, so the first click has to be plain: it clears the old selection, and
        // the later clicks can then only add. An empty list makes no click at all.
        QTest::mouseClick(dlg->list->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier,
                          QPoint(r.center().x() + r.width() / 4, r.center().y()));
    }
}

QString TestQZFiltersMgrEditor::lastNewId() const
{
    return mgr->filters.isEmpty() ? QString() : mgr->filters.last()->objectName();
}

void TestQZFiltersMgrEditor::construction()
{
    QCOMPARE(dlg->objectName(), QStringLiteral("filters"));
    QCOMPARE(dlg->windowTitle(), QStringLiteral("Filters"));
    QVERIFY(!dlg->windowIcon().isNull());
    QCOMPARE(rowTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma")}));
    QCOMPARE(row(0)->checkState(0), Qt::Checked);
    QCOMPARE(row(1)->checkState(0), Qt::Unchecked);
    QVERIFY(dlg->list->selectedItems().isEmpty());
    QVERIFY(dlg->list->isHeaderHidden());
    QCOMPARE(dlg->list->selectionMode(), QAbstractItemView::ExtendedSelection);
    QCOMPARE(dlg->importButton->objectName(), QStringLiteral("dfltr-imp"));
    QCOMPARE(dlg->exportButton->objectName(), QStringLiteral("dfltr-exp"));
    QVERIFY(!dlg->modified && !dlg->filterEditor);
    QCOMPARE(dlg->filterAt(2), filters.at(2).data());
    // An index past the end gives null.
    QCOMPARE(dlg->filterAt(3), nullptr);
    // The lookup goes by object name: "id1" finds Beta, while its label finds nothing.
    QCOMPARE(dlg->fromName(QStringLiteral("id1")), filters.at(1).data());
    QCOMPARE(dlg->fromName(QStringLiteral("Beta")), nullptr);

    // Without a host the dialog has no icon.
    QZStData::initialize(nullptr, nullptr);
    // Declared before the dialog that uses it, so the dialog is destroyed first.
    QZFiltersMgr plain;
    QZFiltersMgrEditor bare(&plain);
    QVERIFY(bare.windowIcon().isNull());
    QCOMPARE(bare.list->topLevelItemCount(), 0);
}

void TestQZFiltersMgrEditor::helpAsksHost()
{
    // Drops the calls recorded while the fixture was set up, so that the comparison sees only what
    // the help button causes.
    host->clearCalls();
    click(dlg->helpButton);
    QCOMPARE(host->callNames(), QStringList{QStringLiteral("openUrl")});
    QCOMPARE(host->lastArguments(QStringLiteral("openUrl")),
             (QStringList{QStringLiteral("help://#util_filtercenter_dialog"), QStringLiteral("3"), QStringLiteral("1")}));
    QZStData::initialize(nullptr, nullptr);
    click(dlg->helpButton);
    // Still the one call from before: without a host the button does nothing, and it must not
    // crash.
    QCOMPARE(host->calls().size(), 1);
}

void TestQZFiltersMgrEditor::selectionEnablesButtons_data()
{
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<bool>("edit");
    QTest::addColumn<bool>("others");

    // Edit needs exactly one selected row, while Remove and Export need at least one.
    QTest::newRow("none") << QList<int>{} << false << false;
    QTest::newRow("one") << QList<int>{1} << true << true;
    QTest::newRow("two") << QList<int>{0, 2} << false << true;
}

void TestQZFiltersMgrEditor::selectionEnablesButtons()
{
    QFETCH(QList<int>, rows);
    QFETCH(bool, edit);
    QFETCH(bool, others);

    selectRows(rows);
    // Makes sure the clicks gave the intended selection before the buttons are judged by it.
    QCOMPARE(dlg->list->selectedItems().size(), rows.size());
    QCOMPARE(dlg->editButton->isEnabled(), edit);
    QCOMPARE(dlg->removeButton->isEnabled(), others);
    QCOMPARE(dlg->exportButton->isEnabled(), others);
}

void TestQZFiltersMgrEditor::newFilter()
{
    // An old row is selected first, so that the check at the end proves that New clears the
    // earlier selection.
    selectRows({0});
    AnswerChain answers({inEditor([](QZFilterEditor* e) {
        // A new filter has no label yet, and the editor does not accept an empty one.
        QVERIFY(!e->okButton->isEnabled());
        typeName(e, QStringLiteral("Headers"));
        // A new filter of the family starts with regular expressions.
        QVERIFY(e->regExpButton->isChecked() && !e->wildcardButton->isChecked());
        QZFEExprGroupWidget* page = e->groupWidgets.at(0);
        QVERIFY(page->enabledBox->isChecked());
        // The name page already offers one empty row, so the pattern can be typed without adding a
        // row.
        QTest::keyClicks(page->rows.first()->textCombo->lineEdit(), QStringLiteral(".*\\.h"));
    })});
    click(dlg->newButton);
    QCOMPARE(answers.answered(), 1);
    // The editor stays alive after it is closed and is used again for the next New or Edit.
    QCOMPARE(dlg->filterEditor->windowTitle(), QStringLiteral("Filter Editor"));
    QCOMPARE(dlg->filterEditor->objectName(), QStringLiteral("flt-editor"));

    QCOMPARE(mgr->filters.size(), 4);
    QZFilter* f = mgr->filters.last();
    filters << f;
    QVERIFY(f->objectName().startsWith(QStringLiteral("filter")));
    QCOMPARE(f->name, QStringLiteral("Headers"));
    // The new filter itself carries the modified flag, while the dialog's own flag stays off, as
    // the next check shows.
    QVERIFY(f->modified && f->enabled && !f->wildcard);
    QVERIFY(!dlg->modified);
    // The typed pattern accepts names ending in ".h": "include/x.h" passes and "src/x.c" does not.
    QString h = QStringLiteral("include/x.h");
    QString c = QStringLiteral("src/x.c");
    QVERIFY(f->match(&h, nullptr));
    QVERIFY(!f->match(&c, nullptr));
    // The new row is the only selected one and the current one.
    QCOMPARE(rowTexts().last(), QStringLiteral("Headers"));
    QCOMPARE(dlg->list->selectedItems(), QList<QTreeWidgetItem*>{row(3)});
    QCOMPARE(dlg->list->currentItem(), row(3));
    QCOMPARE(row(3)->checkState(0), Qt::Checked);
}

void TestQZFiltersMgrEditor::newCancelledGivesNumberBack()
{
    // The name is captured by value, since the returned action runs only when the editor opens.
    const auto named = [](const QString& n) { return inEditor([n](QZFilterEditor* e) { typeName(e, n); }); };
    {
        AnswerChain answers({named(QStringLiteral("one"))});
        click(dlg->newButton);
    }
    const QString first = lastNewId();
    // Skips the six letters of "filter", so "filter12" gives 12. toInt() returns 0 for anything
    // that is not a number, which the next line rejects.
    const int number = first.mid(6).toInt();
    QVERIFY(number > 0);
    {
        AnswerChain answers({inEditor([](QZFilterEditor* e) { typeName(e, QStringLiteral("dropped")); }, false)});
        click(dlg->newButton);
        QCOMPARE(answers.answered(), 1);
    }
    // The three filters of the fixture and "one"; the cancelled filter was not kept.
    QCOMPARE(mgr->filters.size(), 4);
    {
        AnswerChain answers({named(QStringLiteral("two"))});
        click(dlg->newButton);
    }
    QCOMPARE(mgr->filters.size(), 5);
    // The cancelled New had drawn a number as well and returned it, so "two" follows "one"
    // directly. If it were kept, this id would end in number + 2.
    QCOMPARE(lastNewId(), QStringLiteral("filter%1").arg(number + 1));
    QCOMPARE(rowTexts().mid(3), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
}

void TestQZFiltersMgrEditor::editFilter()
{
    selectRows({1});
    {
        // Cancel must discard the typed name, and it must not mark the dialog as modified either.
        AnswerChain answers({inEditor([](QZFilterEditor* e) {
            QCOMPARE(e->nameEdit->text(), QStringLiteral("Beta"));
            typeName(e, QStringLiteral("Changed"));
        }, false)});
        click(dlg->editButton);
        QCOMPARE(answers.answered(), 1);
    }
    QCOMPARE(filters.at(1)->name, QStringLiteral("Beta"));
    QVERIFY(!dlg->modified);
    // An editor first made by Edit gets no caption.
    QVERIFY(dlg->filterEditor->windowTitle().isEmpty());

    AnswerChain answers({inEditor([](QZFilterEditor* e) {
        typeName(e, QStringLiteral("Beta 2"));
        QZFEExprGroupWidget* page = e->groupWidgets.at(0);
        page->rows.first()->textCombo->lineEdit()->selectAll();
        // The old pattern was selected in the line above, so "*2" replaces it instead of being
        // appended to it.
        QTest::keyClicks(page->rows.first()->textCombo->lineEdit(), QStringLiteral("*2"));
    })});
    click(dlg->editButton);
    QCOMPARE(answers.answered(), 1);
    QCOMPARE(filters.at(1)->name, QStringLiteral("Beta 2"));
    QCOMPARE(row(1)->text(0), QStringLiteral("Beta 2"));
    QCOMPARE(filters.at(1)->groups.at(0)->exprs.first()->text, QStringLiteral("*2"));
    // Accepting an edit sets the dialog's flag, unlike New, which leaves it off.
    QVERIFY(dlg->modified);
}

void TestQZFiltersMgrEditor::removeFilters()
{
    selectRows({0, 2});
    // No answer is prepared because removal asks no question; the filters go at once.
    click(dlg->removeButton);
    // The filters are destroyed, not merely taken off the list.
    QVERIFY(!filters.at(0) && !filters.at(2));
    QCOMPARE(mgr->filters.size(), 1);
    QCOMPARE(mgr->filters.first(), filters.at(1).data());
    QCOMPARE(rowTexts(), QStringList{QStringLiteral("Beta")});
    QVERIFY(dlg->modified);
    // With the selected rows gone nothing is selected, and both buttons have to follow.
    QVERIFY(!dlg->removeButton->isEnabled() && !dlg->editButton->isEnabled());
}

void TestQZFiltersMgrEditor::tickRows()
{
    selectRows({0});
    // Space toggles the box of the current row, which the click above has chosen.
    QTest::keyClick(dlg->list, Qt::Key_Space);
    QCOMPARE(row(0)->checkState(0), Qt::Unchecked);
    QVERIFY(!filters.at(0)->enabled);
    QTest::keyClick(dlg->list, Qt::Key_Space);
    QVERIFY(filters.at(0)->enabled);
    // Enabling or disabling a filter does not count as a change to be saved.
    QVERIFY(!dlg->modified && !mgr->hasModification());

    // The host switches a filter; the box follows.
    filters.at(1)->enabled = true;
    // Writing the field alone changes nothing on screen; the manager has to pass the change on to
    // its dialog.
    mgr->updateEnabled(filters.at(1));
    QCOMPARE(row(1)->checkState(0), Qt::Checked);
    // A filter that is not the manager's is left alone.
    TestFilter stranger(QStringLiteral("Beta"), false);
    // It has Beta's label but is disabled. Were rows matched by label, Beta's box would lose its
    // tick here.
    dlg->updateEnabled(&stranger);
    QCOMPARE(row(1)->checkState(0), Qt::Checked);
}

// Rows never outlive their filters.
void TestQZFiltersMgrEditor::managerRemoveDropsRows()
{
    selectRows({1});
    // Removal through the manager and not through the dialog's button; the row and the button
    // states must follow all the same.
    QVERIFY(mgr->remove(1));
    QVERIFY(!filters.at(1));
    QCOMPARE(rowTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Gamma")}));
    QVERIFY(!dlg->editButton->isEnabled());
    // Ticking the rows that are left reaches live filters only.
    for (int i = 0; i < dlg->list->topLevelItemCount(); ++i)
        row(i)->setCheckState(0, Qt::Unchecked);
    QVERIFY(!filters.at(0)->enabled && !filters.at(2)->enabled);

    // A filter deleted by its host goes the same way.
    delete mgr->filters.takeAt(0);
    // The dialog notices the deletion itself, without a call to the manager. takeAt() took the
    // pointer off the list first, so the manager is not left holding a dead filter.
    QCOMPARE(rowTexts(), QStringList{QStringLiteral("Gamma")});

    // Adding through the manager shows a selected row.
    auto* added = new TestFilter(QStringLiteral("Delta"));
    filters << added;
    // The manager takes ownership, and cleanup() checks that the filter dies with it.
    mgr->addFilter(added);
    QCOMPARE(rowTexts(), (QStringList{QStringLiteral("Gamma"), QStringLiteral("Delta")}));
    QCOMPARE(dlg->list->currentItem(), row(1));
    QVERIFY(row(1)->isSelected());
}

// The editor's tabs keep a vocabulary of their own after the filter they were first built
// for has been removed.
void TestQZFiltersMgrEditor::editorSurvivesRemovedFilter()
{
    selectRows({0});
    {
        // Opening and accepting without a change is enough to build the editor's tabs while Alpha
        // is the filter being shown.
        AnswerChain answers({inEditor([](QZFilterEditor*) {})});
        click(dlg->editButton);
    }
    selectRows({0});
    // Alpha is deleted here, but the editor with the tabs built for it lives on.
    click(dlg->removeButton);
    QVERIFY(!filters.at(0));

    AnswerChain answers({inEditor([](QZFilterEditor* e) {
        typeName(e, QStringLiteral("After"));
        // The second page has to be visible before its widgets can be clicked and typed into.
        e->tabWidget->setCurrentIndex(1);
        QZFEExprGroupWidget* page = e->groupWidgets.at(1);
        click(page->moreButton);
        // End picks the last type of the list. This reads the vocabulary of the tabs, which
        // therefore cannot hang on the deleted filter.
        QTest::keyClick(page->rows.at(1)->typeCombo, Qt::Key_End);
        QTest::keyClicks(page->rows.at(0)->textCombo->lineEdit(), QStringLiteral("tst_"));
    })});
    click(dlg->newButton);
    QCOMPARE(answers.answered(), 1);
    QZFilter* f = mgr->filters.last();
    filters << f;
    QCOMPARE(f->name, QStringLiteral("After"));
    QCOMPARE(f->groups.at(1)->exprs.size(), 2);
    QCOMPARE(f->groups.at(1)->exprs.at(1)->type, uint(TestFilterExpr::IsLong));
    QString item = QStringLiteral("tst_qzfilter");
    QVERIFY(f->match(&item, nullptr));

    // With Alpha gone, row 0 is now Beta; Edit has to fill the same pages from it.
    selectRows({0});
    AnswerChain again({inEditor([](QZFilterEditor* e) { QCOMPARE(e->nameEdit->text(), QStringLiteral("Beta")); })});
    click(dlg->editButton);
    QCOMPARE(again.answered(), 1);
}

void TestQZFiltersMgrEditor::missingEditorOrFilter()
{
    // The cast holds because init() made the manager as a TestFiltersMgr and this test does not
    // replace it.
    auto* m = static_cast<TestFiltersMgr*>(mgr.get());
    m->noFilterEditor = true;
    // The warning is required, not just tolerated: QTest fails the test if an expected message
    // does not arrive. No answer is prepared, as no dialog may open here.
    QTest::ignoreMessage(QtWarningMsg, "QZFiltersMgrEditor::clickedNew(): no editor created");
    click(dlg->newButton);
    selectRows({0});
    QTest::ignoreMessage(QtWarningMsg, "QZFiltersMgrEditor:edit: can't edit filter: createEditor failed");
    click(dlg->editButton);
    QVERIFY(!dlg->filterEditor);
    // The failed New must leave no half-made filter in the list.
    QCOMPARE(mgr->filters.size(), 3);

    m->noFilterEditor = false;
    {
        AnswerChain answers({inEditor([](QZFilterEditor* e) { typeName(e, QStringLiteral("n")); })});
        click(dlg->newButton);
    }
    // Noted as a starting point: the refused creation below must not use up the number that
    // follows.
    const int number = lastNewId().mid(6).toInt();
    m->refuseCreate = true;
    QTest::ignoreMessage(QtWarningMsg, "QZFiltersMgrEditor::clickedNew(): createFilter() return NULL");
    click(dlg->newButton);
    QCOMPARE(mgr->filters.size(), 4);
    m->refuseCreate = false;
    {
        AnswerChain answers({inEditor([](QZFilterEditor* e) { typeName(e, QStringLiteral("m")); })});
        click(dlg->newButton);
    }
    // The refused New gave its number back, so the next filter is still number + 1.
    QCOMPARE(lastNewId(), QStringLiteral("filter%1").arg(number + 1));
}

void TestQZFiltersMgrEditor::importFilters()
{
    const QString path = dir.filePath(QStringLiteral("in.xfl"));
    // A is disabled and B enabled, to show that the state travels through the file into the check
    // boxes.
    TestFilter a(QStringLiteral("Imported A"), false);
    a.setObjectName(QStringLiteral("imp1"));
    TestFilter b(QStringLiteral("Imported B"), true);
    b.setObjectName(QStringLiteral("imp2"));
    QVERIFY(QZFiltersMgr::writeFilterFile(path, QZFiltersMgr::filterDocument({&a, &b})));
    // Set so that the check below can show that a successful import clears the flags of filters
    // that were there before.
    filters.at(0)->modified = true;

    AnswerChain answers({ModalAnswer::fileDialog(path)});
    click(dlg->importButton);
    QCOMPARE(answers.seen, QStringList{QStringLiteral("Import Filter|")});
    QCOMPARE(mgr->filters.size(), 5);
    // Adds the three old filters a second time, which is harmless, since the list is only used to
    // check that they are gone.
    for (QZFilter* f : mgr->filters)
        filters << f;
    QCOMPARE(rowTexts(), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Gamma"),
                                      QStringLiteral("Imported A"), QStringLiteral("Imported B")}));
    QCOMPARE(row(3)->checkState(0), Qt::Unchecked);
    QCOMPARE(row(4)->checkState(0), Qt::Checked);
    QVERIFY(std::none_of(mgr->filters.begin(), mgr->filters.end(), [](QZFilter* f) { return f->modified; }));
    // No single filter counts as changed, but the dialog does, because its list has grown.
    QVERIFY(dlg->modified);
    // The ids written to the file are kept, so an imported filter can be found by them.
    QCOMPARE(mgr->fromName(QStringLiteral("imp2"))->name, QStringLiteral("Imported B"));
}

void TestQZFiltersMgrEditor::importErrors_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("vanish");
    QTest::addColumn<bool>("baseManager");
    QTest::addColumn<QString>("message");

    // A well-formed document without filters. It serves the rows whose failure must come from
    // something other than the contents.
    const QByteArray valid = "<!DOCTYPE Gravik-Filters>\n<filters/>\n";
    // "%1" in the messages is replaced by the path of the file when the test runs.
    QTest::newRow("file gone") << valid << true << false << "Can't open file \"%1\".";
    QTest::newRow("not XML") << QByteArray("<filters>") << false << false << "Can't get file contents (file:\"%1\").";
    // Well-formed XML, but its root is "filter" where "filters" is expected.
    QTest::newRow("foreign document") << QByteArray("<!DOCTYPE Gravik-Filters><filter/>") << false << false
                                      << "Error loading filters element in file \"%1\").";
    QTest::newRow("bad filter") << QByteArray("<filters><testfilter enabled=\"yes\"/></filters>") << false << false
                                << "Error loading filters in file \"%1\").";
    // The same valid document fails here only because the plain manager cannot load filters.
    QTest::newRow("base manager") << valid << false << true << "Error loading filters in file \"%1\").";
}

void TestQZFiltersMgrEditor::importErrors()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, vanish);
    QFETCH(bool, baseManager);
    QFETCH(QString, message);

    if (baseManager) {
        // Destroys the first manager together with its filters and its dialog, so a new dialog has
        // to be made below.
        mgr.reset(new QZFiltersMgr());
        auto* f = new QZFilter(QStringLiteral("Base"), true);
        mgr->filters.append(f);
        // Replaces the list, since the fixture's filters are already deleted.
        filters = {f};
        makeDialog(mgr.get());
    }
    const QStringList rowsBefore = rowTexts();
    const qsizetype countBefore = mgr->filters.size();
    // Set so that an import that fails after clearing the flags would be caught.
    mgr->filters.first()->modified = true;

    const QString path = dir.filePath(QStringLiteral("bad.xfl"));
    writeFile(path, content);
    ModalAnswer::Action pick = ModalAnswer::fileDialog(path);
    if (vanish) {
        // The file goes between the choice and the reading.
        pick = [pick, path](QWidget* w) {
            pick(w);
            QFile::remove(path);
        };
    }
    // The second answer closes the error box that follows the file dialog.
    AnswerChain answers({pick, ok()});
    click(dlg->importButton);
    QCOMPARE(answers.seen, (QStringList{QStringLiteral("Import Filter|"),
                                        QStringLiteral("Import Filters|") + message.arg(path)}));
    // A failed import has to leave rows, filters and both kinds of modified flag as they were.
    QCOMPARE(rowTexts(), rowsBefore);
    QCOMPARE(mgr->filters.size(), countBefore);
    QVERIFY(mgr->filters.first()->modified);
    QVERIFY(!dlg->modified);
}

void TestQZFiltersMgrEditor::exportFilters()
{
    const QString path = dir.filePath(QStringLiteral("out.xfl"));
    for (QZFilter* f : mgr->filters)
        f->modified = true;
    dlg->modified = true;

    selectRows({0, 2});
    {
        // The question comes before the file dialog. There is no third dialog because the file
        // does not exist yet.
        AnswerChain answers({yes(), ModalAnswer::fileDialog(path)});
        click(dlg->exportButton);
        QCOMPARE(answers.seen, (QStringList{QStringLiteral("Export Filter|Export 2 selected filters?"),
                                            QStringLiteral("Export Filter|")}));
    }
    // Only rows 0 and 2 are written, in list order. The bytes are compared with a document built
    // directly from the same two filters.
    QCOMPARE(readAll(path), QZFiltersMgr::filterDocument({filters.at(0), filters.at(2)}).toString().toLocal8Bit());
    // Only the filters that were written lose their flag; Beta was not selected and keeps it.
    QVERIFY(!filters.at(0)->modified && filters.at(1)->modified && !filters.at(2)->modified);
    QVERIFY(dlg->modified);  // not every filter was exported
    QCOMPARE(host->window()->statusBar()->currentMessage(), QStringLiteral("2 filter(s) saved."));

    // A file read back gives the same filters.
    TestFiltersMgr back;
    QCOMPARE(back.importFile(path), QZFiltersMgr::Loaded);
    QCOMPARE(back.filters.size(), 2);
    // Gamma is at index 1 here although it was at 2 before, as Beta was not exported.
    QCOMPARE(back.filters.at(1)->name, QStringLiteral("Gamma"));

    // Answering No to the question stops before the file dialog.
    selectRows({0, 1, 2});
    {
        AnswerChain answers({no()});
        click(dlg->exportButton);
        QCOMPARE(answers.answered(), 1);
    }
    // Beta is still unsaved, so a refused export must not clear its flag or the dialog's.
    QVERIFY(filters.at(1)->modified && dlg->modified);

    const QString all = dir.filePath(QStringLiteral("all.xfl"));
    {
        AnswerChain answers({yes(), ModalAnswer::fileDialog(all)});
        click(dlg->exportButton);
        QCOMPARE(answers.seen.first(), QStringLiteral("Export Filter|Export 3 selected filters?"));
    }
    QVERIFY(!filters.at(1)->modified);
    // Now each filter has been exported, so the dialog's flag is cleared as well.
    QVERIFY(!dlg->modified && !mgr->hasModification());
    // The plain manager cannot load these filters, although a TestFiltersMgr reads the same file
    // in the next line.
    QCOMPARE(QZFiltersMgr().importFile(all), QZFiltersMgr::CannotLoadFilters);
    QCOMPARE(back.importFile(all), QZFiltersMgr::Loaded);
    // Importing adds to what is there: the 2 from the first file and 3 from this one make 5, even
    // though Alpha and Gamma then occur twice.
    QCOMPARE(back.filters.size(), 5);
}

void TestQZFiltersMgrEditor::exportReplaceQuestion()
{
    const QString path = dir.filePath(QStringLiteral("exists.xfl"));
    // Known contents, to tell an untouched file from a replaced one.
    writeFile(path, "old");
    filters.at(1)->modified = true;
    selectRows({1});
    const QString question = QStringLiteral("Export Filter|%1\nalready exists.\nReplace existing file?\n").arg(path);
    {
        AnswerChain answers({yes(), ModalAnswer::fileDialog(path), no()});
        click(dlg->exportButton);
        // value() gives an empty string if there were fewer than three dialogs, so the comparison
        // fails cleanly instead of reading past the end.
        QCOMPARE(answers.seen.value(2), question);
    }
    QCOMPARE(readAll(path), QByteArray("old"));
    // Refusing to replace the file means nothing was saved, so the filter stays modified.
    QVERIFY(filters.at(1)->modified);
    {
        AnswerChain answers({yes(), ModalAnswer::fileDialog(path), yes()});
        click(dlg->exportButton);
        QCOMPARE(answers.answered(), 3);
    }
    QVERIFY(readAll(path).startsWith("<!DOCTYPE Gravik-Filters>"));
    QVERIFY(!filters.at(1)->modified);
}

// A failed export leaves every flag as it was, so the changes are not taken for saved.
void TestQZFiltersMgrEditor::exportFailureKeepsModified()
{
    const QString blocker = dir.filePath(QStringLiteral("plain"));
    writeFile(blocker, "x");
    // The path treats a plain file as a directory, so opening it for writing fails regardless of
    // the user's permissions.
    const QString path = blocker + QStringLiteral("/out.xfl");
    for (QZFilter* f : mgr->filters)
        f->modified = true;
    dlg->modified = true;
    selectRows({0, 1, 2});
    // The third answer closes the error message; the replace question does not come, as no such
    // file exists.
    AnswerChain answers({yes(), ModalAnswer::fileDialog(path), ok()});
    click(dlg->exportButton);
    QCOMPARE(answers.seen.value(2), QStringLiteral("Export Filters|Cannot write file \"%1\".").arg(path));
    QVERIFY(std::all_of(mgr->filters.begin(), mgr->filters.end(), [](QZFilter* f) { return f->modified; }));
    QVERIFY(dlg->modified);
    // The "saved" message may appear only after a file has really been written.
    QVERIFY(host->window()->statusBar()->currentMessage().isEmpty());
}

void TestQZFiltersMgrEditor::exportBaseFilters()
{
    // The fixture's dialog goes with the old manager, so makeDialog() below supplies one for the
    // new manager.
    mgr.reset(new QZFiltersMgr());
    auto* f = new QZFilter(QStringLiteral("Base"), true);
    mgr->filters.append(f);
    filters = {f};
    makeDialog(mgr.get());
    const QString path = dir.filePath(QStringLiteral("base.xfl"));
    selectRows({0});
    AnswerChain answers({yes(), ModalAnswer::fileDialog(path)});
    click(dlg->exportButton);
    QCOMPARE(answers.answered(), 2);
    // A plain filter adds no element of its own, so even with one filter exported the root element
    // stays empty.
    QCOMPARE(readAll(path), QByteArray("<!DOCTYPE Gravik-Filters>\n<filters/>\n"));
}

void TestQZFiltersMgrEditor::managerEdit()
{
    // The manager owns the dialog made here; the fixture's dialog goes first.
    delete dlg;
    // The manager's pointer is guarded and turns null by itself when the dialog is deleted; edit()
    // can then make a new one.
    QVERIFY(!mgr->editor);
    // Handed to the dialog when it opens and taken back when it closes. The callback below sees it
    // set, clears it in the dialog, and the manager's flag must then be off too.
    mgr->modified = true;
    bool seenModified = false;
    {
        // Has to be set up before edit(), which does not return until the dialog is closed.
        ModalAnswer answer([&seenModified](QWidget* w) {
            auto* d = qobject_cast<QZFiltersMgrEditor*>(w);
            if (!d)
                return;
            seenModified = d->modified;
            d->modified = false;
            click(d->okButton);
        });
        QVERIFY(mgr->edit(nullptr, "run"));
        QVERIFY(answer.answered() && !answer.timedOut());
        QCOMPARE(answer.dialogTitle(), QStringLiteral("Filters"));
    }
    QVERIFY(seenModified);
    QVERIFY(!mgr->modified);
    QPointer<QZFiltersMgrEditor> first = mgr->editor;
    QCOMPARE(first->list->topLevelItemCount(), 3);
    {
        ModalAnswer answer(ModalAnswer::reject());
        // Returns true although the dialog is rejected: the result tells whether there was a
        // dialog to run, not how the user left it.
        QVERIFY(mgr->edit(nullptr, "again"));
    }
    // The second call shows the same dialog again instead of making another.
    QCOMPARE(mgr->editor.data(), first.data());
    mgr.reset();
    // The dialog has no parent, so it is the manager that must delete it.
    QVERIFY(!first);

    NoDialogMgr none;
    // Without a dialog edit() reports failure instead of using a null pointer.
    QVERIFY(!none.edit(nullptr, "none"));
}

// Each test source has a main() of its own and so becomes a separate program. The moc include
// below is needed because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestQZFiltersMgrEditor)
#include "tst_qzfiltersmgreditor.moc"
