// The wizard shell: page order, appropriateness, the per-page button flags, inserting and
// removing pages, the button row and the keys.

#include "qzwizardshell.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The shell with its moves reachable, as a program would call them.
class Shell : public QZWizardShell
{
public:
    using QZWizardShell::QZWizardShell;
    using QZWizardShell::back;
    using QZWizardShell::next;
};

// The names of the widgets and spacings in the box holding Next, in order: a stretch is
// "stretch", a fixed spacing its width.
QStringList rowOrder(QZWizardShell* w)
{
    QStringList order;
    auto* row = w->findChild<QPushButton*>(QStringLiteral("next"))->parentWidget()->layout();
    std::function<QBoxLayout*(QLayout*)> find = [&](QLayout* l) -> QBoxLayout* {
        for (int i = 0; i < l->count(); ++i)
            if (QLayout* inner = l->itemAt(i)->layout()) {
                auto* box = qobject_cast<QBoxLayout*>(inner);
                if (box && box->indexOf(w->nextButton()) != -1)
                    return box;
                if (QBoxLayout* deeper = find(inner))
                    return deeper;
            }
        return nullptr;
    };
    QBoxLayout* box = find(row);
    if (!box)
        return order;
    for (int i = 0; i < box->count(); ++i) {
        QLayoutItem* item = box->itemAt(i);
        if (QWidget* widget = item->widget())
            order << (widget->isHidden() ? QStringLiteral("(%1)").arg(widget->objectName()) : widget->objectName());
        else if (QSpacerItem* s = item->spacerItem())
            order << (s->sizePolicy().horizontalPolicy() & QSizePolicy::ExpandFlag ? QStringLiteral("stretch")
                                                                                : QString::number(s->sizeHint().width()));
    }
    return order;
}

QString buttons(QZWizardShell* w)
{
    QStringList on;
    const QList<QPair<const char*, QPushButton*>> all = {{"back", w->backButton()},
                                                         {"next", w->nextButton()},
                                                         {"finish", w->finishButton()},
                                                         {"help", w->helpButton()}};
    for (const auto& b : all)
        if (b.second->isEnabled())
            on << QString::fromLatin1(b.first);
    return on.join(QLatin1Char(' '));
}

} // namespace

class TestQZWizardShell : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { _w.reset(); }
    void firstShowAndOrder();
    void flagsAreReappliedAtEachPage();
    void insertAndRemove();
    void buttonRow_data();
    void buttonRow();
    void keysAndButtons();

private:
    QWidget* page(int i) const { return _pages.at(i); }
    std::unique_ptr<Shell> _w;
    QList<QWidget*> _pages;
};

void TestQZWizardShell::init()
{
    _w = std::make_unique<Shell>(nullptr, "shell", false);
    _pages.clear();
    for (const char* name : {"A", "B", "C", "D"}) {
        auto* p = new QLabel(QString::fromLatin1(name), _w.get());
        p->setObjectName(QString::fromLatin1(name));
        _w->addPage(p, QStringLiteral("Title %1").arg(QLatin1String(name)));
        _pages << p;
    }
}

void TestQZWizardShell::firstShowAndOrder()
{
    QSignalSpy selected(_w.get(), &QZWizardShell::selected);
    QVERIFY(!_w->currentPage());
    QCOMPARE(_w->pageCount(), 4);
    _w->show();
    QCOMPARE(_w->currentPage(), page(0));
    QCOMPARE(_w->findChild<QLabel*>(QStringLiteral("title label"))->text(), QStringLiteral("Title A"));

    // Next and Back walk the list, passing over pages that are not appropriate; there is no
    // history, so Back from D goes to B even when D was reached from A.
    _w->setAppropriate(page(1), false);
    _w->setAppropriate(page(2), false);
    QTest::mouseClick(_w->nextButton(), Qt::LeftButton);
    QCOMPARE(_w->currentPage(), page(3));
    _w->setAppropriate(page(1), true);
    QTest::mouseClick(_w->backButton(), Qt::LeftButton);
    QCOMPARE(_w->currentPage(), page(1));
    QTest::mouseClick(_w->backButton(), Qt::LeftButton);
    QCOMPARE(_w->currentPage(), page(0));
    QVERIFY(!_w->backButton()->isEnabled());
    QCOMPARE(selected.count(), 4);
    QCOMPARE(selected.at(1).at(0).toString(), QStringLiteral("Title D"));
    QCOMPARE(selected.at(3).at(0).toString(), QStringLiteral("Title A"));

    // A second show keeps the current page.
    _w->showPage(page(1));
    _w->hide();
    _w->show();
    QCOMPARE(_w->currentPage(), page(1));
    QCOMPARE(_w->indexOf(page(3)), 3);
    QCOMPARE(_w->title(page(2)), QStringLiteral("Title C"));
}

void TestQZWizardShell::flagsAreReappliedAtEachPage()
{
    _w->show();
    QCOMPARE(buttons(_w.get()), QStringLiteral("next help"));
    _w->setNextEnabled(page(1), false);
    _w->setHelpEnabled(page(1), false);
    _w->setFinishEnabled(page(1), true);
    // The flags of a page that is not shown wait for it.
    QCOMPARE(buttons(_w.get()), QStringLiteral("next help"));
    _w->next();
    QCOMPARE(buttons(_w.get()), QStringLiteral("back finish"));

    // The one-argument forms touch the buttons of the moment only.
    _w->setNextEnabled(true);
    QCOMPARE(buttons(_w.get()), QStringLiteral("back next finish"));
    _w->back();
    _w->setBackEnabled(true);
    QCOMPARE(buttons(_w.get()), QStringLiteral("back next help"));
    _w->next();
    QCOMPARE(buttons(_w.get()), QStringLiteral("back finish"));

    // Back also needs an appropriate page before.
    _w->setAppropriate(page(0), false);
    _w->next();
    _w->back();
    QCOMPARE(_w->currentPage(), page(1));
    QCOMPARE(buttons(_w.get()), QStringLiteral("finish"));
    _w->setBackEnabled(page(1), false);
    _w->setAppropriate(page(0), true);
    QCOMPARE(buttons(_w.get()), QStringLiteral("finish"));
}

void TestQZWizardShell::insertAndRemove()
{
    _w->show();
    _w->next();
    QCOMPARE(_w->currentPage(), page(1));
    auto* front = new QLabel(QStringLiteral("front"), _w.get());
    auto* end = new QLabel(QStringLiteral("end"), _w.get());
    _w->insertPage(front, QStringLiteral("Front"), 0);
    _w->insertPage(end, QStringLiteral("End"), 99);
    QCOMPARE(_w->indexOf(front), 0);
    QCOMPARE(_w->indexOf(end), 5);
    QCOMPARE(_w->currentPage(), page(1));
    QCOMPARE(_w->page(2), page(1));
    QVERIFY(!_w->page(6));
    // D is no longer the last page: it shows Next.
    _w->showPage(page(3));
    QVERIFY(!_w->nextButton()->isHidden());
    QVERIFY(_w->finishButton()->isHidden());

    // Removing the current page shows the next appropriate page, else the previous one.
    _w->setAppropriate(end, false);
    _w->removePage(page(3));
    QCOMPARE(_w->currentPage(), page(2));
    QCOMPARE(_w->pageCount(), 5);
    QVERIFY(page(3)->isHidden());
    QCOMPARE(page(3)->parent(), _w.get());
    _w->setAppropriate(end, true);
    _w->showPage(end);
    _w->removePage(end);
    QCOMPARE(_w->currentPage(), page(2));
    // C is the last page now.
    QVERIFY(_w->nextButton()->isHidden());
    QVERIFY(!_w->finishButton()->isHidden());
    // A page not shown goes without changing the current one; unknown pages do nothing.
    _w->removePage(front);
    _w->removePage(front);
    QCOMPARE(_w->currentPage(), page(2));
    QCOMPARE(_w->indexOf(page(0)), 0);
    for (QWidget* p : {page(0), page(1), page(2)})
        _w->removePage(p);
    QVERIFY(!_w->currentPage());
    QCOMPARE(_w->pageCount(), 0);
}

void TestQZWizardShell::buttonRow_data()
{
    QTest::addColumn<int>("finishOn");
    QTest::addColumn<int>("shown");
    QTest::addColumn<bool>("help");
    QTest::addColumn<QStringList>("order");
    const QStringList nextOnly = {"help", "stretch", "back", "6", "next", "12", "(finish)", "12", "cancel"};
    const QStringList finishOnly = {"help", "stretch", "back", "6", "(next)", "12", "finish", "12", "cancel"};
    const QStringList both = {"help", "stretch", "back", "6", "next", "12", "finish", "12", "cancel"};
    QTest::newRow("first page") << -1 << 0 << true << nextOnly;
    QTest::newRow("last page") << -1 << 3 << true << finishOnly;
    QTest::newRow("early finish, on that page") << 1 << 1 << true << both;
    QTest::newRow("early finish, on a page before") << 1 << 0 << true << both;
    QTest::newRow("early finish, last page") << 1 << 3 << true << finishOnly;
    QTest::newRow("finish on the last page only") << 3 << 1 << true << nextOnly;
    QStringList noHelp = nextOnly;
    noHelp[0] = QStringLiteral("(help)");
    QTest::newRow("no page with help") << -1 << 0 << false << noHelp;
}

void TestQZWizardShell::buttonRow()
{
    QFETCH(int, finishOn);
    QFETCH(int, shown);
    QFETCH(bool, help);
    QFETCH(QStringList, order);
    if (finishOn >= 0)
        _w->setFinishEnabled(page(finishOn), true);
    if (!help)
        for (QWidget* p : _pages)
            _w->setHelpEnabled(p, false);
    _w->show();
    _w->showPage(page(shown));
    QCOMPARE(rowOrder(_w.get()), order);
    // Laid out again at each page change, the row holds each button once.
    _w->showPage(page(shown == 0 ? 1 : 0));
    _w->showPage(page(shown));
    QCOMPARE(rowOrder(_w.get()), order);
}

void TestQZWizardShell::keysAndButtons()
{
    QSignalSpy help(_w.get(), &QZWizardShell::helpClicked);
    _w->show();
    QTest::mouseClick(_w->helpButton(), Qt::LeftButton);
    QCOMPARE(help.count(), 1);
    QTest::keyClick(_w.get(), Qt::Key_Return);
    QCOMPARE(_w->currentPage(), page(1));
    _w->showPage(page(3));
    // On the last page Return is Finish, but a disabled Finish does nothing.
    QTest::keyClick(_w.get(), Qt::Key_Return);
    QVERIFY(_w->isVisible());
    _w->setFinishEnabled(page(3), true);
    QTest::keyClick(_w.get(), Qt::Key_Return);
    QVERIFY(!_w->isVisible());
    QCOMPARE(_w->result(), int(QDialog::Accepted));

    _w->show();
    QTest::keyClick(_w.get(), Qt::Key_Escape);
    QVERIFY(!_w->isVisible());
    QCOMPARE(_w->result(), int(QDialog::Rejected));
    _w->show();
    QTest::mouseClick(_w->finishButton(), Qt::LeftButton);
    QCOMPARE(_w->result(), int(QDialog::Accepted));
    _w->show();
    QTest::mouseClick(_w->cancelButton(), Qt::LeftButton);
    QCOMPARE(_w->result(), int(QDialog::Rejected));
    _w->show();
    _w->setResult(QDialog::Accepted);
    QVERIFY(_w->close());
    QCOMPARE(_w->result(), int(QDialog::Rejected));
}

QTEST_MAIN(TestQZWizardShell)
#include "tst_qzwizardshell.moc"
