/*
 * Runs the copy and clean-up functions of FileOperations on real folder trees, and
 * ProjectXml::keepLists() on frames held in memory. init() gives each run a fresh folder, with
 * m_root ending in a slash so that paths are joined by plain concatenation. The file tests build a
 * tree with write(), run one operation and compare the result through tree() and read(). Where
 * reports matter, the callbacks of a FileProgress collect them into lists.
 */
#include "project/fileoperations.h"
#include "shell/globalconstants.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Creates missing parent folders first. A failed QVERIFY returns from this helper only: the test
// is marked as failed, but its caller carries on.
void write(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The marker text differs from the fixture contents, so an absent file is not mistaken for an
// empty one.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file below `dir`, relative and sorted.
QString tree(const QString &dir)
{
    QStringList files;
    // Hidden files are listed too, so one copied by mistake shows up. Empty folders do not appear;
    // tests that care about them ask QFileInfo.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(dir).relativeFilePath(it.next());
    files.sort();
    return files.join(',');
}

} // namespace

class TstFileOperations : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copyDirCopiesTheTree();
    void copyDirRefusals_data();
    void copyDirRefusals();
    void copyOntoItselfKeepsEverything();
    void failedCopyKeepsTargetAndIsReported();
    void keepLists();
    void cleanupTable_data();
    void cleanupTable();
    void frameFilesStayInsideTheirFolders();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_root;
};

// Called before each test function and each table row. Replacing the pointer deletes the previous
// folder with its contents.
void TstFileOperations::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_root = m_dir->path() + "/";
}

void TstFileOperations::copyDirCopiesTheTree()
{
    write(m_root + "old/cap/a.jpg", "A");
    write(m_root + "old/cap/tmb/a.jpg", "T");
    write(m_root + "old/cap/tiff/a.tiff", "F");
    write(m_root + "old/cap/.hidden", "H");
    // An older file already at the target must be overwritten, not kept.
    write(m_root + "new/cap/a.jpg", "stale");
    QList<int> totals;
    QList<int> currents;
    FileProgress progress;
    progress.total = [&](int v) { totals << v; };
    progress.current = [&](int v) { currents << v; };
    QVERIFY(FileOperations::copyDir(m_root + "old/cap/", m_root + "new/cap/", progress));
    QCOMPARE(tree(m_root + "new"), QStringLiteral("cap/a.jpg,cap/tiff/a.tiff,cap/tmb/a.jpg"));
    QCOMPARE(read(m_root + "new/cap/a.jpg"), QByteArray("A"));
    QCOMPARE(read(m_root + "new/cap/tmb/a.jpg"), QByteArray("T"));
    // The total comes first and leaves out the hidden file: a.jpg, tmb/a.jpg and tiff/a.tiff make
    // 3 of the 4 source files.
    QCOMPARE(totals.first(), 3);
}

void TstFileOperations::copyDirRefusals_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");
    QTest::newRow("missing source") << "nothing/" << "copy/";
    QTest::newRow("empty source") << "empty/" << "copy/";
    // Here the target lies below the source, so a copy would meet its own output while walking the
    // tree.
    QTest::newRow("into its own inside") << "full/" << "full/sub/copy/";
}

void TstFileOperations::copyDirRefusals()
{
    QFETCH(QString, source);
    QFETCH(QString, target);
    QDir().mkpath(m_root + "empty");
    write(m_root + "full/a.jpg");
    QVERIFY(!FileOperations::copyDir(m_root + source, m_root + target));
    // A refusal must come before the target folder is made, so not even an empty folder may be
    // left behind.
    QVERIFY(!QFileInfo::exists(m_root + "copy"));
    QVERIFY(!QFileInfo::exists(m_root + "full/sub"));
}

void TstFileOperations::copyOntoItselfKeepsEverything()
{
    write(m_root + "p/cap/a.jpg", "A");
    write(m_root + "p/cap/tmb/a.jpg", "T");
    // Source and target are one folder in two spellings, "cap/" and "./cap". Comparing the raw
    // texts would miss that, and replacing the target would then destroy the source. The call
    // still counts as a success.
    QVERIFY(FileOperations::copyDir(m_root + "p/cap/", m_root + "p/./cap"));
    QVERIFY(FileOperations::copyFile(m_root + "p/cap/a.jpg", m_root + "p/cap/../cap/a.jpg"));
    QCOMPARE(tree(m_root + "p"), QStringLiteral("cap/a.jpg,cap/tmb/a.jpg"));
    QCOMPARE(read(m_root + "p/cap/a.jpg"), QByteArray("A"));
}

void TstFileOperations::failedCopyKeepsTargetAndIsReported()
{
    write(m_root + "t/a.jpg", "old");
    QVERIFY(!FileOperations::copyFile(m_root + "missing.jpg", m_root + "t/a.jpg"));
    // The old target may not be removed before the copy has worked. The tree check after it shows
    // that no partial file stays behind either.
    QCOMPARE(read(m_root + "t/a.jpg"), QByteArray("old"));
    QCOMPARE(tree(m_root + "t"), QStringLiteral("a.jpg"));

    // A folder where the copy must go cannot be replaced by the file.
    write(m_root + "src/b.jpg", "B");
    write(m_root + "src/c.jpg", "C");
    QDir().mkpath(m_root + "dst/b.jpg");
    QStringList failed;
    FileProgress progress;
    progress.failed = [&](const QString &path) { failed << path; };
    FileOperations::copyDir(m_root + "src", m_root + "dst", progress);
    // The path reported is the target, not the source, and the failure must not stop c.jpg from
    // being copied.
    QCOMPARE(failed, QStringList{m_root + "dst/b.jpg"});
    QCOMPARE(read(m_root + "dst/c.jpg"), QByteArray("C"));
}

void TstFileOperations::keepLists()
{
    // The second frame lacks some attributes, and a missing one adds nothing to its list: refFull
    // ends up with one entry for two frames.
    const QList<AttributeMap> frames{
            {{"capFull", "frame_norm_000001_151018120000.jpg"}, {"capTumb", "t1.jpg"}, {"refFull", "r1.png"}},
            {{"capFull", "noext"}, {"refTumb", "rt.jpg"}},
    };
    const CleanupKeepLists both = ProjectXml::keepLists(frames, true, true);
    QVERIFY(both.hasFrames);
    QCOMPARE(both.capFull, (QStringList{"frame_norm_000001_151018120000.jpg", "noext"}));
    // The TIFF names are derived from capFull by swapping the suffix, ".jpg" to ".tiff". A name
    // without a suffix, like "noext", is taken over unchanged.
    QCOMPARE(both.capTiff, (QStringList{"frame_norm_000001_151018120000.tiff", "noext"}));
    QCOMPARE(both.capTumb, QStringList{"t1.jpg"});
    QCOMPARE(both.refFull, QStringList{"r1.png"});
    QCOMPARE(both.refTumb, QStringList{"rt.jpg"});
    const CleanupKeepLists capOnly = ProjectXml::keepLists(frames, true, false);
    QVERIFY(capOnly.refFull.isEmpty());
    // Without frames hasFrames is false even with both flags set, which tells "no frames" apart
    // from frames whose lists are empty.
    QVERIFY(!ProjectXml::keepLists({}, true, true).hasFrames);
}

void TstFileOperations::cleanupTable_data()
{
    QTest::addColumn<QString>("patterns");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("keep");
    // What tree() must show after the clean-up, sorted and joined with commas.
    QTest::addColumn<QString>("left");
    // Only files that match the patterns and are not in the keep list go: b.jpg, c.png and d.webp.
    // The .tiff and .txt files match no pattern here and stay.
    QTest::newRow("full pictures") << imagePatterns << QStringList{"a.jpg", "b.jpg", "c.png", "d.webp", "e.tiff", "notes.txt"}
                                   << QStringList{"a.jpg"} << "a.jpg,e.tiff,notes.txt";
    // The thumbnail patterns do not include .webp, so t4.webp survives without being in the keep
    // list.
    QTest::newRow("thumbnails") << imagePatternsThumbs << QStringList{"t1.jpg", "t2.jpg", "t3.bmp", "t4.webp"}
                                << QStringList{"t1.jpg"} << "t1.jpg,t4.webp";
    QTest::newRow("tiff twins") << imagePatternsTiff << QStringList{"a.tiff", "b.tiff", "c.TIFF"}
                                << QStringList{"a.tiff"} << "a.tiff";
    // "A.JPG" matches the patterns regardless of case, but the keep entry "a.jpg" does not protect
    // it, so nothing is left.
    QTest::newRow("keep is case-sensitive") << imagePatterns << QStringList{"A.JPG"} << QStringList{"a.jpg"} << "";
    QTest::newRow("sub-folders stay") << imagePatterns << QStringList{"tmb/x.jpg", "y.jpg"} << QStringList{}
                                      << "tmb/x.jpg";
}

void TstFileOperations::cleanupTable()
{
    QFETCH(QString, patterns);
    QFETCH(QStringList, files);
    QFETCH(QStringList, keep);
    QFETCH(QString, left);
    const QString dir = m_root + "cap/";
    for (const QString &f : files)
        write(dir + f);
    QStringList actions;
    FileProgress progress;
    progress.action = [&](const QString &a) { actions << a; };
    FileOperations::cleanupDir(dir, patterns, keep, progress);
    QCOMPARE(tree(dir), left);
    // The folder name is reported first and an empty text last, with nothing in between for single
    // files.
    QCOMPARE(actions, (QStringList{"Cleanup project dir 'cap'", ""}));
}

void TstFileOperations::frameFilesStayInsideTheirFolders()
{
    write(m_root + "import/cap/a.jpg", "A");
    write(m_root + "import/secret.jpg", "S");
    QDir().mkpath(m_root + "project/cap/tmb");
    const QString importDir = m_root + "import/";
    const QString contentDir = m_root + "project/";
    QVERIFY(FileOperations::copyFrameFiles({{"capFull", "a.jpg"}}, "capFull", importDir, contentDir, "cap", false));
    // From import/cap this name leads to import/secret.jpg, which exists. The refusal therefore
    // comes from the path leaving its folder, not from a missing source.
    QVERIFY(!FileOperations::copyFrameFiles({{"capFull", "../secret.jpg"}}, "capFull", importDir, contentDir, "cap",
                                            false));
    QVERIFY(!FileOperations::copyFrameFiles({{"capTumb", "../../../x.jpg"}}, "capTumb", importDir, contentDir, "cap",
                                            true));
    QCOMPARE(tree(m_root + "project"), QStringLiteral("cap/a.jpg"));
    // The import folder is unchanged: frame files are copied, not moved.
    QCOMPARE(tree(m_root + "import"), QStringLiteral("cap/a.jpg,secret.jpg"));
}

QTEST_GUILESS_MAIN(TstFileOperations)
#include "tst_fileoperations.moc"
