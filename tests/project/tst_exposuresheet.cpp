/*
 * Generates exposure sheets as HTML files and checks the markup that comes out, along with the
 * template functions beneath it. Most tests make their data with inputs() and frame(), and build()
 * generates the sheet, reads it back from disk and returns its text without the byte-order mark.
 * The checks then count or search exact pieces of markup, so a change to a template's attributes
 * or spacing shows up here. The sheets share the folder m_dir under names that differ from test to
 * test, while the full-disk test works on a disk of its own.
 */
#include "project/exposuresheet.h"
#include "fulldisk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

// QTest runs the private slots in the order declared and pairs each with its _data slot. The
// helpers stand under plain `private`, so it does not take them for tests.
class TstExposureSheet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void pages_data();
    void pages();
    void rowClasses_data();
    void rowClasses();
    void frameNumbersFromStartIndex();
    void userTextsAreEscaped();
    void applyValues_data();
    void applyValues();
    void failures();
    void fullDisk();

private:
    // `static` is 0 at the start of a static run, 1 inside it, 2 at its end and -1 for a normal
    // frame. A `phase` of -1 means none. The rowClasses rows show what each gives.
    static QVariantMap frame(int staticValue, int phase)
    {
        return {{"capFull", QString("frame_norm_000000.jpg")}, {"static", staticValue}, {"phase", phase},
                {"ingroup", false}, {"guid", 12345678}};
    }
    // Fills in `count` normal frames of phase 0. The scene, director, layer, middle name and start
    // index keep their defaults, and a test sets them where it needs them.
    static ExposureSheet::Inputs inputs(int count, const QString &target)
    {
        ExposureSheet::Inputs in;
        in.targetPath = target;
        in.authorName = "Anna";
        in.authorSurname = "Lind";
        in.movieTitle = "Hedgehog";
        in.projectFileName = "hedgehog.orvx";
        // A day and a month of one digit each show the padding and the order of the printed date,
        // 07.03.2026.
        in.date = QDate(2026, 3, 7);
        for (int i = 0; i < count; ++i)
            in.frames << frame(-1, 0);
        return in;
    }
    // Returns empty text if the sheet cannot be made or opened, so the caller's search for markup
    // fails. `raw` receives the bytes as they are on disk, mark included.
    QString build(const ExposureSheet::Inputs &in, QByteArray *raw = nullptr)
    {
        if (!ExposureSheet::generate(in))
            return QString();
        QFile file(in.targetPath);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        const QByteArray bytes = file.readAll();
        if (raw)
            *raw = bytes;
        // Drops the 3 bytes of the UTF-8 byte-order mark without looking at them. pages() checks
        // through `raw` that they are there.
        return QString::fromUtf8(bytes.mid(3));
    }

    QTemporaryDir m_dir;
};

void TstExposureSheet::initTestCase()
{
    // When this fails, QTest runs none of the other tests, which need the folder.
    QVERIFY(m_dir.isValid());
}

void TstExposureSheet::pages_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("headers");
    QTest::addColumn<int>("columns");     // filled column cells
    QTest::addColumn<int>("emptyCells");  // the empty right cell of a last page
    QTest::addColumn<QStringList>("pageLabels");

    QTest::newRow("no frames") << 0 << 1 << 0 << 0 << QStringList();
    // A column holds 26 frames and a page two columns, 52 in all. 26 frames leave the right cell
    // empty, and 53 make two pages, three filled columns and one empty cell.
    QTest::newRow("26 fill the left column") << 26 << 1 << 1 << 1 << QStringList{"Page 1 of 1"};
    QTest::newRow("52 fill one page") << 52 << 1 << 2 << 0 << QStringList{"Page 1 of 1"};
    QTest::newRow("53 start a second page") << 53 << 2 << 3 << 1 << QStringList{"Page 1 of 2", "Page 2 of 2"};
}

void TstExposureSheet::pages()
{
    QFETCH(int, count);
    QFETCH(int, headers);
    QFETCH(int, columns);
    QFETCH(int, emptyCells);
    QFETCH(QStringList, pageLabels);

    QList<int> totals, currents;
    FileProgress progress;
    progress.total = [&](int v) { totals << v; };
    progress.current = [&](int v) { currents << v; };
    const ExposureSheet::Inputs in = inputs(count, QDir(m_dir.path()).filePath(QString("sheet%1.html").arg(count)));
    // This run is for the progress calls. build() below writes the same file once more, without
    // progress.
    QVERIFY(ExposureSheet::generate(in, progress));
    QByteArray raw;
    const QString html = build(in, &raw);
    QVERIFY(raw.startsWith("\xEF\xBB\xBF"));
    // Each template brings its own byte-order mark, and none of them may end up in the middle of
    // the page.
    QVERIFY(!html.contains(QChar(0xFEFF)));
    // The total is announced exactly once.
    QCOMPARE(totals, QList<int>{count});
    // last() needs a list that is not empty, so progress must be reported even for a project
    // without frames, as 0.
    QCOMPARE(currents.last(), count);

    QCOMPARE(html.count("id=\"header\""), headers);
    QCOMPARE(html.count("<td width='50%' valign='top' align='left'>"), columns);
    QCOMPARE(html.count("<td width='50%'></td>"), emptyCells);
    QCOMPARE(html.count("class=\"f-cell-box "), count);
    // Both marks are set per column, not per page: 53 frames give three of each.
    QCOMPARE(html.count("is-first"), columns);
    QCOMPARE(html.count("is-last"), columns);
    // The comparison counts as 0 or 1, so a sheet with frames has one page break per header and
    // the empty sheet has none.
    QCOMPARE(html.count("page-break-after:always;"), headers * (count > 0));
    QCOMPARE(html.count("<title>Hedgehog | Lind (" + QString::number(count) + ") - Exposure sheet</title>"), 1);
    QVERIFY(html.contains("span.static-frame { display: block; height: 15px; background: #305aa2;"));
    QVERIFY(html.contains("07.03.2026&nbsp;|&nbsp;hedgehog.orvx"));

    const QRegularExpression label("<span class=\"pageNumber\">([^<]*)</span>");
    QStringList labels;
    // The matches come in document order, so the comparison below also checks the order of the
    // pages.
    for (auto it = label.globalMatch(html); it.hasNext();)
        labels << it.next().captured(1);
    if (count == 0) {
        // The empty sheet's one header is shown, with an empty page label and no marker left.
        QCOMPARE(labels, QStringList{QString()});
        QVERIFY(!html.contains("<pageNumber>"));
        QVERIFY(!html.contains("notFirst"));
        QCOMPARE(html.count("class=\"page-box \" id=\"header\""), 1);
        QVERIFY(html.contains("<div id=\"message\">Project has no frames</div>"));
    } else {
        QCOMPARE(labels, pageLabels);
        QVERIFY(!html.contains("id=\"message\""));
        // Only the headers after the first are hidden on screen.
        QCOMPARE(html.count("class=\"page-box hiddenbox\" id=\"header\""), headers - 1);
    }
    // Numbers start at 0 here, so the 53rd frame is number 52.
    if (count == 53) {
        // The second page holds frame 52 alone in its left column.
        const QString second = html.mid(html.lastIndexOf("id=\"header\""));
        QCOMPARE(second.count("class=\"f-cell-box "), 1);
        QVERIFY(second.contains("class=\"f-cell-box is-first is-last\""));
        QVERIFY(second.contains("<td class=\"f-cell-number\" align=\"center\">52</td>"));
        QVERIFY(second.contains("<td width='50%'></td></tr></table>"));
    }
}

void TstExposureSheet::rowClasses_data()
{
    QTest::addColumn<QVariantMap>("frame");
    QTest::addColumn<QString>("content");

    const auto f = [](int s, int p) { return frame(s, p); };
    QTest::newRow("static start") << f(0, 3) << "<span class=\"static-frame static-start\">3</span>";
    QTest::newRow("static start, phase 0") << f(0, 0) << "<span class=\"static-frame static-start\"><u></u></span>";
    // Inside a static run the phase is not printed: the 3 must not show up.
    QTest::newRow("inside a static run") << f(1, 3) << "<span class=\"static-frame static-inline\"><i></i></span>";
    QTest::newRow("end of a static run") << f(2, 0) << "<span class=\"static-frame static-inline\"><i></i></span>";
    QTest::newRow("normal, phase 0") << f(-1, 0) << "<span class=\"normal-frame \"><u></u></span>";
    QTest::newRow("normal, phase 4") << f(-1, 4) << "<span class=\"normal-frame \">4</span>";
    // Static frames get a span even without a phase, though with blank class names. A normal frame
    // without a phase, in the next row, gets no span at all.
    QTest::newRow("static, no phase") << f(0, -1) << "<span class=\" \"></span>";
    QTest::newRow("neither") << f(-1, -1) << "";
    // A value of another type than int counts as missing.
    QTest::newRow("phase as a double") << QVariantMap{{"static", -1}, {"phase", 2.0}} << "";
}

void TstExposureSheet::rowClasses()
{
    QFETCH(QVariantMap, frame);
    QFETCH(QString, content);

    ExposureSheet::Inputs in = inputs(0, QDir(m_dir.path()).filePath("row.html"));
    // The fetched variable hides the helper of the same name, hence the qualified call. The second
    // frame gives the sheet an odd row and keeps the first from being last in its column as well.
    in.frames << frame << TstExposureSheet::frame(-1, 1);
    const QString html = build(in);
    // The cell is compared whole, so an empty `content` demands an empty cell. The second frame
    // prints its phase 1 and cannot supply that match.
    QVERIFY(html.contains("<td class=\"f-cell-content\" valign=\"bottom\">" + content + "</td>"));
    QVERIFY(html.contains("class=\"f-cell-box is-first \""));
    QVERIFY(html.contains("<tr class=\"f-cell even-cell\">"));
    QVERIFY(html.contains("<tr class=\"f-cell odd-cell\">"));
}

void TstExposureSheet::frameNumbersFromStartIndex()
{
    ExposureSheet::Inputs in = inputs(3, QDir(m_dir.path()).filePath("numbers.html"));
    const QRegularExpression cell("<td class=\"f-cell-number\" align=\"center\">(\\d+)</td>");
    // Numbers past the int limit are written out, not wrapped.
    const QList<QPair<int, QString>> cases = {{1, "1,2,3"}, {INT_MAX - 1, "2147483646,2147483647,2147483648"}};
    for (const auto &[start, expected] : cases) {
        // From INT_MAX - 1 the third frame is number 2147483648, one more than an int holds, so
        // the sum has to be made in a wider type.
        in.startIndex = start;
        const QString html = build(in);
        QStringList numbers;
        for (auto it = cell.globalMatch(html); it.hasNext();)
            numbers << it.next().captured(1);
        QCOMPARE(numbers.join(','), expected);
    }
}

void TstExposureSheet::userTextsAreEscaped()
{
    const QString hostile = "<script>x</script>&";
    const QString escaped = "&lt;script&gt;x&lt;/script&gt;&amp;";
    ExposureSheet::Inputs in = inputs(1, QDir(m_dir.path()).filePath("hostile.html"));
    in.movieTitle = hostile;
    in.movieScene = hostile;
    in.movieDirector = hostile;
    in.movieLayer = hostile;
    in.authorName = hostile;
    in.authorMiddleName = hostile;
    in.authorSurname = hostile;
    in.projectFileName = hostile;
    // A text that looks like a later key's marker stays literal.
    in.authorName = "<movieTitle><hasmessage>";
    const QString html = build(in);
    QVERIFY(!html.contains("<script>"));
    // The page title holds the movie title and the surname. The header holds the title, scene,
    // director, layer, middle name and surname. The first name is not counted, since it was
    // replaced above.
    QCOMPARE(html.count(escaped), 2 + 6 + 1); // page title twice, header six, file name once
    // Escaping turns the brackets into entities before the text goes in, so a key filled in later
    // no longer finds its marker there.
    QVERIFY(html.contains("&lt;movieTitle&gt;&lt;hasmessage&gt; " + escaped + " " + escaped));
    QVERIFY(html.contains("<title>" + escaped + " | " + escaped + " (1) - Exposure sheet</title>"));

    // What XML cannot hold shows as U+FFFD; an unpaired surrogate no longer keeps the hidden
    // sections in.
    in.movieTitle = QString("a") + QChar(0xD800) + QChar(0x01) + "b" + QChar(0xD83D) + QChar(0xDE00);
    // The lone surrogate 0xD800 and the control character 0x01 become one U+FFFD each, while the
    // valid pair 0xD83D 0xDE00 stays as it is.
    const QString odd = build(in);
    QVERIFY(odd.contains(QString("<title>a\uFFFD\uFFFDb") + QChar(0xD83D) + QChar(0xDE00) + " | "));
    QVERIFY(!odd.contains("<hasmessage>"));
    QVERIFY(!odd.contains("id=\"message\""));
}

void TstExposureSheet::applyValues_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("result");

    QTest::newRow("text and int") << "<a>-<b>-<a>" << QVariantMap{{"a", "x"}, {"b", 7}} << "x-7-x";
    QTest::newRow("true keeps the content") << "1<s>in</s>2" << QVariantMap{{"s", true}} << "1in2";
    // Greedy, across lines, closing marker of either case.
    QTest::newRow("false removes first to last") << "1<s>a</s>\r\n2<s>b</S>3" << QVariantMap{{"s", false}} << "13";
    // "B" sorts before "a": its text is filled in before "a" is replaced.
    QTest::newRow("upper case comes first") << "<B>" << QVariantMap{{"B", "<a>"}, {"a", "late"}} << "late";
    // The reverse of the row above: "a" is handled first and finds nothing, then "b" puts in
    // "<a>", which nothing replaces any more.
    QTest::newRow("a later key's text stays") << "<b>" << QVariantMap{{"a", "late"}, {"b", "<a>"}} << "<a>";
    // The marker of a value must match in case, unlike the closing marker of a section.
    QTest::newRow("placeholder is case-sensitive") << "<A>" << QVariantMap{{"a", "x"}} << "<A>";
}

void TstExposureSheet::applyValues()
{
    QFETCH(QString, text);
    QFETCH(QVariantMap, values);
    QFETCH(QString, result);
    QCOMPARE(ExposureSheet::applyValues(text, values), result);
}

void TstExposureSheet::failures()
{
    // A value of another type is reported and left alone.
    QTest::ignoreMessage(QtDebugMsg, "applyTemplate: Property d is 'double', not a string or bool");
    QCOMPARE(ExposureSheet::applyValues("<d>", {{"d", 1.5}}), QString("<d>"));

    // ignoreMessage() has to come before the call, and it fails the test if the message never
    // appears. It thus checks the report as well as hiding it.
    QTest::ignoreMessage(QtDebugMsg, "File ':/expolist/none.html' doesn't exist");
    QCOMPARE(ExposureSheet::applyTemplate(":/expolist/none.html", {}), QString());

    // The target folder does not exist.
    QVERIFY(!ExposureSheet::generate(inputs(2, QDir(m_dir.path()).filePath("no/such/sheet.html"))));

    // Every template starts with a byte-order mark that is not part of the text.
    for (const QString &name : {"expolistTemplate", "expolistTitle", "expolistTableRow"}) {
        QFile file(":/expolist/" + name + ".html");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        // The stored templates have Windows line ends, so the check for '\r' further down shows
        // that loadTextFile() removes them, as it does the mark.
        QVERIFY(bytes.contains("\r\n"));
        const QString text = ExposureSheet::loadTextFile(file.fileName());
        QVERIFY(!text.startsWith(QChar(0xFEFF)));
        QVERIFY(!text.contains('\r'));
    }
}

// A full disk: the sheet is not made, and the one before stays.
void TstExposureSheet::fullDisk()
{
    FullDisk disk;
    SKIP_WITHOUT(disk);
    const QString sheet = disk.path() + "/expolist.html";
    // Made while there is still room. The later attempt has 3 frames instead of 2, so a sheet that
    // was replaced or partly written would differ from these bytes.
    QVERIFY(ExposureSheet::generate(inputs(2, sheet)));
    QFile before(sheet);
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray earlier = before.readAll();
    before.close();
    QVERIFY(disk.fill());
    QVERIFY(!ExposureSheet::generate(inputs(3, sheet)));
    QFile after(sheet);
    QVERIFY(after.open(QIODevice::ReadOnly));
    QCOMPARE(after.readAll(), earlier);
    // The failed attempt must not leave a second file, such as a partial sheet, next to the old
    // one.
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files), QStringList({"expolist.html"}));
}

QTEST_GUILESS_MAIN(TstExposureSheet)
#include "tst_exposuresheet.moc"
