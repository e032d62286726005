/*
 * Prints web pages, saves them as PDF and builds the HTML exposure sheet for the main window. A
 * print request is a chain of signals: printPage loads the page into a view of its own,
 * loadFinished leads to printPrinter or printPDF, and finishPrintRequest closes the chain.
 * m_printDialogOn is the lock for that chain, so the failure and cancel exits put it back to
 * NoPrint. The sheet uses another lock, m_currentThreadOperation: makeExpolist takes it and
 * gathers the inputs, doMakeExpolist runs the generator in the thread pool, and finishExpolist
 * releases it.
 */
#include "shell/mainwindow.h"

#include "frames/framesmodel.h"
#include "project/filefacts.h"
#include "shell/dialogs.h"
#include "shell/ek.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"
#include "shell/websettings.h"

#include <QDate>
#include <QDebug>
#include <QPageLayout>
#include <QPageSize>
#include <QPointer>
#include <QPrinter>
#include <QUrl>
#include <QThreadPool>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QtConcurrent>

namespace {

// One flag for the whole process, not one per window. It reads false until
// setWebViewsAvailable(true) is called.
bool webViews = false;

// The PDF page: A4 portrait with room at the bottom for the sheet's hand-written notes.
QPageLayout pdfPageLayout()
{
    // The margins run left, top, right, bottom. On A4 (210 x 297 mm) they leave 210 - 18 - 12 =
    // 180 mm of width and 297 - 12 - 90.5 = 194.5 mm of height for the page.
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 12, 12, 90.5),
                       QPageLayout::Millimeter);
}

} // namespace

bool MainWindow::webViewsAvailable()
{
    return webViews;
}

void MainWindow::setWebViewsAvailable(bool available)
{
    webViews = available;
}

QVariantMap MainWindow::fileInfo(const QString &path, bool isImage) const
{
    return FileFacts::fileInfo(path, isImage);
}

QVariantList MainWindow::listDir(const QString &path) const
{
    return FileFacts::listDir(path);
}

void MainWindow::setPrintDialogOn(int value)
{
    // An unchanged value sends no signal, so a handler that writes the same value back cannot
    // start a loop.
    if (value == m_printDialogOn)
        return;
    m_printDialogOn = value;
    emit printDialogOnChanged();
}

void MainWindow::setExpolistPath(const QString &value)
{
    if (value == m_expolistPath)
        return;
    m_expolistPath = value;
    emit expolistPathChanged();
}

void MainWindow::printPage(int printType, const QString &source)
{
    if (source.isEmpty()) {
        qDebug() << "printPage: got an empty string";
        return;
    }
    if (!fileExists(source)) {
        emit appendMessage(Ek::FileMessage, Ek::Error, tr("Page not found: %1").arg(source));
        return;
    }
    // A request still running and a print type other than the two known ones are both refused
    // here, before the current view is touched.
    if (m_printDialogOn != Ek::NoPrint || (printType != Ek::PrintToPDF && printType != Ek::PrintToPrinter)) {
        emit appendMessage(Ek::FileMessage, Ek::Error,
                           tr("One Print Dialog is already opeded %1").arg(printType));
        return;
    }
    const QUrl url(source);
    if (url.isEmpty() || !url.isValid()) {
        emit appendMessage(Ek::FileMessage, Ek::Error, tr("Path %1 is not valid or is not local").arg(source));
        return;
    }

    // The earlier request has ended (printDialogOn was NoPrint): its view goes.
    m_printView = std::make_unique<QWebEngineView>();
    // The settings go in before load(), so the page is already fetched and run under them.
    WebSettings::apply(m_printView->settings());
    if (printType == Ek::PrintToPrinter)
        connect(m_printView.get(), &QWebEngineView::loadFinished, this, &MainWindow::printPrinter,
                Qt::UniqueConnection);
    else
        connect(m_printView.get(), &QWebEngineView::loadFinished, this, &MainWindow::printPDF,
                Qt::UniqueConnection);
    // Only view->print() leads to printFinished. The PDF path gets no such signal and calls
    // finishPrintRequest itself.
    connect(m_printView.get(), &QWebEngineView::printFinished, this, &MainWindow::finishPrintRequest);
    // The lock is taken before loading starts, so a second printPage during the load is refused
    // instead of replacing the view.
    setPrintDialogOn(printType);
    m_printView->load(url);
}

void MainWindow::finishPrintRequest()
{
    setPrintDialogOn(Ek::NoPrint);
}

void MainWindow::printPrinter(bool ok)
{
    QWebEngineView *view = m_printView.get();
    if (!view)
        return;
    // A view can report loadFinished more than once, for instance when the page navigates again.
    // Disconnecting keeps it to one print per request.
    disconnect(view, &QWebEngineView::loadFinished, this, &MainWindow::printPrinter);
    if (!ok) {
        setPrintDialogOn(Ek::NoPrint);
        return;
    }
    // The printer's own resolution: a low one would print a blurred page.
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // The printer is a member because view->print() returns before the job is done, and the
    // printer has to stay alive until printFinished.
    m_printer->setDocName(tr("Print Document"));
    m_printer->setPrintRange(QPrinter::AllPages);
    m_printer->setPageOrientation(QPageLayout::Portrait);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    m_printer->setFullPage(false);
    m_printer->setCopyCount(1);
    if (!dialogs().print(this, m_printer.get(), tr("Print Document"))) {
        setPrintDialogOn(Ek::NoPrint);
        return;
    }
    // Printing finishes asynchronously; printFinished ends the request.
    view->print(m_printer.get());
}

void MainWindow::printPDF(bool ok)
{
    QWebEngineView *view = m_printView.get();
    if (!view)
        return;
    disconnect(view, &QWebEngineView::loadFinished, this, &MainWindow::printPDF);
    if (!ok) {
        setPrintDialogOn(Ek::NoPrint);
        return;
    }
    // The view is asked for its address after loading, so a redirect counts with its final scheme.
    // A page that ended on https, for example, is turned away.
    const QString scheme = view->url().scheme();
    if (scheme != QLatin1String("file") && scheme != QLatin1String("http")) {
        qDebug().noquote() << QStringLiteral("Loading from scheme '%1' is not supported").arg(scheme);
        setPrintDialogOn(Ek::NoPrint);
        return;
    }
    const QString lastPdf = getSetting(lastPdfDirKey, QString()).toString();
    const QString startPath = lastPdf.isEmpty() ? projDirPath() : lastPdf;
    const QString path = dialogs().saveFileName(this, tr("Save as PDF"), startPath, Ek::pdfFilesFilter());
    if (path.isEmpty()) {
        setPrintDialogOn(Ek::NoPrint);
        return;
    }
    m_global->setLastCreatedPDF(path);
    // The key holds the full path of the file, not just its folder, so the next dialog starts from
    // this file.
    addSetting(lastPdfDirKey, path);
    // The page hands the PDF over and we write it, as the program's other files: its permissions
    // follow the umask, and an earlier file is replaced only by a whole one. The window may go
    // before the page answers.
    const QPointer<MainWindow> self(this);
    view->page()->printToPdf(
            [self, path](const QByteArray &pdf) {
                // Empty data means the page could not make a PDF; write() is then skipped and an
                // earlier file at this path stays as it was. The file is written even when the
                // window has gone.
                const bool written = !pdf.isEmpty() && FileWriter::write(path, pdf);
                if (!self)
                    return;
                // Queued, so the lock is released outside the page's own callback: a new printPage
                // may then destroy the view without pulling it from under running code.
                QMetaObject::invokeMethod(
                        self,
                        [self, path, written] {
                            if (!written)
                                emit self->appendMessage(Ek::FileMessage, Ek::Error,
                                                         tr("Failed to save the PDF file '%1'").arg(path));
                            self->finishPrintRequest();
                        },
                        Qt::QueuedConnection);
            },
            pdfPageLayout());
}

void MainWindow::makeExpolist()
{
    if (m_currentThreadOperation != Ek::oNoOperation)
        return;
    // Taken before the file dialog opens, so no other operation can start while the user is
    // choosing. From here on each exit has to release it through finishExpolist.
    setCurrentThreadOperation(Ek::oMakeExpolist);

    // With a temporary folder the user is not asked, and each sheet reuses the name expolist.html.
    // The name is appended directly, so the folder path must end with a separator.
    if (!m_tmpDirPath.isEmpty()) {
        setExpolistPath(m_tmpDirPath + QStringLiteral("expolist.html"));
    } else {
        const QString path =
                dialogs().saveFileName(this, tr("Save exposure sheet"), projDirPath(), Ek::htmlFilesFilter());
        if (path.isEmpty()) {
            qDebug() << "Exposure sheet creation aborted";
            finishExpolist(false);
            return;
        }
        setExpolistPath(path);
    }

    // The generator works on this copy alone, so the model and the project's details may change
    // while it runs in the pool.
    ExposureSheet::Inputs inputs;
    inputs.targetPath = m_expolistPath;
    inputs.authorName = m_global->authorName();
    inputs.authorMiddleName = m_global->authorMiddleName();
    inputs.authorSurname = m_global->authorSurname();
    inputs.movieTitle = m_global->movieTitle();
    inputs.movieDirector = m_global->movieDirector();
    inputs.movieScene = m_global->movieScene();
    inputs.movieLayer = m_global->movieLayer();
    inputs.projectFileName = projectName();
    inputs.startIndex = m_model->startIndex();
    const int count = m_model->framesCount();
    inputs.frames.reserve(count);
    for (int i = 0; i < count; ++i)
        inputs.frames.append(m_model->get(i, false));
    inputs.date = QDate::currentDate();
    doMakeExpolist(inputs);
}

void MainWindow::doMakeExpolist(const ExposureSheet::Inputs &inputs)
{
    if (m_currentThreadOperation != Ek::oMakeExpolist && m_currentThreadOperation != Ek::oNoOperation) {
        qDebug() << "doMakeExpolist: Thread is busy";
        return;
    }
    const FileProgress progress = queuedProgress();
    m_operationWatcher.setFuture(QtConcurrent::run(
            QThreadPool::globalInstance(),
            [inputs, progress] { return ExposureSheet::generate(inputs, progress); }));
}

void MainWindow::finishExpolist(bool ok)
{
    // The operation is released before the result is looked at, so a failed or aborted sheet does
    // not block later operations, and handlers of expolistGenerated may start one.
    finishOperation();
    if (!ok) {
        qDebug() << "Failed to make expolist";
        return;
    }
    m_global->setWebFrameTab(1);
    emit expolistGenerated();
}
