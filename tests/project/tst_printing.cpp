/*
 * Prints local pages through MainWindow::printPage and examines the resulting PDF files with
 * command line tools. Each test scripts the dialog answers, starts a print and runs the event loop
 * until printDialogOn is back at Ek::NoPrint; only then are the output, the recorded dialog calls
 * and the messages final enough to check. initTestCase writes the two HTML pages the tests share,
 * and init clears the stored settings so that a path remembered by one test does not reach the
 * next.
 */
#include "project/exposuresheet.h"
#include "scripteddialogs.h"
#include "shell/ek.h"
#include "shell/globalconstants.h"
#include "shell/mainwindow.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "qmlwarnings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QScopeGuard>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Returns only the permission bits, without the file type. A failed stat gives -1, which no
// expected mode can equal, so a missing file fails the comparison.
int modeOf(const QString &path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

// A print dialog that accepts and points the printer at a PDF file, as a user choosing
// "print to file" would.
class PrintToFileDialogs : public ScriptedDialogs
{
public:
    // Must be set before the print starts, as print() hands it to the printer.
    QString printFile;
    int resolution = 0;
    bool print(QWindow *parent, QPrinter *printer, const QString &title) override
    {
        // The base class supplies the scripted answer. The printer is pointed at the file even
        // when that answer is a refusal, so a job started in spite of it would leave a file that
        // printDialogCancelled can detect.
        const bool accepted = ScriptedDialogs::print(parent, printer, title);
        // Read before the switch to PDF output, so it is the resolution the printer had when the
        // dialog was called.
        resolution = printer->resolution();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(printFile);
        return accepted;
    }
};

// Runs a tool and returns what it printed. Callers test isNull() for failure: a tool that did not
// start, took more than 60 seconds or ended with a nonzero code.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QString();
    // Tools such as pdftoppm write a file and print nothing. Without the replacement below, their
    // empty output could be null and look like a failure.
    QString out = QString::fromUtf8(process.readAllStandardOutput());
    return out.isNull() ? QStringLiteral("") : out; // null only on failure
}

// The extent of the non-white pixels of an image.
QRect inkExtent(const QImage &image)
{
    // Starts as a null rectangle, which leaves the other operand unchanged in a union. An image
    // without ink therefore returns an empty rectangle.
    QRect ink;
    for (int y = 0; y < image.height(); ++y) {
        // Reads each pixel as 32 bits, so the image must have a 32-bit format.
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Pale pixels count as paper: a grey value of 199 is ink, 200 is not. This keeps faint
            // smoothed edges from widening the extent.
            if (qGray(line[x]) < 200)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

} // namespace

class TstPrinting : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void refusals_data();
    void refusals();
    void pdfThroughTheSaveDialog();
    void exposureSheetPdf_data();
    void exposureSheetPdf();
    void cancelledPdfDialog();
    void pdfThatCannotBeWritten();
    void printerThroughThePrintDialog();
    void printDialogCancelled();

private:
    // The window takes ownership of the dialogs, and the caller owns the window. Tests keep the
    // raw dialogs pointer to add answers and read the calls, which is valid only while the window
    // lives.
    MainWindow *newWindow(ScriptedDialogs *dialogs)
    {
        auto *window = new MainWindow(nullptr, {QStringLiteral("kelvora")});
        window->setDialogs(std::unique_ptr<Dialogs>(dialogs));
        window->setProjectPathsForTest(m_dir.filePath("film.orvx"), m_dir.filePath("film_files"));
        return window;
    }
    QString fileUrl(const QString &path) const { return QUrl::fromLocalFile(path).toString(); }
    // Returns a path in the artifact folder, creating the folder if needed. Unlike the temporary
    // folder, it is not removed by the test, so the files can be looked at after the run.
    QString artifact(const QString &name) const
    {
        QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
        return QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(name);
    }

    QTemporaryDir m_tmp;
    // Refers to the folder of m_tmp once initTestCase has run; until then it stands for the
    // current directory.
    QDir m_dir;
    QString m_page;
    QString m_picturePage;
};

void TstPrinting::initTestCase()
{
    Startup::registerQmlTypes();
    QVERIFY(m_tmp.isValid());
    m_dir = QDir(m_tmp.path());
    // A null result does not prove that the tool is missing, since a nonzero exit code gives one
    // too. The presence of the program file is then enough.
    QVERIFY(!run("pdfinfo", {"-v"}).isNull() || QFile::exists("/usr/bin/pdfinfo"));

    // A page whose black box fills the printable area of the first page and runs on.
    m_page = m_dir.filePath("box.html");
    QFile page(m_page);
    QVERIFY(page.open(QIODevice::WriteOnly));
    // At 96 px per inch, 3000 px are about 794 mm, while the printable height is 297 - 12 - 90.5 =
    // 194.5 mm, so the box needs several pages. Zero margins in the page make its ink start right
    // at the paper margins. The script would replace the box if it ran.
    page.write("<!DOCTYPE html><html><head><style>html,body{margin:0;padding:0}"
               "div{background:#000;height:3000px;width:100%}</style></head><body><div></div>"
               "<script>document.body.innerHTML='scripts run';</script></body></html>");
    // Flushes the page to disk. The second file is flushed when its QFile goes out of scope.
    page.close();

    // A local page with a local picture, as the user documentation has.
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QVERIFY(picture.save(m_dir.filePath("picture.png")));
    m_picturePage = m_dir.filePath("picture.html");
    QFile pictures(m_picturePage);
    QVERIFY(pictures.open(QIODevice::WriteOnly));
    // The relative picture address resolves against the folder of the page, so both files have to
    // lie side by side. The 2 px text is there for the check of the minimum font size.
    pictures.write("<html><body><p>Picture:</p><img src='picture.png' width='200' height='150'>"
                   "<p><span id='tiny' style='font-size:2px'>tiny</span></p></body></html>");
}

void TstPrinting::init()
{
    failOnQmlWarnings();
    QSettings(vendorName, productEditionName).clear();
}

void TstPrinting::refusals_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message"); // empty: a debug line only

    QTest::newRow("empty source") << int(Ek::PrintToPDF) << QString() << QString();
    QTest::newRow("missing page") << int(Ek::PrintToPrinter) << "file:///no/such/page.html"
                                  << "Page not found: file:///no/such/page.html";
    // The type 7 matches neither kind of print. The placeholder becomes the address of an existing
    // page in refusals(), so that the type is the only cause of the refusal.
    QTest::newRow("unknown print type") << 7 << "%PAGE%" << "One Print Dialog is already opeded 7";
}

void TstPrinting::refusals()
{
    QFETCH(int, type);
    QFETCH(QString, source);
    QFETCH(QString, message);
    source.replace("%PAGE%", fileUrl(m_page));

    std::unique_ptr<MainWindow> window(newWindow(new ScriptedDialogs));
    QSignalSpy messages(window.get(), &MainWindow::appendMessage);
    QSignalSpy dialogOn(window.get(), &MainWindow::printDialogOnChanged);
    if (message.isEmpty())
        QTest::ignoreMessage(QtDebugMsg, "printPage: got an empty string");
    // A refusal is complete when the call returns, so the checks follow without waiting. It must
    // leave no trace in the state: no change signal and no view.
    window->printPage(type, source);
    QCOMPARE(window->printDialogOn(), int(Ek::NoPrint));
    QCOMPARE(dialogOn.count(), 0);
    QVERIFY(!window->printView());
    if (message.isEmpty()) {
        QCOMPARE(messages.count(), 0);
    } else {
        QCOMPARE(messages.count(), 1);
        // The signal carries the kind of message, its severity and the text, in this order.
        QCOMPARE(messages.at(0).at(0).toInt(), int(Ek::FileMessage));
        QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
        QCOMPARE(messages.at(0).at(2).toString(), message);
    }
}

void TstPrinting::pdfThroughTheSaveDialog()
{
    auto *dialogs = new ScriptedDialogs;
    const QString pdf = m_dir.filePath("box.pdf");
    dialogs->fileAnswers << pdf;
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    QSignalSpy messages(window.get(), &MainWindow::appendMessage);
    const mode_t before = umask(0022);
    // Restores the mask on every way out, including the early return of a failed check. The mask
    // belongs to the whole process and would otherwise affect later tests.
    auto restore = qScopeGuard([before] { umask(before); });

    window->printPage(Ek::PrintToPDF, fileUrl(m_page));
    // The state changes within the call, while loading the page and asking for the file happen
    // later in the event loop. That leaves room to test the refusals below.
    QCOMPARE(window->printDialogOn(), int(Ek::PrintToPDF));
    // Every request while one is open is refused with its own type.
    window->printPage(Ek::PrintToPrinter, fileUrl(m_page));
    window->printPage(Ek::PrintToPDF, fileUrl(m_page));
    QCOMPARE(messages.count(), 2);
    QCOMPARE(messages.at(0).at(2).toString(), QString("One Print Dialog is already opeded 1"));
    QCOMPARE(messages.at(1).at(2).toString(), QString("One Print Dialog is already opeded 0"));

    // The view exists while the print is under way, so its settings can be read before the wait.
    QWebEngineSettings *settings = window->printView()->settings();
    QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::PluginsEnabled));

    // Runs the event loop until the print has ended. The dialog calls and the file are not
    // complete before that.
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QCOMPARE(dialogs->calls.size(), 1);
    QCOMPARE(dialogs->calls.at(0).kind, ScriptedDialogs::SaveFile);
    QCOMPARE(dialogs->calls.at(0).caption, QString("Save as PDF"));
    QCOMPARE(dialogs->calls.at(0).dir, window->projDirPath());
    QCOMPARE(dialogs->calls.at(0).filter, Ek::pdfFilesFilter());
    QVERIFY(dialogs->calls.at(0).hasParent);
    // The full path of the file is remembered, not just its folder.
    QCOMPARE(window->getSetting("lastpdfdir", QString()).toString(), pdf);
    QCOMPARE(window->webcamGlobal()->lastCreatedPDF(), pdf);
    QVERIFY(QFile::exists(pdf));
    // Like the program's other files, the PDF follows the umask.
    QCOMPARE(modeOf(pdf), 0666 & ~0022);

    // A4 page box, in points.
    const QString info = run("pdfinfo", {"-box", pdf});
    // A4 is 210 x 297 mm, about 595.3 x 841.9 points. The pattern leaves room for rounding.
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+59[45][.\\d]* x 84[12][.\\d]* pts \\(A4\\)")), qPrintable(info));
    QVERIFY(info.contains(QRegularExpression("Pages:\\s+[2-9]")));

    // The ink of the first page, rendered at 254 dpi (10 px per mm), lies on the margins.
    const QString prefix = m_dir.filePath("box");
    // With -singlefile the output is named prefix.png, without a page number, which is the name
    // loaded below.
    QVERIFY(!run("pdftoppm", {"-r", "254", "-f", "1", "-l", "1", "-singlefile", "-png", pdf, prefix}).isNull());
    const QImage page(prefix + ".png");
    QVERIFY(!page.isNull());
    QVERIFY(qAbs(page.width() - 2100) <= 2 && qAbs(page.height() - 2970) <= 2);
    const QRect ink = inkExtent(page);
    // Accepts a difference of 3 px, that is 0.3 mm, for rounding and smoothed edges.
    const auto near = [](int px, double mm) { return qAbs(px - mm * 10) <= 3; };
    QVERIFY2(near(ink.left(), 18), qPrintable(QString::number(ink.left())));
    QVERIFY2(near(ink.top(), 12), qPrintable(QString::number(ink.top())));
    // QRect::right() is the last pixel inside, so one is added to get the edge: 198 mm is expected
    // at 1980 px. The lower edge works the same way, with 206.5 mm at 2065 px.
    QVERIFY2(near(ink.right() + 1, 210 - 12), qPrintable(QString::number(ink.right())));
    QVERIFY2(near(ink.bottom() + 1, 297 - 90.5), qPrintable(QString::number(ink.bottom())));
    // Scripts are off: the box was not replaced by the script's text.
    QVERIFY(ink.width() > 1700);

    // The next dialog starts at the last PDF.
    dialogs->fileAnswers << m_dir.filePath("picture.pdf");
    // A different mask for the second print shows that the mode follows the current value: 0644
    // for the first file, 0666 & ~0002 = 0664 for this one.
    umask(0002);
    window->printPage(Ek::PrintToPDF, fileUrl(m_picturePage));
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QCOMPARE(dialogs->calls.at(1).dir, pdf);
    QCOMPARE(modeOf(m_dir.filePath("picture.pdf")), 0666 & ~0002);
    // A local page's local picture is printed.
    const QString images = run("pdfimages", {"-list", m_dir.filePath("picture.pdf")});
    // The list starts with two header lines, so three lines mean at least one image in the PDF.
    QVERIFY2(images.split('\n', Qt::SkipEmptyParts).size() >= 3, qPrintable(images));
    // Text is never smaller than the minimum font size (page scripts are off; this one runs in the
    // application's own world).
    QVariant tinyHeight;
    // The answer arrives later through the callback, which writes to the local variable. The
    // variable stays invalid until then, and that is what the wait below tests.
    window->printView()->page()->runJavaScript(
        QStringLiteral("document.getElementById('tiny').getBoundingClientRect().height"),
        QWebEngineScript::ApplicationWorld, [&tinyHeight](const QVariant &value) { tinyHeight = value; });
    QTRY_VERIFY(tinyHeight.isValid());
    // The text asks for 2 px, so a height of 8 or more shows that the minimum size took its place.
    QVERIFY2(tinyHeight.toDouble() >= 8, qPrintable(tinyHeight.toString()));
}

void TstPrinting::exposureSheetPdf_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("pages");
    // A sheet page holds 52 frames. The rows cover a full page, one frame beyond it (53 gives 2
    // pages) and one frame beyond two pages (105 = 2 * 52 + 1 gives 3).
    QTest::newRow("one sheet page") << 52 << 1;
    QTest::newRow("one frame more") << 53 << 2;
    QTest::newRow("three sheet pages") << 105 << 3;
}

// Each page of the sheet is one A4 page, its ink inside the margins.
void TstPrinting::exposureSheetPdf()
{
    QFETCH(int, frames);
    QFETCH(int, pages);
    ExposureSheet::Inputs in;
    in.targetPath = m_dir.filePath("expolist.html");
    // Markup in the title has to appear as literal text in the PDF, which shows that it was
    // escaped on the way into the HTML.
    in.movieTitle = "<script>x</script>&";
    in.authorSurname = "Lind";
    in.projectFileName = "film.orvx";
    in.date = QDate(2026, 3, 7);
    for (int i = 0; i < frames; ++i) {
        // Frames 4 to 8 count up from 0 and are capped at 2 below, giving 0, 1, 2, 2, 2; the other
        // frames get -1. The name hides the run() helper inside this loop only.
        const int run = i >= 4 && i < 9 ? i - 4 : -1;
        in.frames << QVariantMap{{"static", run > 2 ? 2 : run}, {"phase", i % 7}};
    }
    QVERIFY(ExposureSheet::generate(in));

    auto *dialogs = new ScriptedDialogs;
    const QString pdf = artifact(QStringLiteral("expolist-%1.pdf").arg(frames));
    // A file left by an earlier run would satisfy the existence check even if nothing was printed.
    QFile::remove(pdf);
    dialogs->fileAnswers << pdf;
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    window->printPage(Ek::PrintToPDF, fileUrl(in.targetPath));
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QVERIFY(QFile::exists(pdf));

    const QString info = run("pdfinfo", {pdf});
    // The line break after the number keeps an expected 1 from matching 10 or more.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(pages))), qPrintable(info));
    for (int page = 1; page <= pages; ++page) {
        const QString number = QString::number(page);
        // Extracts one paper page at a time to standard output, so a match proves that the text is
        // on that page and not merely somewhere in the document.
        const QString text = run("pdftotext", {"-layout", "-f", number, "-l", number, pdf, "-"});
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(page).arg(pages)), qPrintable(text));
        QVERIFY2(text.contains("<script>x</script>&"), qPrintable(text));
        QVERIFY(text.contains("07.03.2026"));
        // The page's first and last frame numbers, on this paper page.
        const int first = (page - 1) * 52;
        // Frame numbers count from zero and the last page may be partly filled. With 53 frames,
        // page 2 has first = 52 and last = min(53, 104) - 1 = 52.
        const int last = qMin(frames, page * 52) - 1;
        // The number must stand between white space, so that 5 is not found inside 52.
        for (int n : {first, last})
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\s)%1\\s").arg(n))), qPrintable(text));

        // Rendered at 254 dpi (10 px per mm): the ink keeps to the margins of 18, 12, 12, 90.5 mm.
        const QString prefix = m_dir.filePath(QStringLiteral("sheet-%1").arg(page));
        QVERIFY(!run("pdftoppm", {"-r", "254", "-f", number, "-l", number, "-singlefile", "-png", pdf, prefix}).isNull());
        const QRect ink = inkExtent(QImage(prefix + ".png"));
        QVERIFY(!ink.isEmpty());
        // Only limits are checked here, as the sheet need not fill the printable area. With the 3
        // px tolerance, ink may start at 177 px from the left and 117 px from the top.
        QVERIFY2(ink.left() >= 18 * 10 - 3 && ink.top() >= 12 * 10 - 3, qPrintable(QString("%1 %2").arg(ink.left()).arg(ink.top())));
        QVERIFY2(ink.right() < (210 - 12) * 10 + 3 && ink.bottom() < (297 - 90.5) * 10 + 3,
                 qPrintable(QString("%1 %2").arg(ink.right()).arg(ink.bottom())));
    }
    // Without -singlefile and a page range, this writes one numbered picture per page to the
    // artifact folder. Only the success of the tool is checked.
    QVERIFY(!run("pdftoppm", {"-r", "60", "-png", pdf, artifact(QStringLiteral("expolist-%1-page").arg(frames))}).isNull());
}

void TstPrinting::cancelledPdfDialog()
{
    auto *dialogs = new ScriptedDialogs; // answers with an empty path
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    // Known earlier values make the checks at the end meaningful: a cancelled dialog must change
    // neither the remembered path nor the last created PDF.
    window->addSetting("lastpdfdir", m_dir.filePath("earlier.pdf"));
    window->webcamGlobal()->setLastCreatedPDF("earlier");
    QSignalSpy dialogOn(window.get(), &MainWindow::printDialogOnChanged);
    window->printPage(Ek::PrintToPDF, fileUrl(m_page));
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    // One change to PrintToPDF and one back to NoPrint.
    QCOMPARE(dialogOn.count(), 2);
    QCOMPARE(dialogs->calls.size(), 1);
    QCOMPARE(dialogs->calls.at(0).dir, m_dir.filePath("earlier.pdf"));
    QCOMPARE(window->getSetting("lastpdfdir", QString()).toString(), m_dir.filePath("earlier.pdf"));
    QCOMPARE(window->webcamGlobal()->lastCreatedPDF(), QString("earlier"));
}

void TstPrinting::pdfThatCannotBeWritten()
{
    auto *dialogs = new ScriptedDialogs;
    // The folder "gone" is never created, so the file cannot be opened for writing.
    const QString pdf = m_dir.filePath("gone/sheet.pdf");
    dialogs->fileAnswers << pdf;
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    QSignalSpy messages(window.get(), &MainWindow::appendMessage);
    window->printPage(Ek::PrintToPDF, fileUrl(m_page));
    // The state has to return to NoPrint after a failure too, since printPage refuses requests
    // while it has another value.
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toInt(), int(Ek::FileMessage));
    QCOMPARE(messages.at(0).at(1).toInt(), int(Ek::Error));
    QCOMPARE(messages.at(0).at(2).toString(), QStringLiteral("Failed to save the PDF file '%1'").arg(pdf));
    QVERIFY(!QFileInfo::exists(pdf));
}

void TstPrinting::printerThroughThePrintDialog()
{
    auto *dialogs = new PrintToFileDialogs;
    dialogs->printFile = m_dir.filePath("printed.pdf");
    dialogs->printAnswers << true;
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    QSignalSpy messages(window.get(), &MainWindow::appendMessage);
    window->printPage(Ek::PrintToPrinter, fileUrl(m_page));
    QCOMPARE(window->printDialogOn(), int(Ek::PrintToPrinter));
    // Refused because the first request is still open; the single dialog call counted below
    // confirms that it had no further effect.
    window->printPage(Ek::PrintToPrinter, fileUrl(m_page));
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(2).toString(), QString("One Print Dialog is already opeded 1"));

    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QCOMPARE(dialogs->calls.size(), 1);
    QCOMPARE(dialogs->calls.at(0).kind, ScriptedDialogs::Print);
    QCOMPARE(dialogs->calls.at(0).caption, QString("Print Document"));
    QVERIFY(dialogs->resolution >= 300);
    // The file is waited for separately, because the state may be back at NoPrint before it is
    // written. A missing file has size 0 here, so the wait covers that case too.
    QTRY_VERIFY(QFileInfo(dialogs->printFile).size() > 0);
    const QString info = run("pdfinfo", {dialogs->printFile});
    QVERIFY2(info.contains(QRegularExpression("Page size:\\s+59[45][.\\d]* x 84[12][.\\d]* pts \\(A4\\)")), qPrintable(info));
}

void TstPrinting::printDialogCancelled()
{
    auto *dialogs = new PrintToFileDialogs;
    dialogs->printFile = m_dir.filePath("never.pdf");
    dialogs->printAnswers << false;
    std::unique_ptr<MainWindow> window(newWindow(dialogs));
    window->printPage(Ek::PrintToPrinter, fileUrl(m_page));
    QTRY_COMPARE_WITH_TIMEOUT(window->printDialogOn(), int(Ek::NoPrint), 60000);
    QCOMPARE(dialogs->calls.size(), 1);
    // The scripted dialog set this file as output before refusing, so its absence shows that
    // nothing was sent to the printer.
    QVERIFY(!QFile::exists(dialogs->printFile));
}

// Written out instead of using QTEST_MAIN, which creates the application itself and leaves no
// place for a step before it.
int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstPrinting test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_printing.moc"
