#include "render/jpegcodec.h"

#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
#include <jerror.h>
}

namespace {

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Set between setjmp and longjmp, so volatile.
    volatile bool oneScan = false; // a single Huffman-coded scan, known once the header is read
    volatile bool truncated = false;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void silentMessage(j_common_ptr) {}

// libjpeg only warns when the data of a picture ends early and then decodes every remaining line
// as grey. Such a picture is refused at the first sign: the decoder needs data past an end marker
// (a cut file gets a fake one from the source), or the file ends where further scans may follow.
// In a picture with restart intervals a short segment before a restart marker is corrupt data, not
// an early end, and stays a warning; so does a missing end marker after a whole single-scan picture.
void decodeMessage(j_common_ptr info, int level)
{
    if (level >= 0)
        return;
    auto *error = reinterpret_cast<ErrorManager *>(info->err);
    const auto *decoder = reinterpret_cast<j_decompress_ptr>(info);
    const int marker = decoder->unread_marker;
    const bool restart = decoder->restart_interval != 0 && marker >= JPEG_RST0 && marker <= JPEG_RST0 + 7;
    const bool pastEnd = error->pub.msg_code == JWRN_HIT_MARKER && !restart;
    const bool fileEnded = error->pub.msg_code == JWRN_JPEG_EOF && !error->oneScan;
    if (pastEnd || fileEnded) {
        error->truncated = true;
        std::longjmp(error->jump, 1);
    }
    ++error->pub.num_warnings;
}

// Kept apart from C++ objects with destructors, which a longjmp would skip.
// False with `refused` set for a picture Qt's reader would show no better: cut short, or too large.
// Eighths of the full size: the smallest that still covers `atLeast`, 8 without one.
int scaleEighths(QSize source, QSize atLeast)
{
    if (!atLeast.isValid() || atLeast.isEmpty())
        return 8;
    for (int m = 1; m < 8; ++m) {
        // libjpeg rounds the scaled size up.
        if ((qint64(source.width()) * m + 7) / 8 >= atLeast.width() && (qint64(source.height()) * m + 7) / 8 >= atLeast.height())
            return m;
    }
    return 8;
}

bool decodeInto(FILE *file, QImage &image, std::vector<uchar> *scratch, bool &refused, QSize atLeast)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    error.pub.emit_message = decodeMessage;
    error.pub.output_message = silentMessage;
    if (setjmp(error.jump)) {
        refused = error.truncated;
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    error.oneScan = !jpeg_has_multiple_scans(&info) && !info.arith_code;
    info.out_color_space = JCS_EXT_BGRX; // the memory order of Format_RGB32
    // The header may claim any size: beyond Qt's image allocation limit the picture is refused,
    // as Qt's own reader refuses it, before libjpeg or we take any memory for it.
    const quint64 bytes = quint64(info.image_width) * info.image_height * 4;
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb > 0 && bytes > quint64(limitMb) * 1024 * 1024) {
        refused = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.scale_num = unsigned(scaleEighths(QSize(int(info.image_width), int(info.image_height)), atLeast));
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    if (scratch) {
        const size_t stride = size_t(info.output_width) * 4;
        scratch->resize(stride * info.output_height);
        image = QImage(scratch->data(), int(info.output_width), int(info.output_height), qsizetype(stride),
                       QImage::Format_RGB32);
    } else {
        image = QImage(int(info.output_width), int(info.output_height), QImage::Format_RGB32);
    }
    if (image.isNull()) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.scanLine(int(info.output_scanline));
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool encodeInto(const QImage &image, int quality, unsigned char **buffer, unsigned long *size)
{
    jpeg_compress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    error.pub.output_message = silentMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, buffer, size);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    info.input_components = 4;
    info.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    // The density Qt's own writer stores: dots per inch from the picture.
    info.density_unit = 1;
    info.X_density = UINT16(qRound(image.dotsPerMeterX() * 0.0254));
    info.Y_density = UINT16(qRound(image.dotsPerMeterY() * 0.0254));
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(image.constScanLine(int(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

bool JpegCodec::isJpegName(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg");
}

QSize JpegCodec::decodedSize(QSize source, QSize atLeast)
{
    const qint64 m = scaleEighths(source, atLeast);
    return QSize(int((source.width() * m + 7) / 8), int((source.height() * m + 7) / 8));
}

QImage JpegCodec::decode(const QString &path, std::vector<uchar> *scratch, bool *refused, QSize atLeast)
{
    if (refused)
        *refused = false;
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QImage();
    QImage image;
    bool broken = false;
    const bool ok = decodeInto(file, image, scratch, broken, atLeast);
    std::fclose(file);
    if (refused)
        *refused = !ok && broken;
    return ok ? image : QImage();
}

QByteArray JpegCodec::encode(const QImage &picture, int quality)
{
    const QImage rgb = (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
            ? picture
            : picture.convertToFormat(QImage::Format_RGB32);
    if (rgb.isNull())
        return QByteArray();
    unsigned char *buffer = nullptr;
    unsigned long size = 0;
    const bool ok = encodeInto(rgb, quality < 0 ? 75 : qMin(quality, 100), &buffer, &size);
    QByteArray bytes;
    if (ok && buffer)
        bytes = QByteArray(reinterpret_cast<const char *>(buffer), qsizetype(size));
    std::free(buffer);
    return bytes;
}
