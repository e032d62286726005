/*
 * Checks how ProjectPaths turns a project file path into folder paths, and what it reports when
 * the file or its folder is not as expected. Qt Test runs each slot once per row of the table
 * filled by the _data() slot of the same name. The derive, content folder and bare name tests only
 * compare returned values, while checkMessages() first creates real files and folders below a
 * temporary folder.
 */
#include "project/projectpaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TstProjectPaths : public QObject
{
    Q_OBJECT

private slots:
    void derive_data();
    void derive();
    void checkedContentDir_data();
    void checkedContentDir();
    void checkMessages_data();
    void checkMessages();
    void bareNames_data();
    void bareNames();

private:
    // Shared by all rows of checkMessages(), and nothing is removed between rows, so each row
    // needs a file name of its own; a leftover "gone.orvx" would spoil the row that expects it to
    // be missing.
    QTemporaryDir m_dir;
};

void TstProjectPaths::derive_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("content");
    QTest::newRow("plain") << "/p/take.orvx" << "take" << "/p/take_files/";
    // The content folder follows the shortened name too: "take.one.orvx" gives "take" and
    // "take_files", not "take.one_files".
    QTest::newRow("name up to the first dot") << "/p/take.one.orvx" << "take" << "/p/take_files/";
    QTest::newRow("no dot") << "/p/take" << "take" << "/p/take_files/";
    // derive() expects "/p/" as project folder in every row, so "/p/./q/../" has to be collapsed
    // first.
    QTest::newRow("dotted folder") << "/p/./q/../take.orvx" << "take" << "/p/take_files/";
}

void TstProjectPaths::derive()
{
    QFETCH(QString, file);
    QFETCH(QString, name);
    QFETCH(QString, content);
    const ProjectPaths p = ProjectPaths::derive(file, QStringLiteral("default"));
    QCOMPARE(p.projName, name);
    QCOMPARE(p.projDirPath, QStringLiteral("/p/"));
    QCOMPARE(p.contentDirPath, content);
    // The content path already ends in a slash, so sub folders are appended without one.
    QCOMPARE(p.capFullDirPath, content + "cap/");
    QCOMPARE(p.capTiffDirPath, content + "cap/tiff/");
    QCOMPARE(p.capTumbDirPath, content + "cap/tmb/");
    QCOMPARE(p.refFullDirPath, content + "ref/");
    QCOMPARE(p.refTumbDirPath, content + "ref/tmb/");
    QCOMPARE(p.videoDirPath, content + "video/");
    QCOMPARE(p.tmpDirPath, content + "tmp/");
}

void TstProjectPaths::checkedContentDir_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("content");
    // The check looks up to the last dot, unlike the project name.
    QTest::newRow("two dots") << "/p/take.one.orvx" << "/p/take.one_files/";
    QTest::newRow("no dot") << "/p/take" << "/p/take_files/";
}

void TstProjectPaths::checkedContentDir()
{
    QFETCH(QString, file);
    QFETCH(QString, content);
    QCOMPARE(ProjectPaths::checkedContentDir(file), content);
}

void TstProjectPaths::checkMessages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<bool>("makeFile");
    QTest::addColumn<int>("folder"); // 0 none, 1 folder, 2 a file in its place
    QTest::addColumn<QStringList>("messages");
    // Only the message about a missing folder quotes the full path with its closing slash; the
    // others quote bare names.
    const QString d = m_dir.path() + "/";
    QTest::newRow("all fine") << "ok.orvx" << true << 1 << QStringList();
    QTest::newRow("legacy suffix") << "old.orv" << true << 1 << QStringList();
    // The folder exists here, so all three messages come from the file alone. Their order counts,
    // as the whole list is compared.
    QTest::newRow("missing file")
            << "gone.orvx" << false << 1
            << QStringList{"Project file 'gone.orvx' does not exists", "Project 'gone.orvx' is not a file",
                           "Project file 'gone.orvx' is not readable"};
    QTest::newRow("folder missing") << "nofolder.orvx" << true << 0
                                    << QStringList{"Project folder '" + d + "nofolder_files/' does not exist"};
    QTest::newRow("folder is a file") << "filefolder.orvx" << true << 2
                                      << QStringList{"Cannot find project folder 'filefolder_files'"};
    // The suffix comparison is case sensitive.
    QTest::newRow("suffix in capitals") << "caps.ORVX" << true << 1
                                        << QStringList{"Project file 'caps.ORVX' has unrecognized suffix 'ORVX'"};
    QTest::newRow("text behind suffix") << "more.orvx2" << true << 1
                                        << QStringList{"Project file 'more.orvx2' has unrecognized suffix 'orvx2'"};
    QTest::newRow("no suffix") << "bare" << true << 1
                               << QStringList{"Project file 'bare' has unrecognized suffix ''"};
}

void TstProjectPaths::checkMessages()
{
    QFETCH(QString, file);
    QFETCH(bool, makeFile);
    QFETCH(int, folder);
    QFETCH(QStringList, messages);
    const QString path = m_dir.filePath(file);
    if (makeFile) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString content = ProjectPaths::checkedContentDir(path);
    if (folder == 1)
        QVERIFY(QDir().mkpath(content));
    if (folder == 2) {
        // The content path ends in a slash, which cannot name a file; cleanPath() strips it so
        // that a file can take the folder's place.
        QFile f(QDir::cleanPath(content));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    QStringList errors;
    const QString result = ProjectPaths::checkProjectFile(path, &errors);
    QCOMPARE(errors, messages);
    // A single message is enough to make the result empty, so callers can test the returned path
    // alone.
    QCOMPARE(result, messages.isEmpty() ? content : QString());
}

void TstProjectPaths::bareNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("bare");
    QTest::newRow("picture") << "frame_norm_000001_151018120000.jpg" << true;
    // Two dots are refused as the whole name, not as a part of it.
    QTest::newRow("dots inside") << "a..b.jpg" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("up") << "../x.jpg" << false;
    QTest::newRow("sub folder") << "tmb/x.jpg" << false;
    // The row has no platform condition, so a backslash must be refused even where file names may
    // contain it.
    QTest::newRow("backslash") << "..\\x.jpg" << false;
    QTest::newRow("absolute") << "/etc/passwd" << false;
}

void TstProjectPaths::bareNames()
{
    QFETCH(QString, name);
    QFETCH(bool, bare);
    QCOMPARE(ProjectPaths::isBareFileName(name), bare);
}

QTEST_GUILESS_MAIN(TstProjectPaths)
#include "tst_projectpaths.moc"
