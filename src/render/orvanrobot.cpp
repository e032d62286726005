/*
 * Runs one import, export or render job at a time as a chain of items: startJob() resets the
 * state, doInFuture() starts the item at m_index on a pool, and threadedProcessFinished() takes
 * its result and starts the next. Later items are prepared in parallel, frames within a memory
 * budget, but only one item is carried out at a time, so results are taken in index order. m_end
 * is the index of the last item, not a count. Every ending goes through finishJob() or the
 * destructor, which wait for the pool tasks before the state they use is dropped.
 */
#include "render/orvanrobot.h"

#include "frames/framesmodel.h"
#include "render/jpegcodec.h"
#include "render/qvideoencoder.h"
#include "shell/globalconstants.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent>

namespace {

// What render and export frames prepared ahead may take at a time, pictures and results.
constexpr qint64 aheadBudgetBytes = qint64(192) * 1024 * 1024;

} // namespace

OrvanRobot::OrvanRobot(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &OrvanRobot::threadedProcessFinished);
}

// The tasks hold this object, so both waits must end before any member is destroyed. The watcher
// is disconnected first, so that no late notification starts another item. After finishJob() the
// encoder is already gone and there is no file to remove.
OrvanRobot::~OrvanRobot()
{
    m_stop = true;
    m_watcher.disconnect(this);
    m_future.waitForFinished();
    dropAhead();
    // A job that never ended leaves the video it would have replaced as it was.
    if (m_encoder) {
        const QString written = m_encoder->closeVideoFile();
        if (!written.isEmpty())
            QFile::remove(written);
    }
}

// Interrupts nothing: the item in flight runs on, and threadedProcessFinished() ends the job when
// it is done. A repeated call, or one without a job, does nothing.
void OrvanRobot::stop()
{
    if (m_jobType == Ek::NoJob || m_stop)
        return;
    m_stop = true;
    // Told now, while the job is still the main window's current one, which returns to idle
    // right after asking; a stop during the last item lets the job complete.
    if (m_index < m_end) {
        m_stopTold = true;
        emit errorStringChanged(tr("Robot stopped"), Ek::Error);
    }
}

// Starts no work itself. It clears the output folder and prefix and rewinds m_index, so values
// given to these before the call are lost; m_end and the item lists are not touched here and must
// be in place before doInFuture().
void OrvanRobot::startJob(int jobType, int total, const QString &formatText)
{
    m_outDir.clear();
    m_prefix.clear();
    m_index = 0;
    m_done = 0;
    m_stop = false;
    m_running = true;
    m_jobType = jobType;
    emit progressTotalChanged(total);
    QString text;
    switch (jobType) {
    case Ek::GenThumbnails:
        text = tr("Import images");
        break;
    case Ek::ExportFrames:
        text = tr("Export images");
        break;
    case Ek::RenderVideo:
        text = tr("Render video");
        // Only a video shows its format: "mp4" gives "Render video [ MP4 ]".
        if (!formatText.isEmpty())
            text += QStringLiteral(" [ ") + formatText.toUpper() + QStringLiteral(" ]");
        break;
    default:
        break;
    }
    emit progressActionChanged(text);
}

int OrvanRobot::aheadCount() const
{
    return qBound(1, QThread::idealThreadCount(), 32);
}

void OrvanRobot::prepareFramesAhead()
{
    // With 8 threads, m_index 10 and m_end 100, the window reaches item 26.
    const int jobType = m_jobType;
    // Enough to keep every core busy; the budget is what bounds the memory.
    const int last = qMin(m_end, m_index + 2 * aheadCount());
    for (int i = m_index; i <= last; ++i) {
        // Already started on an earlier turn, and its cost is already counted.
        if (m_aheadFrames.contains(i))
            continue;
        const Frame frame = (i >= 0 && i < m_frames.size()) ? m_frames.at(i) : Frame();
        const qint64 cost = frameCost(frame);
        // The item whose turn it is always starts, however large its picture.
        if (i > m_index && m_aheadBytes + cost > aheadBudgetBytes)
            break;
        // As many threads as pictures of this size fit in the budget: the memory that each
        // thread's allocator keeps for the next picture must not grow with the cores.
        if (i == m_index)
            m_preparePool.setMaxThreadCount(
                    int(qBound(qint64(1), aheadBudgetBytes / qMax(cost, qint64(1)), qint64(aheadCount()))));
        // Counted before the task starts, since a quick task may give its share back at once. For
        // a 4000x3000 picture decoded in full and a 1920x1080 output the cost is 64,588,800 bytes,
        // so three fit in the budget.
        m_aheadBytes += cost;
        const int done = m_done + (i - m_index);
        m_aheadFrames.insert(i, QtConcurrent::run(&m_preparePool, [this, jobType, i, done, frame, cost] {
            PreparedFrame prepared = prepareFrame(jobType, i, done, frame);
            // The decoded and fitted pictures are gone; the result stays until written.
            m_aheadBytes -= cost - prepared.held;
            return prepared;
        }));
    }
}

// An estimate in bytes at 4 bytes per pixel, made before anything is decoded.
qint64 OrvanRobot::frameCost(const Frame &frame) const
{
    const qint64 output = qint64(m_width) * m_height * 4;
    const QString path = m_projectDir + capturedDirName + QLatin1Char('/') + frame.capFull;
    // size() asks for the dimensions without decoding the picture. Without a readable source only
    // the two output-sized pictures are counted.
    QSize source = frame.capFull.isEmpty() ? QSize() : QImageReader(path).size();
    if (!source.isValid())
        return 2 * output;
    // Must follow the scaling of the JPEG decoder, or the estimate would be far too high: a
    // 6000x4000 file for 1920x1080 is decoded at 3/8, as 2250x1500. With cropping the full size is
    // counted.
    if (JpegCodec::isJpegName(path) && !m_crop)
        source = JpegCodec::decodedSize(source, QSize(m_width, m_height));
    // The decoded picture, the fitted one and the result.
    return qint64(source.width()) * source.height() * 4 + 2 * output;
}

void OrvanRobot::doInFuture()
{
    if (m_future.isRunning()) {
        qDebug() << "Future is already running";
        return;
    }
    auto *pool = QThreadPool::globalInstance();
    const int last = qMin(m_end, m_index + aheadCount());
    switch (m_jobType) {
    case Ek::RenderVideo:
    case Ek::ExportFrames: {
        // Must come before the take() below: it makes sure that the item at m_index has an entry,
        // even when the budget is used up.
        prepareFramesAhead();
        // Taken out of the map, so that dropAhead() does not cancel the item being carried out.
        const QFuture<PreparedFrame> current = m_aheadFrames.take(m_index);
        m_future = QtConcurrent::run(pool, &OrvanRobot::runFrameItem, this, m_jobType, m_index, current);
        break;
    }
    case Ek::GenThumbnails: {
        // Imports have no memory budget; the window is bounded by the thread count alone.
        for (int i = m_index; i <= last; ++i) {
            if (m_aheadImports.contains(i) || i < 0 || i >= m_importList.size())
                continue;
            const QString path = m_importList.at(i);
            m_aheadImports.insert(i, QtConcurrent::run(pool, [this, path] { return prepareImport(path); }));
        }
        const QFuture<PreparedImport> current = m_aheadImports.take(m_index);
        m_future = QtConcurrent::run(pool, &OrvanRobot::runImportItem, this, m_index, current);
        break;
    }
    default:
        qDebug() << "Robot doInFuture: something went wrong";
        return;
    }
    // A future that has already finished is still reported, so a very quick item does not stall
    // the chain.
    m_watcher.setFuture(m_future);
}

// All are cancelled before the first wait, so that tasks still queued never run. Cancelling does
// not interrupt a running task, hence the waits. A task that never ran cannot give back its bytes,
// so the counter is set to zero, and only after the last task has ended.
void OrvanRobot::dropAhead()
{
    for (QFuture<PreparedFrame> &f : m_aheadFrames)
        f.cancel();
    for (QFuture<PreparedImport> &f : m_aheadImports)
        f.cancel();
    for (QFuture<PreparedFrame> &f : m_aheadFrames)
        f.waitForFinished();
    for (QFuture<PreparedImport> &f : m_aheadImports)
        f.waitForFinished();
    m_aheadFrames.clear();
    m_aheadImports.clear();
    m_aheadBytes = 0;
}

void OrvanRobot::threadedProcessFinished()
{
    // A job ended by waitForEnd() still gets its watcher's late notification.
    if (!m_running || !m_future.isValid())
        return;
    const ItemResult result = m_future.result();
    // The item in flight of a stopped job applies nothing: the project may have changed.
    if (m_jobType == Ek::GenThumbnails && result.code != -1 && !m_stop)
        applyImportRecord(result);

    // Code -1 ends the job at once, whatever items remain, and leaves m_completed as it was.
    if (result.code != -1) {
        if (!m_stop) {
            if (m_index < m_end) {
                ++m_index;
                ++m_done;
                emit progressCurrentChanged();
                doInFuture();
                return;
            }
            m_completed = true;
        } else if (m_index >= m_end) {
            m_completed = true;
        } else {
            if (!m_stopTold)
                emit errorStringChanged(tr("Robot stopped"), Ek::Error);
            m_completed = false;
        }
    }
    // Reached after a stopped or failed import too, and before finishJob() emits complete().
    if (m_jobType == Ek::GenThumbnails && m_model) {
        m_model->endReset();
        m_model->emitTimelineChanged();
    }
    finishJob();
}

// Blocks the caller until the item in flight is done. Setting m_stop first makes the direct call
// to threadedProcessFinished() end the job instead of starting the next item.
void OrvanRobot::waitForEnd()
{
    if (!m_running)
        return;
    m_stop = true;
    if (!m_future.isValid()) {
        finishJob();
        return;
    }
    m_future.waitForFinished();
    threadedProcessFinished();
}

// The waits come first because the lists, the scratch buffer and the encoder are released below.
// The state is idle before complete() is emitted, so a slot sees no running job. The object serves
// a single job: it deletes itself once control is back in the event loop.
void OrvanRobot::finishJob()
{
    m_future.waitForFinished();
    dropAhead();
    m_stop = true;
    m_total = 0;
    m_index = 0;
    m_jobType = Ek::NoJob;
    m_done = 0;
    m_running = false;
    m_outDir.clear();
    m_prefix.clear();
    m_frames.clear();
    m_importList.clear();
    m_scratch.clear();

    QString message;
    if (m_encoder) {
        const QString written = m_encoder->closeVideoFile();
        // Asked after closing, so that a failure while closing can count, and before the encoder
        // is destroyed.
        const bool whole = !m_encoder->writeFailed();
        m_encoder.reset();
        if (!written.isEmpty())
            message = settleVideoFile(written, whole);
    }
    emit progressTotalChanged(0);
    emit progressActionChanged(QString());
    emit complete(message);
    deleteLater();
}

namespace {

// Runs of digits compare by value, everything else by character code; independent of the locale.
int compareNumericAware(const QString &a, const QString &b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i;
            qsizetype ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Leading zeros are skipped but the last digit stays: "007" becomes "7" and "000"
            // becomes "0".
            qsizetype si = i;
            qsizetype sj = j;
            while (si + 1 < ei && a.at(si) == QLatin1Char('0'))
                ++si;
            while (sj + 1 < ej && b.at(sj) == QLatin1Char('0'))
                ++sj;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare digit by digit. Nothing is converted to an integer, so long runs cannot
            // overflow.
            if (ei - si != ej - sj)
                return ei - si < ej - sj ? -1 : 1;
            const int c = QStringView(a).mid(si, ei - si).compare(QStringView(b).mid(sj, ej - sj));
            if (c != 0)
                return c;
            i = ei;
            j = ej;
            continue;
        }
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j) ? -1 : 1;
        ++i;
        ++j;
    }
    // A name that is the beginning of the other sorts first: "img" before "img1".
    if (i < a.size())
        return 1;
    if (j < b.size())
        return -1;
    // Names equal in value but spelt differently still get a fixed order: "a01" before "a1".
    return a.compare(b);
}

} // namespace

void OrvanRobot::sortNumericAware(QStringList &names)
{
    std::stable_sort(names.begin(), names.end(),
                     [](const QString &a, const QString &b) { return compareNumericAware(a, b) < 0; });
}

// Returns full paths in numeric order, "img2" before "img10". The folder listing is left unsorted
// because its order would be discarded.
QStringList OrvanRobot::listMatchingFiles(const QString &folder, const QStringList &nameFilters)
{
    QDir dir(folder);
    QStringList names = dir.entryList(nameFilters, QDir::Files | QDir::Readable | QDir::NoSymLinks | QDir::NoDotAndDotDot,
                                      QDir::Unsorted);
    sortNumericAware(names);
    QStringList paths;
    paths.reserve(names.size());
    for (const QString &name : names)
        paths << QDir::cleanPath(folder) + QLatin1Char('/') + name;
    return paths;
}

// Turns one file name into a wildcard for its whole sequence: "IMG_0012.JPG" gives "IMG_*.JPG",
// and "shot-3b.png" gives "shot*b.png". A name without digits gives an empty string.
QString OrvanRobot::importMask(const QString &fileName)
{
    const QFileInfo info(fileName);
    QString base = info.baseName();
    bool hasDigit = false;
    for (const QChar c : base)
        hasDigit = hasDigit || c.isDigit();
    if (!hasDigit)
        return QString();

    static const QString separators = QStringLiteral("-!&?%+=|^$#@;,");
    for (QChar &c : base) {
        if (separators.contains(c) || c.isDigit())
            c = QLatin1Char(' ');
    }
    // simplified() trims both ends, which would lose the place of a number there, so one blank is
    // put back on each side that had any. Inside, it joins each run into one blank and so one "*";
    // blanks from the name itself become "*" too.
    const bool leading = base.startsWith(QLatin1Char(' '));
    const bool trailing = base.endsWith(QLatin1Char(' '));
    base = base.simplified();
    if (leading)
        base.prepend(QLatin1Char(' '));
    if (trailing)
        base.append(QLatin1Char(' '));
    if (base.isEmpty())
        base = QStringLiteral("*");
    else
        base.replace(QLatin1Char(' '), QLatin1Char('*'));
    if (!base.contains(QLatin1Char('*'))) {
        qDebug().noquote() << QStringLiteral("Failed to create mask for %1").arg(fileName);
        return QString();
    }
    return base + QLatin1Char('.') + info.suffix();
}

// Returns a bare name, not a path: "pic.png" when free, else "pic_1.png", "pic_2.png" and so on.
// Nothing is reserved, so a second call before the file exists gives the same name.
QString OrvanRobot::uniqueFileName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    // A dot in first place does not start an extension: ".hidden" becomes ".hidden_1".
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString candidate = stem + QLatin1Char('_') + QString::number(n) + ext;
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

// Goes by the name alone, not the content: "a.jpeg" gives "JPEG", and a name without a suffix
// gives an empty array.
QByteArray OrvanRobot::imageFormatForFile(const QString &path)
{
    return QFileInfo(path).suffix().toUpper().toLatin1();
}
