#include "render/jpegcodec.h"

#include <QFileInfo>
#include <QImageReader>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <jpeglib.h>
}

namespace {

struct ErrorManager
{
    jpeg_error_mgr pub;
    std::jmp_buf jump;
};

void errorExit(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<ErrorManager *>(info->err)->jump, 1);
}

void silentMessage(j_common_ptr) {}

// Kept apart from C++ objects with destructors, which a longjmp would skip.
bool decodeInto(FILE *file, QImage &image, std::vector<uchar> *scratch)
{
    jpeg_decompress_struct info;
    ErrorManager error;
    info.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = errorExit;
    error.pub.output_message = silentMessage;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRX; // the memory order of Format_RGB32
    // The header may claim any size: beyond Qt's image allocation limit the picture is refused,
    // as Qt's own reader refuses it, before libjpeg or we take any memory for it.
    const quint64 bytes = quint64(info.image_width) * info.image_height * 4;
    const int limitMb = QImageReader::allocationLimit();
    if (limitMb > 0 && bytes > quint64(limitMb) * 1024 * 1024) {
        jpeg_destroy_decompress(&info);
        return false;
    }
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

QImage JpegCodec::decode(const QString &path, std::vector<uchar> *scratch)
{
    FILE *file = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!file)
        return QImage();
    QImage image;
    const bool ok = decodeInto(file, image, scratch);
    std::fclose(file);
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
