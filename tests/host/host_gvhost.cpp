// The host program as a user runs it: the shipped preferences, a broken file, a missing file.

#include <QtTest>

namespace {

// What one finished gvhost process left behind; an exitCode of -1 means that no result came, so it
// cannot be mistaken for the 0, 1 or 2 the tests expect.
struct Run
{
    int exitCode;
    QString out;
    QString err;
};

Run gvhost(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(GVHOST_PATH), args);
    // The wait also returns false when the program could not be started, so "did not finish"
    // covers a wrong path as well as a run longer than 30 seconds.
    if (!p.waitForFinished(30000))
        return {-1, QString(), QStringLiteral("did not finish")};
    return {p.exitCode(), QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

class TestGvhost : public QObject
{
    Q_OBJECT
private slots:
    void readsShippedPreferences()
    {
        const Run r = gvhost({QStringLiteral("--installation"), QStringLiteral(GRAVIK_INSTALLATION_DIR)});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(QLatin1String("gravik_project = {\n")), qPrintable(r.out));
        QVERIFY(r.out.contains(QLatin1String("  use_keep_execution = true;\n")));
        QVERIFY(r.err.isEmpty());
    }

    void brokenFile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("bad character") << QByteArray("x = $;\n") << ":1:5:unexpected input character\n";
        QTest::newRow("syntax") << QByteArray("a = 1;\nb = = 2;\n") << ":2:5:syntax error\n";
    }

    void brokenFile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        const Run r = gvhost({path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(path + message), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }

    void missingFileAndUsage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("none"));
        Run r = gvhost({path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(path + QLatin1String(":cannot open file: ")), qPrintable(r.err));
        // A bad option ends with 2, apart from the 1 of a file that cannot be read.
        r = gvhost({QStringLiteral("--bogus")});
        QCOMPARE(r.exitCode, 2);
        QVERIFY(r.err.contains(QLatin1String("usage:")));
    }
};

// QProcess needs an application object but no display, so the guiless main is enough.
QTEST_GUILESS_MAIN(TestGvhost)
#include "host_gvhost.moc"
