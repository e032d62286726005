/*
 * Makes one frame ready and puts it out, in two halves. prepareFrame() loads, fits, mirrors and
 * stamps the picture, then converts or encodes it in memory; outputFrame() sends the collected
 * messages and writes the result at the frame's turn. runFrameItem() joins them through a future
 * and gives the bytes back to the budget, while processFrame() runs both in one call. With the
 * timecode on, computeOverlayRect() must have run first.
 */
#include "render/orvanrobot.h"

#include "render/jpegcodec.h"
#include "render/qvideoencoder.h"
#include "shell/filewriter.h"
#include "shell/globalconstants.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QThreadPool>

namespace {

// The file extension and the format name for QImageWriter, which need not be the same text.
struct ExportFormat
{
    const char *extension;
    const char *writerFormat;
};

// Indexed by ExportPicFormats.
const ExportFormat exportFormats[] = {{"png", "png"}, {"jpg", "JPEG"}, {"tif", "tif"}, {"webp", "webp"}};

// Must hold before exportFormats is indexed. A new format needs both a row in the table and a
// place in this range.
bool validExportFormat(int format)
{
    return format >= Ek::ExportPNG && format <= Ek::ExportWEBP;
}

} // namespace

// The band is three box heights tall at the bottom edge and the box fills its middle third. With a
// text 500 wide and 22 high in a 1280x720 picture, the box is 516x30 at (382, 660) and the band
// covers rows 630 to 719.
void OrvanRobot::computeOverlayRect()
{
    if (!m_timecode) {
        m_band = QRect();
        return;
    }
    m_font.setPixelSize(18);
    const QFontMetrics metrics(m_font);
    // A fixed sample is measured, not the real text, so the box keeps its size from frame to
    // frame. timecodeText() cuts scene and layer to five characters to match it.
    const int tw = metrics.horizontalAdvance(QStringLiteral("Scene: 00000, Layer: 00000    9999999    99:99:99:99"));
    const int th = metrics.height();
    const int boxW = tw + 16;
    const int boxH = th + 8;
    m_band = QRect(QPoint(0, m_height - 3 * boxH), QPoint(m_width - 1, m_height - 1));
    m_box = QRect((m_width - boxW) / 2, m_band.top() + boxH, boxW, boxH);
}

// At 25 FPS, 93784 frames done are 3751 whole seconds and 9 frames: 1 hour, 2 minutes, 31 seconds,
// 9 frames. With no frame rate the whole count stays in the last field.
QString OrvanRobot::timecodeText(int done) const
{
    int hours = 0;
    int minutes = 0;
    int seconds = 0;
    int frames = done;
    if (m_fps > 0) {
        const int s = done / m_fps;
        hours = s / 3600;
        minutes = (s / 60) % 60;
        seconds = s % 60;
        frames = done - s * m_fps;
    }
    // One pass over the pattern, so a scene or layer text holding "%1" stays as it is.
    return QStringLiteral("%1, %2    %3    %4:%5:%6:%7")
            .arg(tr("Scene: %1").arg(m_scene.left(5)), tr("Layer: %1").arg(m_layer.left(5)),
                 Ek::formatNumber(done, 7), Ek::formatNumber(hours, 2), Ek::formatNumber(minutes, 2),
                 Ek::formatNumber(seconds, 2), Ek::formatNumber(frames, 2));
}

// An empty band only adds a message; the code stays 0, so the frame goes out without its timecode.
void OrvanRobot::drawTimecode(QImage &picture, int done, PreparedFrame &out) const
{
    if (m_band.isEmpty()) {
        out.messages.append({tr("Error drawing timecode"), Ek::Error});
        return;
    }
    QPainter painter(&picture);
    painter.fillRect(m_box, Qt::black);
    painter.setPen(Qt::white);
    painter.setFont(m_font);
    painter.drawText(m_band, Qt::AlignCenter, timecodeText(done));
}

// Runs on several threads at once, so it changes no member and emits nothing. A missing or
// unreadable picture sets -1 and ends the job at this frame; one too small for the crop is only
// reported.
OrvanRobot::PreparedFrame OrvanRobot::prepareFrame(int jobType, int index, int done, const Frame &frame) const
{
    PreparedFrame out;
    if (index < 0 || index >= m_frames.size()) {
        qDebug().noquote() << QStringLiteral("Out of range %1, m_end=%2, total=%3").arg(index).arg(m_end).arg(m_frames.size());
        out.messages.append({tr("Frame #%1 is out of range").arg(index), Ek::Error});
        out.code = -1;
        return out;
    }
    if (frame.capFull.isEmpty()) {
        out.messages.append({tr("Frame #%1 has no captured image").arg(index), Ek::Error});
        out.code = -1;
        return out;
    }
    const QString path = m_projectDir + capturedDirName + QLatin1Char('/') + frame.capFull;
    bool refused = false;
    // A picture that is only scaled down is decoded at no more than the size it is scaled to.
    const QSize atLeast = m_crop ? QSize() : QSize(m_width, m_height);
    // With cropping the size passed is empty and sets no lower limit, since the cut is taken from
    // the picture at its full size.
    QImage picture = JpegCodec::isJpegName(path) ? JpegCodec::decode(path, nullptr, &refused, atLeast) : QImage();
    if (picture.isNull() && (refused || !picture.load(path, imageFormatForFile(path).constData()))) {
        out.messages.append({tr("Cannot load") + QLatin1Char(' ') + path + QStringLiteral(". ") + tr("Skipping image"),
                             Ek::Error});
        out.code = -1;
        return out;
    }

    const QSize size(m_width, m_height);
    if (picture.size() != size) {
        // Without cropping, or with a picture too small on either side, the whole picture is
        // stretched to the output size and its proportions are not kept.
        if (!m_crop || picture.width() < m_width || picture.height() < m_height) {
            if (m_crop)
                out.messages.append({tr("Image #%1 is smaller than should be.").arg(index), Ek::Error});
            picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        } else {
            // Cuts from the centre: 1920x1080 to 1280x720 starts at (320, 180).
            const int left = picture.width() > m_width ? (picture.width() - m_width) / 2 : 0;
            const int top = picture.height() > m_height ? (picture.height() - m_height) / 2 : 0;
            picture = picture.copy(left, top, m_width, m_height);
        }
    }
    // Before the timecode is drawn, or its text would be mirrored too.
    if (frame.mirrored)
        picture = picture.mirrored(true, false);
    // QPainter cannot draw on an indexed image, and the steps below then meet just these two
    // formats.
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32)
        picture = picture.convertToFormat(QImage::Format_ARGB32);
    if (m_timecode)
        drawTimecode(picture, done, out);

    // `held` has to match what is really kept, because runFrameItem() subtracts it from the
    // budget. An unknown export format or an encoder without an open file ends in the last branch,
    // with the plain picture.
    if (jobType == Ek::ExportFrames && validExportFormat(m_exportFormat)) {
        // Encoded here, written at the item's turn.
        QBuffer buffer(&out.encoded);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, exportFormats[m_exportFormat].writerFormat);
        // -1 leaves the choice to Qt's writer; PNG and TIFF keep it, as does JPEG when m_quality
        // is outside 1 to 100.
        int quality = -1;
        if (m_exportFormat == Ek::ExportJPG)
            quality = (m_quality >= 1 && m_quality <= 100) ? m_quality : -1;
        else if (m_exportFormat == Ek::ExportWEBP)
            quality = 100;
        writer.setQuality(quality);
        // Empty bytes are the sign of a failed encoding; outputFrame() reports them as a failed
        // save.
        if (!writer.write(picture))
            out.encoded.clear();
        out.held = out.encoded.size();
    } else if (jobType == Ek::RenderVideo && m_encoder && m_encoder->isFileOpen()) {
        // Converted here, side by side with the other frames, so that the writer only encodes.
        out.video = m_encoder->convertPicture(picture);
        out.held = out.video ? m_encoder->pictureBytes() : 0;
    } else {
        out.picture = picture;
        out.held = picture.sizeInBytes();
    }
    return out;
}

// Numbered by position in the frame list, so a range starting at frame 40 starts with number 40.
// The export format must be valid.
QString OrvanRobot::exportPath(int index) const
{
    return m_outDir
            + QStringLiteral("%1_%2.%3").arg(m_prefix, Ek::formatNumber(index, 6),
                                             QLatin1String(exportFormats[m_exportFormat].extension));
}

// Must be called in frame order, as the video takes frames as they come. -1 ends the job; an image
// that cannot be saved is reported and answers 0, so the export goes on.
int OrvanRobot::outputFrame(int jobType, int index, PreparedFrame prepared)
{
    // Sent before the code is looked at, so a frame that ends the job still tells why.
    for (const auto &message : std::as_const(prepared.messages))
        emit errorStringChanged(message.first, message.second);
    if (prepared.code == -1)
        return -1;

    switch (jobType) {
    case Ek::RenderVideo: {
        if (!m_encoder)
            return -1;
        // A picture the writer refused to convert goes on as a frame it did not handle.
        const int code = prepared.picture.isNull() ? m_encoder->encodePicture(prepared.video)
                                                   : m_encoder->encodeFrame(prepared.picture);
        // A video that lost a packet (a full disk) can no longer be whole: the job ends.
        if (m_encoder->writeFailed()) {
            emit errorStringChanged(
                    tr("Cannot write the video file %1").arg(QVideoEncoder::fileNameFor(m_outBase, m_formatName)),
                    Ek::Error);
            return -1;
        }
        return code;
    }
    case Ek::ExportFrames: {
        // Asked again for each frame, since the folder may disappear during a long export.
        if (!QFileInfo(m_outDir).isDir()) {
            emit errorStringChanged(tr("Export: Target dir does not exist or is not readable %1").arg(m_outDir),
                                    Ek::Error);
            return -1;
        }
        if (!validExportFormat(m_exportFormat))
            return -1;
        const QString path = exportPath(index);
        // The prefix was cleaned; a name that still leaves the folder is not written.
        const bool inside = QDir::cleanPath(QFileInfo(path).absolutePath()) == QDir::cleanPath(m_outDir);
        // An existing file is replaced only once the new one is written whole.
        if (!inside || prepared.encoded.isEmpty() || !FileWriter::write(path, prepared.encoded)) {
            qDebug().noquote() << "Failed to save " + QLatin1Char('"') + path + QLatin1Char('"');
            emit errorStringChanged(tr("Failed to save %1").arg(path), Ek::Error);
        }
        return 0;
    }
    default:
        return -1;
    }
}

// Meant for a task on the global pool. Without the release, waiting tasks could hold all its
// threads while the work they wait for never starts; each release needs its reserve afterwards.
template<typename T>
T OrvanRobot::takeResult(QFuture<T> future)
{
    if (!future.isFinished()) {
        QThreadPool::globalInstance()->releaseThread();
        future.waitForFinished();
        QThreadPool::globalInstance()->reserveThread();
    }
    return future.result();
}

// The body is visible only here, but the import code calls it too and would not link without
// these. A new result type needs its own line.
template OrvanRobot::PreparedFrame OrvanRobot::takeResult(QFuture<PreparedFrame>);
template OrvanRobot::PreparedImport OrvanRobot::takeResult(QFuture<PreparedImport>);

// The bytes are given back only after the output, whether it worked or not; otherwise the budget
// would shrink with every failed frame.
OrvanRobot::ItemResult OrvanRobot::runFrameItem(int jobType, int index, QFuture<PreparedFrame> prepared)
{
    ItemResult result;
    PreparedFrame frame = takeResult(prepared);
    const qint64 held = frame.held;
    result.code = outputFrame(jobType, index, std::move(frame));
    m_aheadBytes -= held;
    return result;
}

// Prepares and outputs the current frame in the calling thread, leaving the byte budget alone. An
// index out of range passes an empty frame, and prepareFrame() rejects the index itself.
int OrvanRobot::processFrame(int jobType)
{
    const Frame frame = (m_index >= 0 && m_index < m_frames.size()) ? m_frames.at(m_index) : Frame();
    return outputFrame(jobType, m_index, prepareFrame(jobType, m_index, m_done, frame));
}
