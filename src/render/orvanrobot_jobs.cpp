/*
 * Starts the three kinds of job and does the import's work on each file. A starter copies its
 * settings into members, checks them, and either ends the job with an error or hands the first
 * item to doInFuture(). Import is split in three: prepareImport() reads and encodes in memory
 * only, runImportItem() writes the files at the item's turn, and applyImportRecord() changes the
 * model. A render goes to a temporary file, which settleVideoFile() renames over the target or
 * removes.
 */
#include "render/orvanrobot.h"

#include "frames/framesmodel.h"
#include "render/jpegcodec.h"
#include "render/qvideoencoder.h"
#include "shell/ek.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"
#include "shell/webcamglobal.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>

#include <filesystem>
#include <system_error>

namespace {

// Two paths to one folder compare equal after this, links and a trailing slash included.
// canonicalFilePath() is empty for a path that does not exist, so a folder still to be created
// falls back to its cleaned absolute path.
QString canonicalDir(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QFileInfo(path).absoluteFilePath()) : canonical;
}

// The picture as its file's orientation tag (Exif) says to show it: mirrored first, then turned
// a quarter clockwise, as the reader's transformations are meant.
QImage uprightPicture(QImage picture, const QString &path)
{
    // A file without a tag, or one the reader cannot make sense of, gives TransformationNone and
    // the picture passes through untouched.
    const QImageIOHandler::Transformations turn = QImageReader(path).transformation();
    if (turn == QImageIOHandler::TransformationNone)
        return picture;
    // The order matters for the combined values: a 270 degree turn is stored as mirror, flip and
    // Rotate90 together, so both mirrorings make 180 degrees here and the quarter below adds the
    // last 90.
    picture = std::move(picture).mirrored(turn & QImageIOHandler::TransformationMirror,
                                          turn & QImageIOHandler::TransformationFlip);
    if (turn & QImageIOHandler::TransformationRotate90)
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

} // namespace

QString OrvanRobot::renderBaseName(const QString &renderFileName)
{
    // The name may come from a project file: it never names another folder.
    const QString name = QFileInfo(renderFileName).fileName();
    // "clips/" has nothing after its slash and ".." would lead out of the video folder, so both
    // get the default name; "../x/clip" has already become "clip".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return defaultRenderFileName;
    return name;
}

// Copies what the frame pipeline needs, so that its tasks on other threads read members and not
// the GUI's objects. It has to run before the size, FPS and range checks and before
// computeOverlayRect(), which all read these members.
void OrvanRobot::takeFrameSettings(WebcamGlobal *global, FramesModel *kadry)
{
    m_scene = global->movieScene();
    m_layer = global->movieLayer();
    m_timecode = global->renderTimecode();
    m_crop = global->crop();
    // This is the output size even with cropping off: prepareFrame() then scales each picture to
    // it instead of cutting.
    m_width = global->cropAreaW();
    m_height = global->cropAreaH();
    m_fps = kadry->timelineFps();
    m_model = kadry;
    m_frames = kadry->frames();
}

// The checks run from cheap to costly and the encoder opens its file last, so a job refused for
// its settings or range has created no video. Each refusal after startJob() goes through
// finishJob().
void OrvanRobot::renderVideo(WebcamGlobal *global, FramesModel *kadry)
{
    m_encoder = std::make_unique<QVideoEncoder>();
    takeFrameSettings(global, kadry);
    m_bitrate = global->renderBitrate();
    m_start = kadry->timelineRangeStart();
    m_end = kadry->timelineRangeEnd();
    m_formatName = global->renderFormatNameStr();
    m_videoDir = m_projectDir + videoDirName + QLatin1Char('/');

    // Both ends belong to the range: 10 to 14 is 5 frames. qAbs() keeps the total positive for a
    // reversed range, which is refused further down.
    startJob(Ek::RenderVideo, qAbs(m_end - m_start) + 1, m_formatName);

    if (!Ek::ensureDir(m_videoDir)) {
        emit errorStringChanged(QStringLiteral("Cannot cteate dir") + m_videoDir, Ek::Error);
        finishJob();
        return;
    }
    m_outBase = m_videoDir + renderBaseName(global->renderFileName());
    // Must come before the encoder creates this job's own temporary file, whose name fits the same
    // pattern and would be deleted too.
    removeLeftTemporaries(m_videoDir);

    // The settings are all checked before giving up, so the user sees every wrong one at once.
    bool failed = false;
    if (m_width < exportVideoMinFrameWidth || m_height < exportVideoMinFrameHeight) {
        emit errorStringChanged(tr("Frame size: %1x%2").arg(m_width).arg(m_height), Ek::Error);
        emit errorStringChanged(tr("Minimum frame size is %1x%2").arg(exportVideoMinFrameWidth).arg(exportVideoMinFrameHeight),
                                Ek::Error);
        failed = true;
    }
    if (m_fps < 1) {
        emit errorStringChanged(tr("FPS is too low"), Ek::Error);
        failed = true;
    }
    if (m_bitrate < 1000) {
        emit errorStringChanged(tr("Bitrate is too low"), Ek::Error);
        failed = true;
    }
    if (failed) {
        finishJob();
        return;
    }
    // The end is inclusive and must be a valid index: with 10 frames the largest is 9. m_frames is
    // the copy the items will read, so the check holds for the whole job even if the model
    // changes.
    if (m_start < 0 || m_start > m_end || m_end >= m_frames.size()) {
        emit errorStringChanged(tr("The play range %1-%2 holds no frames").arg(m_start).arg(m_end), Ek::Error);
        finishJob();
        return;
    }
    // Done once before any item starts; the tasks that prepare frames only read the font and the
    // rectangles.
    if (m_timecode)
        computeOverlayRect();

    const QVariantMap result = m_encoder->createVideoFile(temporaryVideoBase(), m_width, m_height, m_bitrate, 1, m_fps,
                                                          m_formatName);
    // A missing "ok" entry converts to false and counts as a failure.
    if (!result.value(QStringLiteral("ok")).toBool()) {
        emit errorStringChanged(tr("Encoder error") + QStringLiteral(": ") + result.value(QStringLiteral("reason")).toString(),
                                Ek::Error);
        finishJob();
        return;
    }
    m_index = m_start;
    doInFuture();
}

QString OrvanRobot::temporaryVideoBase() const
{
    // Hidden, and the format's own extension last, so that FFmpeg still picks the container.
    const QString name = QFileInfo(m_outBase).fileName();
    // Tries random names until one is free. The test uses the full name from fileNameFor(),
    // because that is the file the encoder would write, not the bare base.
    for (;;) {
        // For "clip" this gives something like ".clip-render-3fa2c1". The mask leaves 24 bits, so
        // at most six hex digits, and fewer when the number is small; removeLeftTemporaries()
        // relies on that form, so change both together.
        const QString base = m_videoDir + QLatin1Char('.') + name + QStringLiteral("-render-")
                + QString::number(QRandomGenerator::global()->generate() & 0xffffff, 16);
        if (!QFileInfo::exists(QVideoEncoder::fileNameFor(base, m_formatName)))
            return base;
    }
}

void OrvanRobot::removeLeftTemporaries(const QString &videoDir)
{
    // Named as temporaryVideoBase() names them; one job runs at a time, so any such file is
    // what a render ended by a crash left behind.
    static const QRegularExpression temporary(QStringLiteral("^\\..+-render-[0-9a-f]{1,6}(-[a-z]+)?\\.[a-z0-9]+$"));
    // The names start with a dot, so QDir::Hidden is needed to see them. ".clip-render-3fa2c1.mp4"
    // is removed, while "clip-render-3fa2c1.mp4" stays for want of the dot.
    const QStringList names = QDir(videoDir).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString &name : names) {
        if (!temporary.match(name).hasMatch())
            continue;
        if (QFile::remove(videoDir + name))
            qDebug().noquote() << QStringLiteral("Removed the temporary video file '%1' left behind").arg(name);
    }
}

// Decides the fate of the finished temporary file. Only a completed job with a whole file replaces
// the target; a stopped or failed one just loses its temporary, and the previous video stays. It
// can set m_completed back to false, so the job's outcome is known only after this call.
QString OrvanRobot::settleVideoFile(const QString &written, bool whole)
{
    const QString target = QVideoEncoder::fileNameFor(m_outBase, m_formatName);
    if (m_completed && !whole) {
        m_completed = false;
        emit errorStringChanged(tr("Cannot write the video file %1").arg(target), Ek::Error);
    }
    if (!m_completed) {
        QFile::remove(written);
        return target;
    }
    // One rename replaces the previous video, so it is whole until the new one is.
    std::error_code error;
    // QFile::rename() refuses a target that exists, so the standard library's rename is used. Both
    // names lie in the video folder, so nothing has to be copied between file systems.
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(written).toStdString()),
                            std::filesystem::path(QFile::encodeName(target).toStdString()), error);
    if (error) {
        QFile::remove(written);
        m_completed = false;
        emit errorStringChanged(tr("Cannot write the video file %1").arg(target), Ek::Error);
    }
    return target;
}

// Checks the amount of work and the destination before taking the frame settings.
void OrvanRobot::exportFrames(WebcamGlobal *global, FramesModel *kadry)
{
    const bool rangeOnly = global->exportFramesInRangeOnly();
    m_total = rangeOnly ? kadry->timelineRangeSize() : kadry->framesCount();
    if (m_total < 1) {
        finishJob();
        return;
    }
    startJob(Ek::ExportFrames, m_total, QString());

    const QString target = global->exportPath();
    if (target.isEmpty()) {
        emit errorStringChanged(tr("Export path is empty"), Ek::Error);
        finishJob();
        return;
    }
    // exportPath() appends the file name directly, so the slash has to be there; "/out" and
    // "/out/" both become "/out/".
    m_outDir = QDir::cleanPath(target) + QLatin1Char('/');
    // The plain comparison catches equal texts, the canonical one catches links and other
    // spellings of the same folder. An empty project folder is left out of the second, as it names
    // nothing to compare with.
    if (m_outDir == m_projectDir || (!m_projectDir.isEmpty() && canonicalDir(m_outDir) == canonicalDir(m_projectDir))) {
        emit errorStringChanged(tr("Destination folder is the same as the source folder"), Ek::Error);
        finishJob();
        return;
    }

    // The choice also sets the JPEG quality: exportJpegQuality with a mask, 100 with the project
    // name. Removing separators joins the parts, so "shots/a" becomes "shotsa".
    if (!global->frameNameMask().isEmpty() && global->useFrameNameMask()) {
        // The mask names files only: separators go, so every file stays in the export folder.
        QString mask = global->frameNameMask();
        mask.remove(QLatin1Char('/'));
        mask.remove(QLatin1Char('\\'));
        m_prefix = mask.trimmed();
        m_quality = exportJpegQuality;
    } else {
        m_prefix = global->translitOn() ? Ek::translit(m_projectName) : Ek::cleanStr(m_projectName, true, true);
        m_prefix.remove(QLatin1Char('/'));
        m_quality = 100;
    }

    takeFrameSettings(global, kadry);
    m_exportFormat = global->exportPicFormat();
    // Inclusive ends: 120 frames without a range run from 0 to 119. The index is also the number
    // in the file name.
    m_start = rangeOnly ? kadry->timelineRangeStart() : 0;
    m_end = rangeOnly ? kadry->timelineRangeEnd() : kadry->framesCount() - 1;
    m_index = m_start;
    if (m_timecode)
        computeOverlayRect();
    emit progressActionChanged(tr("Export images"));
    doInFuture();
}

// An import needs neither encoder nor frame settings, only the list and the target. The model may
// be null: files are then still written, but applyImportRecord() adds no frame.
void OrvanRobot::renderThumbs(QStringList list, FramesModel *kadry, int importTarget)
{
    startJob(Ek::GenThumbnails, int(list.size()), QString());
    m_importList = list;
    m_model = kadry;
    m_end = int(list.size()) - 1;
    m_importTarget = importTarget;
    if (m_model)
        m_model->beginReset();
    doInFuture();
}

// Rounds n/d to the nearest whole number as (2n + d) / (2d). A 4272x2848 picture gives 505520 /
// 8544, so 88x59; turned upright it gives 44x66. A very long one such as 20000x100 comes out with
// height 0, which prepareImport() reports as an error.
QSize OrvanRobot::importThumbnailSize(QSize picture)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    if (w <= 0 || h <= 0)
        return QSize();
    // In whole numbers: the scale as a fraction would make 4272 wide come out at 87.
    const qint64 tw = thumbSize.width();
    const qint64 th = thumbSize.height();
    if (w > h)
        return QSize(int(tw), int((2 * h * tw + w) / (2 * w)));
    return QSize(int((2 * w * th + h) / (2 * h)), int(th));
}

// Empty for any other target. prepareImport() fails on that, so runImportItem() gets past its
// error check only with a real folder.
QString OrvanRobot::importTargetDir() const
{
    if (m_importTarget == Ek::CapturedImages)
        return m_projectDir + capturedDirName + QLatin1Char('/');
    if (m_importTarget == Ek::ReferenceImages)
        return m_projectDir + refernceDirName + QLatin1Char('/');
    return QString();
}

// May run for several files at once: it writes no file, emits nothing and shares only the scratch
// buffers, under their lock. Texts are collected in `steps` for runImportItem() to send.
OrvanRobot::PreparedImport OrvanRobot::prepareImport(const QString &path) const
{
    PreparedImport out;
    // Returns what was collected so far, so progress texts from before the failure are still sent
    // ahead of the error.
    auto fail = [&out](const QString &text) {
        out.steps.append({text, Ek::Error});
        out.code = -1;
        return out;
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return fail(tr("Image '%1' does not exists, is not a file or is not readable").arg(path));
    // The picture is only read here: it lives in a buffer that the next file reuses.
    std::vector<uchar> scratch;
    {
        // The lock covers only the taking, not the decoding. A task that finds no spare buffer
        // starts with an empty one, so there are never more buffers than tasks that ran at once.
        QMutexLocker lock(&m_scratchLock);
        if (!m_scratch.isEmpty())
            scratch = m_scratch.takeLast();
    }
    // Declared before `picture` on purpose: locals are destroyed in reverse order, so the picture,
    // whose pixels may lie in the buffer, is gone before another task can take it. The guard also
    // covers the early returns.
    const auto giveBack = qScopeGuard([this, &scratch] {
        QMutexLocker lock(&m_scratchLock);
        m_scratch.append(std::move(scratch));
    });
    bool refused = false;
    // Qt's loader takes the other formats and JPEGs that decode() could not read, but not those it
    // refused.
    QImage picture = JpegCodec::isJpegName(path) ? JpegCodec::decode(path, &scratch, &refused) : QImage();
    if (picture.isNull() && (refused || !picture.load(path, imageFormatForFile(path).constData())))
        return fail(tr("Cannot load '%1'").arg(path));
    if (picture.width() == 0 || picture.height() == 0)
        return fail(tr("Image %1 size is 0x0").arg(path));
    // The copy is written without the tag: it must stand upright by its pixels alone.
    picture = uprightPicture(std::move(picture), path);

    out.steps.append({tr("Import images (render thumb)"), -1});
    const QSize thumbArea = importThumbnailSize(picture.size());
    if (thumbArea.isEmpty())
        return fail(tr("Produced image size: %1x%2").arg(thumbArea.width()).arg(thumbArea.height()));
    QImage thumb(thumbArea, QImage::Format_ARGB32_Premultiplied);
    thumb.fill(Qt::transparent);
    {
        // The block ends the painter before the thumbnail is encoded.
        QPainter painter(&thumb);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // Drawn into the whole thumbnail, so no rounding leaves an edge uncovered.
        painter.drawImage(QRect(QPoint(0, 0), thumbArea), picture);
    }

    out.steps.append({tr("Import images (copy source image)"), -1});
    const QString target = importTargetDir();
    if (target.isEmpty())
        return fail(tr("Creating thumbs: Target dir is not specified"));
    // A file already in the target folder is used where it is and only gets a thumbnail.
    out.insideProject = QFileInfo(target).exists() && canonicalDir(info.absolutePath()) == canonicalDir(target);
    // A name that the project file cannot hold gets a copy under a name it can: the same bytes.
    if (out.insideProject && Ek::fileNameChars(info.fileName()) != info.fileName()) {
        out.insideProject = false;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            out.copy = file.readAll();
    }
    // Each way of making the copy is tried only while it is still empty: the file's own bytes,
    // then the JPEG codec, then Qt's writer. A failed read above thus falls back to encoding the
    // picture again.
    if (!out.insideProject && out.copy.isEmpty() && JpegCodec::isJpegName(path))
        out.copy = JpegCodec::encode(picture);
    if (!out.insideProject && out.copy.isEmpty()) {
        QBuffer buffer(&out.copy);
        buffer.open(QIODevice::WriteOnly);
        // The copy keeps the source's format. If Qt cannot write it, the copy stays empty and
        // runImportItem() reports that at the item's turn.
        QImageWriter writer(&buffer, info.suffix().toLower().toLatin1());
        if (!writer.write(picture))
            out.copy.clear();
    }
    out.copyEncoded = !out.copy.isEmpty();
    out.thumb = JpegCodec::encode(thumb);
    return out;
}

// Writes the picture, then its thumbnail, and hands back the frame record instead of touching the
// model, which belongs to the GUI thread. File names are chosen here and not in prepareImport(),
// because only now do the files of earlier items exist for uniqueFileName() to avoid.
OrvanRobot::ItemResult OrvanRobot::runImportItem(int index, QFuture<PreparedImport> prepared)
{
    ItemResult result;
    // A default-made future has no result to wait for, so it is turned down before takeResult().
    if (index < 0 || index >= m_importList.size() || !prepared.isValid()) {
        result.code = -1;
        return result;
    }
    const PreparedImport p = takeResult(prepared);
    for (const auto &step : p.steps) {
        if (step.second < 0)
            emit progressActionChanged(step.first);
        else
            emit errorStringChanged(step.first, step.second);
    }
    if (p.code == -1) {
        result.code = -1;
        return result;
    }

    const QString source = m_importList.at(index);
    const QFileInfo info(source);
    const QString target = importTargetDir();
    const QString thumbDir = target + thumbsDirName + QLatin1Char('/');
    // Taken once, so picture and thumbnail carry the same stamp. The base ends at the first dot
    // and the suffix follows the last: "img.v2.jpg" gives "img" and "jpg".
    const QString stamp = Ek::timeStamp();
    // The project file cannot hold a control character: the names made here leave them out.
    const QString base = Ek::fileNameChars(info.fileName().section(QLatin1Char('.'), 0, 0));
    QString pictureName;
    if (p.insideProject) {
        pictureName = info.fileName();
    } else {
        Ek::ensureDir(target);
        pictureName = uniqueFileName(target, base + fullFrameLabel + stamp + QLatin1Char('.')
                                                     + Ek::fileNameChars(info.suffix()));
        const QString copyPath = target + pictureName;
        if (!p.copyEncoded || !FileWriter::write(copyPath, p.copy)) {
            emit errorStringChanged(tr("Cannot copy '%1'' to '%2'").arg(source, copyPath), Ek::Error);
            result.code = -1;
            return result;
        }
    }

    emit progressActionChanged(tr("Import images (save thumb)"));
    Ek::ensureDir(thumbDir);
    const QString thumbName = uniqueFileName(thumbDir, base + thumbFrameLabel + stamp + QLatin1Char('.') + defaultThumbExt);
    if (p.thumb.isEmpty() || !FileWriter::write(thumbDir + thumbName, p.thumb)) {
        emit errorStringChanged(tr("Cannot save thumbnail '%1'").arg(thumbDir + thumbName), Ek::Error);
        // No frame names the copy made for it.
        if (!p.insideProject)
            QFile::remove(target + pictureName);
        result.code = -1;
        return result;
    }

    // The else branch means reference images: other targets have already failed in
    // prepareImport().
    if (m_importTarget == Ek::CapturedImages) {
        result.record.insert(QStringLiteral("capFull"), pictureName);
        result.record.insert(QStringLiteral("capTumb"), thumbName);
        result.record.insert(QStringLiteral("capfullmissing"), false);
    } else {
        result.record.insert(QStringLiteral("refFull"), pictureName);
        result.record.insert(QStringLiteral("refTumb"), thumbName);
        result.record.insert(QStringLiteral("reffullmissing"), false);
    }
    result.record.insert(QStringLiteral("static"), -1);
    return result;
}

void OrvanRobot::applyImportRecord(const ItemResult &result)
{
    // The model may have been deleted during the job; the imported files then stay without a
    // frame.
    if (!m_model)
        return;
    // Later items follow the first one instead of landing on it again.
    const int row = qMax(m_model->currentIndex(), 0) + m_index;
    // With 6 frames and the current index staying at 4, the first two files fill rows 4 and 5, and
    // the third, aimed at row 6, is appended. m_index must still be this item's own.
    if (row < m_model->framesCount())
        m_model->modifyFrame(result.record, row, true);
    else
        m_model->appendFrame(result.record, false, -1, true, false, true);
}
