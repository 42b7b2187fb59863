// The viewer find dialog: history in the user's settings, search signals, expression form.

#include "qzstdata.h"
#include "qzviewerfinddialog.h"
#include "teststudio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Each test starts from empty settings and no host, because init() runs before every one of them;
// a test that needs a stored history or a host sets it up itself.
class TestQZViewerFindDialog : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void layoutAndDefaults();
    void historyThroughClose();
    void historyPrefixAndRejection();
    void expression_data();
    void expression();
    void setRegExp();
    void hostIcon();

private:
    // Holds the settings files for the whole run. QTemporaryDir deletes the directory with the
    // test object, so nothing is left in the user's real settings.
    QTemporaryDir _home;
};

namespace {
using TextSearch = void (QZViewerFindDialog::*)(const QString&, bool, bool, bool);
using ExprSearch = void (QZViewerFindDialog::*)(const QRegularExpression&);
// Both signals are named search, so a bare &QZViewerFindDialog::search would be ambiguous. The
// typed constants each pick one overload for QSignalSpy.
const TextSearch textSearch = &QZViewerFindDialog::search;
const ExprSearch exprSearch = &QZViewerFindDialog::search;

// Replaces the edit text through key events, as a user would. Without the clear, a second call
// would type onto the end of the previous text.
void type(QZViewerFindDialog& d, const QString& text)
{
    d.comboFind->lineEdit()->clear();
    QTest::keyClicks(d.comboFind->lineEdit(), text);
}

QStringList entries(const QZViewerFindDialog& d)
{
    QStringList list;
    for (int i = 0; i < d.comboFind->count(); ++i)
        list << d.comboFind->itemText(i);
    return list;
}
} // namespace

// The names and paths have to be set before the first default-constructed QSettings, which takes
// its location from them. If the directory check fails, QtTest runs none of the tests, so no
// history is written elsewhere.
void TestQZViewerFindDialog::initTestCase()
{
    QVERIFY(_home.isValid());
    QCoreApplication::setOrganizationName(QStringLiteral("GravikTest"));
    QCoreApplication::setApplicationName(QStringLiteral("finddialog"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _home.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _home.path());
}

// Clearing the store keeps a history saved by one test out of the next, and the null host undoes
// whatever an earlier test installed.
void TestQZViewerFindDialog::init()
{
    QSettings().clear();
    QZStData::initialize(nullptr, nullptr);
}

void TestQZViewerFindDialog::layoutAndDefaults()
{
    QZViewerFindDialog d(nullptr, "fd", false);
    QCOMPARE(d.windowTitle(), QStringLiteral("Find"));
    QCOMPARE(d.objectName(), QStringLiteral("fd"));
    QCOMPARE(d.comboFind->objectName(), QStringLiteral("qvfd-cb-find-txt"));
    QVERIFY(d.comboFind->isEditable());
    QCOMPARE(d.comboFind->insertPolicy(), QComboBox::InsertAtTop);
    QCOMPARE(d.comboFind->count(), 0);
    // isVisible() is true only once the window is shown. Before show() the two checks for hidden
    // boxes would pass whatever the layout.
    d.show();
    QVERIFY(d.checkCase->isVisible() && d.checkRegExp->isVisible());
    QVERIFY(!d.checkWord->isVisible() && !d.checkBackward->isVisible());
    for (QCheckBox* box : {d.checkCase, d.checkRegExp, d.checkWord, d.checkBackward})
        QVERIFY(!box->isChecked());
    QCOMPARE(d.checkCase->text(), QStringLiteral("&Case Sensitive"));
    QCOMPARE(d.checkBackward->text(), QStringLiteral("&Search backward"));
}

void TestQZViewerFindDialog::historyThroughClose()
{
    QVERIFY(QZViewerFindDialog::getFindList().isEmpty());
    {
        // The block destroys this dialog before the history is read again, so the entries found
        // afterwards must come from the stored list and not from a live combo box.
        QZViewerFindDialog d;
        d.show();
        d.checkWord->setChecked(true);   // hidden boxes still travel in the signal
        QSignalSpy texts(&d, textSearch);
        QSignalSpy exprs(&d, exprSearch);
        type(d, QStringLiteral("abc"));
        QTest::mouseClick(d.buttonNext, Qt::LeftButton);
        // One click on Next emits both overloads: the raw text with its flags, and the expression
        // built from it.
        QCOMPARE(exprs.size(), 1);
        QCOMPARE(texts.size(), 1);
        // Only checkWord was set, and the second of the three flags is the one that arrives true.
        QCOMPARE(texts.first(), (QVariantList{QStringLiteral("abc"), false, true, false}));
        // The combo box gains the entry on the search itself, while the stored list is checked
        // only after Close has accepted the dialog.
        QCOMPARE(entries(d), QStringList{"abc"});
        QTest::mouseClick(d.buttonClose, Qt::LeftButton);
        QCOMPARE(d.result(), int(QDialog::Accepted));
    }
    QCOMPARE(QZViewerFindDialog::getFindList(), QStringList{"abc"});
    QZViewerFindDialog next;
    QCOMPARE(entries(next), QStringList{"abc"});
}

void TestQZViewerFindDialog::historyPrefixAndRejection()
{
    // Stored before the dialog is constructed, because the constructor fills the combo box from
    // this list.
    QZViewerFindDialog::setFindList({QStringLiteral("abc"), QStringLiteral("older")});
    QZViewerFindDialog d;
    d.show();
    QSignalSpy texts(&d, textSearch);
    // Against "abc" and "older": "ab" is a prefix of "abc", "ABC" equals it when case is ignored,
    // the first "xyz" is new and the second is a duplicate. One entry is added in four searches.
    for (const char* t : {"ab", "ABC", "xyz", "xyz"}) {
        type(d, QLatin1String(t));
        QTest::mouseClick(d.buttonNext, Qt::LeftButton);
    }
    // A text kept out of the history is still searched for, and the signal carries it as typed:
    // "ABC", not the stored "abc".
    QCOMPARE(texts.size(), 4);
    QCOMPARE(texts.at(1).first().toString(), QStringLiteral("ABC"));
    // Prefixes of an entry (any case) are not added, nor duplicates; new text goes on top.
    QCOMPARE(entries(d), (QStringList{"xyz", "abc", "older"}));
    // Rejecting leaves the stored list alone even though the combo box already shows "xyz".
    // Accepting the same dialog afterwards writes all three entries.
    d.reject();
    QCOMPARE(QZViewerFindDialog::getFindList(), (QStringList{"abc", "older"}));
    // The call goes by name through the meta-object, so it needs accept to stay a slot or
    // otherwise invokable. If the lookup failed, the comparison below would see the old list.
    QMetaObject::invokeMethod(&d, "accept");
    QCOMPARE(QZViewerFindDialog::getFindList(), (QStringList{"xyz", "abc", "older"}));
}

void TestQZViewerFindDialog::expression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("regExpBox");
    QTest::addColumn<bool>("caseBox");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("matches");

    QTest::newRow("wildcard star") << "a*c" << false << false << "abc" << true;
    // Qt's default wildcard conversion stops a star at a slash. This row fails if that conversion
    // is used unchanged.
    QTest::newRow("wildcard star crosses /") << "a*c" << false << false << "a/b/c" << true;
    QTest::newRow("wildcard dot is literal") << "a.c" << false << false << "abc" << false;
    // A wildcard has to cover the whole subject, so "b" misses "abc". A regular expression may
    // match inside it, as "a.c" does in "xabcx".
    QTest::newRow("wildcard whole text") << "b" << false << false << "abc" << false;
    QTest::newRow("wildcard case-insensitive") << "A?C" << false << false << "abc" << true;
    QTest::newRow("wildcard case-sensitive") << "A?C" << false << true << "abc" << false;
    QTest::newRow("regular expression") << "a.c" << true << true << "xabcx" << true;
    QTest::newRow("regular expression case") << "A.C" << true << true << "abc" << false;
}

void TestQZViewerFindDialog::expression()
{
    QFETCH(QString, text);
    QFETCH(bool, regExpBox);
    QFETCH(bool, caseBox);
    QFETCH(QString, subject);
    QFETCH(bool, matches);
    QZViewerFindDialog d;
    d.comboFind->setCurrentText(text);
    d.checkRegExp->setChecked(regExpBox);
    d.checkCase->setChecked(caseBox);
    QCOMPARE(d.isWildcard(), !regExpBox);
    const QRegularExpression re = d.regExp();
    // An invalid expression reports no match, so without this check the rows that expect false
    // could pass for the wrong reason.
    QVERIFY(re.isValid());
    QCOMPARE(re.match(subject).hasMatch(), matches);
}

void TestQZViewerFindDialog::setRegExp()
{
    QZViewerFindDialog d;
    // This overload switches to regular expression mode and derives the case box from the pattern
    // options: no CaseInsensitiveOption means the box is checked, and the option clears it.
    d.setRegExp(QRegularExpression(QStringLiteral("x+y")));
    QCOMPARE(d.comboFind->currentText(), QStringLiteral("x+y"));
    QVERIFY(d.checkCase->isChecked());
    QVERIFY(d.checkRegExp->isChecked());
    QCOMPARE(d.regExp().pattern(), QStringLiteral("x+y"));

    d.setRegExp(QRegularExpression(QStringLiteral("q"), QRegularExpression::CaseInsensitiveOption));
    QVERIFY(!d.checkCase->isChecked());

    // The overload taking a string with two flags can select wildcard mode; here both are true,
    // which leaves Case checked and RegExp unchecked again after the calls above.
    d.setRegExp(QStringLiteral("*.c"), true, true);
    QCOMPARE(d.findText(), QStringLiteral("*.c"));
    QVERIFY(d.checkCase->isChecked());
    QVERIFY(!d.checkRegExp->isChecked());
    QVERIFY(d.regExp().match(QStringLiteral("src/a.c")).hasMatch());
}

void TestQZViewerFindDialog::hostIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::red);
    TestStudio host;
    host.windowIconPixmap = pm;
    {
        QZViewerFindDialog d;
        // The host exists but is not installed yet, so the dialog must neither call it nor have an
        // icon.
        QCOMPARE(host.callCount(QStringLiteral("windowIcon")), 0);
        QVERIFY(d.windowIcon().isNull());
    }
    QZStData::initialize(&host, nullptr);
    QCOMPARE(QZStData::studioIFace(), &host);
    host.clearCalls(); // start-up asks the host for its own things
    QZViewerFindDialog d;
    // Building the dialog asks the host for exactly one thing. The calls made by initialize() were
    // cleared first, or they would appear in this list.
    QCOMPARE(host.callNames(), QStringList{"windowIcon"});
    QVERIFY(!d.windowIcon().isNull());
    // The red centre pixel shows that the icon was made from the host's pixmap and is not some
    // other non-null icon.
    QCOMPARE(d.windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The host lives on this function's stack, so the global pointer to it has to be dropped
    // before the function returns.
    QZStData::initialize(nullptr, nullptr);
    QVERIFY(!QZStData::studioIFace());
}

QTEST_MAIN(TestQZViewerFindDialog)
#include "tst_qzviewerfinddialog.moc"
