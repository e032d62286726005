/*
 * Turns a run of equally sized QImages into one video file with FFmpeg's encoders, muxer and
 * scaler. createVideoFile() picks a table row by format id, opens the encoders and the file and
 * writes the header; only then is m_open set, which conversion and encoding check first. Each
 * picture is converted to the encoder's pixel format, stamped with a frame number, encoded and
 * muxed, followed by one generated audio frame where the format has audio. closeVideoFile() drains
 * the encoders and writes the trailer before releaseContext() frees everything. Conversion shares
 * just a locked pool of scaler contexts; encoding and muxing state has no lock.
 */
#include "render/qvideoencoder.h"

#include <QDate>
#include <QDebug>

#include <cmath>
#include <cstdio>
#include <new>
#include <utility>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace {

// One output format: how the file is named and which encoders fill it. An audio id of
// AV_CODEC_ID_NONE means the file gets no audio stream.
struct FormatRow
{
    const char *id;
    // Goes between the base name and the dot. It keeps the two avi rows apart: base "clip" gives
    // clip.avi for "mpeg" and clip-uncompressed.avi for "raw".
    const char *suffix;
    // Also decides the container, since createVideoFile() has FFmpeg guess the muxer from the
    // finished file name.
    const char *extension;
    AVCodecID video;
    const char *videoName; // preferred encoder, else the first one FFmpeg has for the id
    AVCodecID audio;
};

// The first row doubles as the fallback for unknown ids, so reordering the table changes that
// default.
const FormatRow formatTable[] = {
    {"mpeg", "", "avi", AV_CODEC_ID_MPEG4, nullptr, AV_CODEC_ID_MP2},
    {"webm", "", "webm", AV_CODEC_ID_VP8, "libvpx", AV_CODEC_ID_VORBIS},
    {"ogv", "", "ogv", AV_CODEC_ID_THEORA, "libtheora", AV_CODEC_ID_VORBIS},
    {"webp", "", "webp", AV_CODEC_ID_WEBP, "libwebp_anim", AV_CODEC_ID_NONE},
    {"apng", "", "apng", AV_CODEC_ID_APNG, nullptr, AV_CODEC_ID_NONE},
    {"raw", "-uncompressed", "avi", AV_CODEC_ID_RAWVIDEO, nullptr, AV_CODEC_ID_MP2},
};

// Matches without regard to case, so "WebM" finds the "webm" row. An unknown or empty id is not an
// error: it gets the first row, and fileNameFor() and createVideoFile() agree on that because both
// look up here.
const FormatRow &formatRow(const QString &id)
{
    for (const FormatRow &row : formatTable) {
        if (id.compare(QLatin1String(row.id), Qt::CaseInsensitive) == 0)
            return row;
    }
    return formatTable[0];
}

// Tries the encoder by name first, because one codec id can have several encoders and an FFmpeg
// build may lack the preferred one. Returns null, after logging the codec's name, when the build
// has none for the id.
const AVCodec *findEncoder(AVCodecID id, const char *preferred)
{
    if (preferred) {
        if (const AVCodec *c = avcodec_find_encoder_by_name(preferred))
            return c;
    }
    const AVCodec *c = avcodec_find_encoder(id);
    if (!c)
        qDebug().noquote() << QStringLiteral("Could not find encoder for %1").arg(QLatin1String(avcodec_get_name(id)));
    return c;
}

// YUV 4:2:0 where the encoder takes it, else the encoder's first format (APNG takes RGB only).
AVPixelFormat videoPixelFormat(const AVCodec *codec)
{
    // A null list means the encoder does not state its formats, so there is nothing to search and
    // 4:2:0 is assumed.
    if (!codec->pix_fmts)
        return AV_PIX_FMT_YUV420P;
    for (const AVPixelFormat *p = codec->pix_fmts; *p != AV_PIX_FMT_NONE; ++p) {
        if (*p == AV_PIX_FMT_YUV420P)
            return AV_PIX_FMT_YUV420P;
    }
    return codec->pix_fmts[0];
}

} // namespace

QVideoEncoder::QVideoEncoder() = default;

// A file still open is finished here, trailer included. The call is virtual, but during
// destruction it resolves to this class's own version, so an override in a derived class does not
// run.
QVideoEncoder::~QVideoEncoder()
{
    closeVideoFile();
}

// The phase t and its step tincr are references into the caller's state, so the next call
// continues the wave where this one stopped, without a jump between frames. tincr2 raises the step
// after each sample, which makes the pitch climb slowly.
void QVideoEncoder::fillTone(int16_t *data, int samples, int channels, float &t, float &tincr, float tincr2)
{
    for (int j = 0; j < samples; ++j) {
        // The cast drops the fraction towards zero: sin(t) = 0.57 gives 5 and -0.57 gives -5.
        // Values stay within -10 to 10 of a 16-bit range, hence practically silent.
        const auto v = static_cast<int16_t>(std::sin(t) * 10);
        // The same value goes to each channel in turn, so data must have room for samples *
        // channels values.
        for (int i = 0; i < channels; ++i)
            *data++ = v;
        t += tincr;
        tincr += tincr2;
    }
}

QString QVideoEncoder::fileNameFor(const QString &base, const QString &format)
{
    const FormatRow &row = formatRow(format);
    return base + QLatin1String(row.suffix) + QLatin1Char('.') + QLatin1String(row.extension);
}

// Logs the reason on success too, where it is empty.
QVariantMap QVideoEncoder::makeEncoderResult(bool ok, const QString &reason)
{
    qDebug() << reason;
    return {{QStringLiteral("ok"), ok}, {QStringLiteral("reason"), reason}};
}

// Names FFmpeg's own error codes. System errors, such as a missing folder or denied access, reach
// the default branch, which gives the file name instead of the cause.
QString QVideoEncoder::openErrorText(int code, const QString &fileName)
{
    switch (code) {
    case AVERROR_BSF_NOT_FOUND: return QStringLiteral("BSF not found");
    case AVERROR_BUFFER_TOO_SMALL: return QStringLiteral("Buffer too small");
    case AVERROR_DEMUXER_NOT_FOUND: return QStringLiteral("Demuxer not found");
    case AVERROR_ENCODER_NOT_FOUND: return QStringLiteral("Encoder not found");
    case AVERROR_EOF: return QStringLiteral("EOF error");
    case AVERROR_EXTERNAL: return QStringLiteral("External error");
    case AVERROR_FILTER_NOT_FOUND: return QStringLiteral("Filter not found");
    case AVERROR_INVALIDDATA: return QStringLiteral("Invalid data");
    case AVERROR_MUXER_NOT_FOUND: return QStringLiteral("Muxer not found");
    case AVERROR_OPTION_NOT_FOUND: return QStringLiteral("Option not found");
    case AVERROR_PROTOCOL_NOT_FOUND: return QStringLiteral("Protocol not found");
    case AVERROR_STREAM_NOT_FOUND: return QStringLiteral("Stream not found");
    case AVERROR_BUG: return QStringLiteral("Unknown error");
    default: return tr("Could not open '%1'\n").arg(fileName);
    }
}

// Builds the writer step by step; each failing step calls releaseContext() and returns the reason,
// so a failed open leaves no half-built state behind. m_fileName and m_audioOn keep the values of
// the attempt even then.
QVariantMap QVideoEncoder::createVideoFile(const QString &fileName, int width, int height, int bitRate,
                                           int gop, int fps, const QString &format)
{
    // A second open on the same writer first finishes the file it holds.
    if (m_formatContext)
        closeVideoFile();

    m_videoStream = EncoderStream();
    m_audioStream = EncoderStream();
    m_writeFailed = false;
    m_width = width;
    m_height = height;
    m_bitRate = bitRate;
    m_gop = gop;

    const FormatRow &row = formatRow(format);
    m_audioOn = row.audio != AV_CODEC_ID_NONE;
    m_fileName = fileNameFor(fileName, format);
    const QByteArray utf8 = m_fileName.toUtf8();

    // Only the name is looked at here; the file need not exist.
    m_outputFormat = av_guess_format(nullptr, utf8.constData(), nullptr);
    if (!m_outputFormat) {
        qDebug() << "Could not deduce output format from file extension: using MPEG.";
        m_outputFormat = av_guess_format("mpeg", nullptr, nullptr);
    }

    m_formatContext = avformat_alloc_context();
    if (!m_formatContext || !m_outputFormat) {
        releaseContext();
        return makeEncoderResult(false, tr("Error allocating format context"));
    }
    m_formatContext->oformat = m_outputFormat;
    // The context owns this string and releases it with FFmpeg's allocator in
    // avformat_free_context(), so it has to come from av_strdup() and not point into utf8.
    m_formatContext->url = av_strdup(utf8.constData());
    const QDate today = QDate::currentDate();
    // The tag holds the whole date as day-month-year, without zero padding.
    const QByteArray year = QStringLiteral("%1-%2-%3").arg(today.day()).arg(today.month()).arg(today.year()).toUtf8();
    av_dict_set(&m_formatContext->metadata, "year", year.constData(), 0);
    av_dict_set(&m_formatContext->metadata, "comment", "This video was created with Kelvora", 0);
    av_dict_set(&m_formatContext->metadata, "genre", "Action", 0);

    m_videoCodec = findEncoder(row.video, row.videoName);
    if (!m_videoCodec) {
        releaseContext();
        return makeEncoderResult(false, tr("Video codec not found"));
    }
    // The helpers answer with an empty string for success and a reason otherwise. Video is added
    // before audio, which makes it stream 0 and audio stream 1.
    QString failure = addOutputStream(m_videoStream, m_videoCodec, fps);
    if (failure.isEmpty())
        failure = openVideoCodec(m_videoStream, m_videoCodec);
    if (!failure.isEmpty()) {
        releaseContext();
        return makeEncoderResult(false, failure);
    }

    if (m_audioOn) {
        // libvorbis is asked for by name because FFmpeg's built-in Vorbis encoder is marked
        // experimental, and avcodec_open2() refuses such encoders by default.
        m_audioCodec = findEncoder(row.audio, row.audio == AV_CODEC_ID_VORBIS ? "libvorbis" : nullptr);
        if (!m_audioCodec) {
            releaseContext();
            return makeEncoderResult(false, tr("Audio codec not found"));
        }
        failure = addOutputStream(m_audioStream, m_audioCodec, fps);
        if (failure.isEmpty())
            failure = openAudioCodec(m_audioStream, m_audioCodec);
        if (!failure.isEmpty()) {
            releaseContext();
            return makeEncoderResult(false, failure);
        }
    }

    const size_t bufferSize = size_t(qMax(width, 0)) * size_t(qMax(height, 0)) * 3;
    m_buffer.reset(new (std::nothrow) uint8_t[bufferSize]);
    if (!m_buffer) {
        releaseContext();
        return makeEncoderResult(false, tr("Can't allocate memory for output bitstream"));
    }

    // Stands before the file is opened, so a refused size neither creates nor truncates a file.
    // For example, 1920 passes, while 1921 leaves a remainder of 1 and is refused.
    if (width % 8 != 0 || height % 8 != 0) {
        releaseContext();
        return makeEncoderResult(false, tr("Invalid size. Size must be a multiple of 8"));
    }

    // Muxers with AVFMT_NOFILE do their own input and output and must not be given a pb;
    // releaseContext() tests the same flag before closing.
    if (!(m_outputFormat->flags & AVFMT_NOFILE)) {
        // Only the file protocol: a name must never reach a network or pipe protocol.
        AVDictionary *options = nullptr;
        av_dict_set(&options, "protocol_whitelist", "file", 0);
        // The explicit prefix keeps a colon in the name from being read as the end of a protocol
        // name.
        const QByteArray url = QByteArrayLiteral("file:") + utf8;
        const int ret = avio_open2(&m_formatContext->pb, url.constData(), AVIO_FLAG_WRITE, nullptr, &options);
        // avio_open2() leaves the options it did not use in the dictionary, so it is freed whether
        // or not the open worked.
        av_dict_free(&options);
        if (ret < 0) {
            const QString reason = openErrorText(ret, m_fileName);
            releaseContext();
            return makeEncoderResult(false, reason);
        }
    }

    // Needs both streams' codec parameters, which is why the encoders are opened first. The muxer
    // may replace the streams' time bases here, so packets are rescaled later in
    // writeEncodedPacket().
    if (avformat_write_header(m_formatContext, nullptr) < 0) {
        releaseContext();
        return makeEncoderResult(false, tr("Error occurred when opening output file"));
    }

    // Set last: closeVideoFile() drains and writes a trailer only when this is true, and a trailer
    // without a header would be invalid.
    m_open = true;
    return makeEncoderResult(true, QString());
}

// Creates the stream and an encoder context with its settings, but does not open the encoder. The
// stream belongs to m_formatContext, the encoder context to ost; on failure the caller frees both
// through releaseContext().
QString QVideoEncoder::addOutputStream(EncoderStream &ost, const AVCodec *codec, int fps)
{
    ost.st = avformat_new_stream(m_formatContext, nullptr);
    if (!ost.st) {
        qDebug() << "Could not allocate stream";
        return QStringLiteral("Could not allocate stream");
    }
    ost.st->id = int(m_formatContext->nb_streams) - 1;
    ost.enc = avcodec_alloc_context3(codec);
    if (!ost.enc) {
        qDebug() << "Could not alloc an encoding context";
        return QStringLiteral("Could not alloc an encoding context");
    }
    AVCodecContext *c = ost.enc;

    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        c->codec_id = codec->id;
        c->bit_rate = m_bitRate;
        // MPEG-4 quantisers end at 31; the other encoders map the range themselves.
        c->qmin = 4;
        c->qmax = codec->id == AV_CODEC_ID_MPEG4 ? 31 : 56;
        c->width = m_width;
        c->height = m_height;
        // Guards the time base against a zero or negative rate: fps 0 becomes 1, giving 1/1 rather
        // than 1/0.
        const int rate = qMax(fps, 1);
        // One tick is one frame, so a picture's timestamp is simply its number: at 25 fps, frame
        // 50 starts at 50 * 1/25 = 2 seconds.
        c->time_base = AVRational{1, rate};
        c->framerate = AVRational{rate, 1};
        ost.st->time_base = c->time_base;
        // VP8 ignores the caller's gop and places keyframes at most 120 frames apart.
        c->gop_size = codec->id == AV_CODEC_ID_VP8 ? 120 : m_gop;
        c->pix_fmt = videoPixelFormat(codec);
        // The encoder uses its own threads (slices or frames, as it supports).
        c->thread_count = 0;
    } else if (codec->type == AVMEDIA_TYPE_AUDIO) {
        c->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
        c->bit_rate = 64000;
        c->sample_rate = 44100;
        // The list ends with a zero. 44100 Hz is kept if listed, otherwise the first listed rate
        // is taken; without a list 44100 stands.
        if (codec->supported_samplerates) {
            bool listed = false;
            for (const int *r = codec->supported_samplerates; *r; ++r)
                listed = listed || *r == 44100;
            if (!listed)
                c->sample_rate = codec->supported_samplerates[0];
        }
        const AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        const AVChannelLayout *layout = &stereo;
        // Same choice for the channels: stereo if the encoder lists it, else its first layout.
        // This list ends at an entry with no channels.
        if (codec->ch_layouts) {
            bool listed = false;
            for (const AVChannelLayout *l = codec->ch_layouts; l->nb_channels; ++l)
                listed = listed || av_channel_layout_compare(l, &stereo) == 0;
            if (!listed)
                layout = &codec->ch_layouts[0];
        }
        av_channel_layout_copy(&c->ch_layout, layout);
        // One tick is one sample, so audio timestamps are running sample counts.
        c->time_base = AVRational{1, c->sample_rate};
        ost.st->time_base = c->time_base;
    }

    // Such containers keep codec headers once in the file header instead of in the packets. The
    // flag works only if set before avcodec_open2(), which then puts those headers in the
    // context's extradata.
    if (m_formatContext->oformat->flags & AVFMT_GLOBALHEADER)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    return QString();
}

QString QVideoEncoder::openVideoCodec(EncoderStream &ost, const AVCodec *codec)
{
    AVCodecContext *c = ost.enc;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        qDebug() << "Could not open video codec";
        return QStringLiteral("Could not open video codec");
    }
    // Each picture arrives converted to the encoder's format in a frame of its own
    // (convertPicture), so the stream keeps no frame and no temporary picture.
    m_pixelFormat = c->pix_fmt;
    // Must follow avcodec_open2(), since opening can fill in values, extradata among them, that
    // the muxer needs for the header.
    if (avcodec_parameters_from_context(ost.st->codecpar, c) < 0) {
        qDebug() << "Could not copy the stream parameters";
        return QStringLiteral("Could not copy the stream parameters");
    }
    return QString();
}

// Opens the encoder, then prepares two frames of equal length: tmpFrame takes the generated 16-bit
// tone and frame takes the same samples in the encoder's format, with swrCtx converting between
// them.
QString QVideoEncoder::openAudioCodec(EncoderStream &ost, const AVCodec *codec)
{
    AVCodecContext *c = ost.enc;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        qDebug() << "Could not open audio codec";
        return QStringLiteral("Could not open audio codec");
    }
    ost.t = 0;
    // The phase step for a 110 Hz sine: at 44100 Hz, 2π * 110 / 44100 is about 0.0157 radians a
    // sample. Dividing it by the rate again for tincr2 makes the step grow by its starting value
    // each second, so 110 Hz reaches 220 Hz after one second.
    ost.tincr = float(2 * M_PI * 110.0 / c->sample_rate);
    ost.tincr2 = ost.tincr / float(c->sample_rate);

    // frame_size is known only once the encoder is open. Encoders that take frames of varying
    // length set no size of their own, so 10000 samples are used for them.
    const int samples = (codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) ? 10000 : c->frame_size;

    // Has two failure values: null when the frame itself could not be allocated, and the pointer
    // value -1 when its sample buffer could not. The loop below must test for both before storing
    // the pointer, as -1 must never reach av_frame_free().
    auto allocAudio = [&](AVSampleFormat fmt) -> AVFrame * {
        AVFrame *f = av_frame_alloc();
        if (!f)
            return nullptr;
        f->format = fmt;
        av_channel_layout_copy(&f->ch_layout, &c->ch_layout);
        f->sample_rate = c->sample_rate;
        f->nb_samples = samples;
        if (samples > 0 && av_frame_get_buffer(f, 0) < 0) {
            av_frame_free(&f);
            return reinterpret_cast<AVFrame *>(-1);
        }
        return f;
    };
    // Each frame is stored in ost as soon as it exists, so if the second one fails,
    // releaseContext() still frees the first.
    for (AVFrame **target : {&ost.frame, &ost.tmpFrame}) {
        AVFrame *f = allocAudio(target == &ost.frame ? c->sample_fmt : AV_SAMPLE_FMT_S16);
        if (!f) {
            qDebug() << "Error allocating an audio frame";
            return QStringLiteral("Error allocating an audio frame");
        }
        if (f == reinterpret_cast<AVFrame *>(-1)) {
            qDebug() << "Error allocating an audio buffer";
            return QStringLiteral("Error allocating an audio buffer");
        }
        *target = f;
    }

    if (avcodec_parameters_from_context(ost.st->codecpar, c) < 0) {
        qDebug() << "Could not copy the stream parameters";
        return QStringLiteral("Could not copy the stream parameters");
    }

    // Output settings come first, then input. Rate and layout are equal on both sides, so only the
    // sample format changes.
    if (swr_alloc_set_opts2(&ost.swrCtx, &c->ch_layout, c->sample_fmt, c->sample_rate, &c->ch_layout,
                            AV_SAMPLE_FMT_S16, c->sample_rate, 0, nullptr) < 0
        || !ost.swrCtx) {
        qDebug() << "Could not allocate resampler context";
        return QStringLiteral("Could not allocate resampler context");
    }
    if (swr_init(ost.swrCtx) < 0) {
        qDebug() << "Failed to initialize the resampling context";
        return QStringLiteral("Failed to initialize the resampling context");
    }
    return QString();
}

// Converts without touching stream state, so several threads can run it at once; what they share
// for writing is the scaler pool. The size and pixel format it reads are fixed while the file is
// open.
QVideoEncoder::Picture QVideoEncoder::convertPicture(const QImage &picture) const
{
    if (!m_open)
        return Picture();
    // Pictures are not scaled to fit: both the scaler contexts and the encoder are set up for
    // exactly this size.
    if (picture.width() != m_width || picture.height() != m_height) {
        qDebug() << "Got wrong image size";
        return Picture();
    }
    if (picture.format() != QImage::Format_RGB32 && picture.format() != QImage::Format_ARGB32) {
        qDebug() << "QVideoEncoder::get_video_frame: Wrong image format";
        return Picture();
    }
    SwsContext *sws = nullptr;
    {
        // The lock covers only taking a context out, not the conversion. While out of the pool a
        // context belongs to this call alone; an empty pool makes the call build a new one, so the
        // pool grows to the largest number of conversions that ran at once.
        QMutexLocker lock(&m_scalersLock);
        if (!m_scalers.empty()) {
            sws = m_scalers.back();
            m_scalers.pop_back();
        }
    }
    if (!sws) {
        // One thread each: pictures are converted side by side, each in a task of its own.
        sws = sws_alloc_context();
        if (sws) {
            av_opt_set_int(sws, "srcw", m_width, 0);
            av_opt_set_int(sws, "srch", m_height, 0);
            av_opt_set_int(sws, "src_format", AV_PIX_FMT_RGB32, 0);
            av_opt_set_int(sws, "dstw", m_width, 0);
            av_opt_set_int(sws, "dsth", m_height, 0);
            av_opt_set_int(sws, "dst_format", m_pixelFormat, 0);
            av_opt_set_int(sws, "sws_flags", SWS_BICUBIC, 0);
            av_opt_set_int(sws, "threads", 1, 0);
            if (sws_init_context(sws, nullptr, nullptr) < 0)
                sws_freeContext(std::exchange(sws, nullptr));
        }
        if (!sws) {
            qDebug() << "Cannot initialize the conversion context";
            return Picture();
        }
    }
    // The deleter frees the frame together with its pixel buffer when the last Picture goes away,
    // so a converted picture can wait in a queue independently of the QImage.
    Picture out(av_frame_alloc(), [](AVFrame *f) { av_frame_free(&f); });
    AVFrame *src = av_frame_alloc();
    bool ok = out && src;
    if (ok) {
        out->format = m_pixelFormat;
        out->width = m_width;
        out->height = m_height;
        ok = av_frame_get_buffer(out.get(), 32) >= 0;
    }
    if (ok) {
        src->format = AV_PIX_FMT_RGB32;
        src->width = m_width;
        src->height = m_height;
        // Borrows the QImage's pixels without copying. The cast only satisfies the field's type,
        // as the scaler reads from here; with no buffer reference set, freeing src leaves the
        // pixels alone.
        src->data[0] = const_cast<uint8_t *>(picture.constBits());
        src->linesize[0] = int(picture.bytesPerLine());
        ok = sws_scale_frame(sws, out.get(), src) >= 0;
    }
    av_frame_free(&src);
    // The context goes back even after a failed conversion, otherwise releaseContext() would not
    // find it to free it.
    QMutexLocker lock(&m_scalersLock);
    m_scalers.push_back(sws);
    return ok ? out : Picture();
}

// Counts rows padded to a multiple of 32 bytes, as convertPicture() asks for when allocating. In
// 4:2:0, 640x480 gives 640*480 + 2*(320*240) = 460800 bytes. Returns 0 when no file is open.
qint64 QVideoEncoder::pictureBytes() const
{
    return m_open ? av_image_get_buffer_size(AVPixelFormat(m_pixelFormat), m_width, m_height, 32) : 0;
}

// Stamps the picture with the next frame number. A null picture returns before the count moves, so
// a refused picture leaves no gap: the next good one takes its time slot.
AVFrame *QVideoEncoder::get_video_frame(EncoderStream &ost, const Picture &picture)
{
    if (!picture)
        return nullptr;
    // Stops at 1000000 seconds of video, which at 25 fps is 25000000 frames.
    if (av_compare_ts(ost.nextPts, ost.enc->time_base, 1000000, AVRational{1, 1}) >= 0) {
        qDebug() << "get_video_frame: Return NULL";
        return nullptr;
    }
    // The timestamp is written into the shared frame itself, so a Picture passed in twice is
    // stamped anew each time.
    picture->pts = ost.nextPts++;
    return picture.get();
}

int QVideoEncoder::writeEncodedPacket(EncoderStream &ost, AVPacket *pkt)
{
    // A video packet holds one picture for one frame: without it a container ends at the last
    // picture's start and its hold is lost.
    if (&ost == &m_videoStream)
        pkt->duration = 1;
    // Converts from encoder ticks to the muxer's. With 25 fps and a stream time base of 1/1000,
    // timestamp 50 becomes 2000 and the duration of 1 becomes 40. The duration therefore has to be
    // set before this call.
    av_packet_rescale_ts(pkt, ost.enc->time_base, ost.st->time_base);
    pkt->stream_index = ost.st->index;
    // The muxer may hold packets back to order both streams by time. It takes over the packet's
    // data and leaves pkt blank, so the unref in sendAndWrite() is harmless.
    return av_interleaved_write_frame(m_formatContext, pkt);
}

bool QVideoEncoder::sendAndWrite(EncoderStream &ost, AVFrame *frame, const char *encodeError,
                                 const char *writeError)
{
    // Since each call reads packets until the encoder wants more input, the encoder has room when
    // the next frame arrives.
    int ret = avcodec_send_frame(ost.enc, frame);
    if (ret < 0) {
        if (frame)
            qDebug() << encodeError;
        return false;
    }
    AVPacket *pkt = av_packet_alloc();
    if (!pkt)
        return false;
    // One frame may yield no packet or several, because encoders can delay their output. A write
    // error is recorded in m_writeFailed but does not end the loop, so the encoder is still
    // emptied and the result still speaks only for encoding.
    while ((ret = avcodec_receive_packet(ost.enc, pkt)) >= 0) {
        if (pkt->size == 0 && pkt->side_data_elems == 0) {
            av_packet_unref(pkt);
            continue;
        }
        if (writeEncodedPacket(ost, pkt) < 0) {
            qDebug() << writeError;
            m_writeFailed = true;
        }
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    // EAGAIN means the encoder wants another frame, and EOF that a drain is complete; both are the
    // normal ends of the loop.
    if (ret != AVERROR(EAGAIN) && ret != AVERROR_EOF) {
        qDebug() << encodeError;
        return false;
    }
    return true;
}

int QVideoEncoder::writeVideoFrame(const Picture &picture)
{
    AVFrame *frame = get_video_frame(m_videoStream, picture);
    if (!frame)
        return 1;
    if (m_videoStream.enc->codec_id == AV_CODEC_ID_RAWVIDEO)
        qDebug() << "Encoding Raw video frame";
    if (!sendAndWrite(m_videoStream, frame, "Error encoding video frame", "Error while writing video frame"))
        return 1;
    return 0;
}

// Fills tmpFrame with the next stretch of tone and advances nextPts by its sample count. Returns
// null when there is no sample buffer or the 1000000 second limit is reached.
AVFrame *QVideoEncoder::makeToneFrame(EncoderStream &ost)
{
    AVFrame *frame = ost.tmpFrame;
    if (!frame || !frame->data[0]) {
        qDebug() << "frame->data is empty";
        return nullptr;
    }
    if (av_compare_ts(ost.nextPts, ost.enc->time_base, 1000000, AVRational{1, 1}) >= 0)
        return nullptr;
    // The buffer is reused for each frame, so it must not be shared with another holder when it is
    // overwritten.
    if (av_frame_make_writable(frame) < 0)
        return nullptr;
    // Writing through data[0] alone is right because tmpFrame is interleaved 16-bit, with all
    // channels in one plane.
    fillTone(reinterpret_cast<int16_t *>(frame->data[0]), frame->nb_samples, ost.enc->ch_layout.nb_channels,
             ost.t, ost.tincr, ost.tincr2);
    frame->pts = ost.nextPts;
    ost.nextPts += frame->nb_samples;
    return frame;
}

int QVideoEncoder::writeAudioFrame()
{
    EncoderStream &ost = m_audioStream;
    AVCodecContext *c = ost.enc;
    AVFrame *tone = makeToneFrame(ost);
    if (!tone)
        return 1;
    const int64_t dstSamples = av_rescale_rnd(swr_get_delay(ost.swrCtx, c->sample_rate) + tone->nb_samples,
                                              c->sample_rate, c->sample_rate, AV_ROUND_UP);
    Q_UNUSED(dstSamples)
    if (av_frame_make_writable(ost.frame) < 0)
        return 1;
    const int converted = swr_convert(ost.swrCtx, ost.frame->data, ost.frame->nb_samples,
                                      const_cast<const uint8_t **>(tone->extended_data), tone->nb_samples);
    if (converted < 0) {
        fprintf(stderr, "Error while converting\n");
        return 1;
    }
    // The timestamp is the number of samples sent before this frame: with frames of 1152 samples
    // they run 0, 1152, 2304. The count is raised afterwards, by what the resampler really
    // delivered.
    ost.frame->pts = av_rescale_q(ost.samplesCount, AVRational{1, c->sample_rate}, c->time_base);
    ost.samplesCount += converted;
    if (!sendAndWrite(ost, ost.frame, "Error encoding audio frame", "Error while writing audio frame"))
        return 1;
    return 0;
}

int QVideoEncoder::encodeFrame(const QImage &picture)
{
    if (!m_open)
        return -1;
    return encodePicture(convertPicture(picture));
}

// Must be called in display order, as pictures get their time from the order of these calls and
// not from the order of conversion.
int QVideoEncoder::encodePicture(const Picture &picture)
{
    if (!m_open)
        return -1;
    const int video = writeVideoFrame(picture);
    if (!m_audioOn)
        return 0;
    const int audio = writeAudioFrame();
    return qMin(video, audio);
}

// Frees what ost owns and resets it, counters and tone phase included. The stream pointer is just
// dropped, because avformat_free_context() frees the stream. Members still null are fine, so it
// also serves a partly built stream.
void QVideoEncoder::closeOutputStream(EncoderStream &ost)
{
    avcodec_free_context(&ost.enc);
    av_frame_free(&ost.frame);
    av_frame_free(&ost.tmpFrame);
    swr_free(&ost.swrCtx);
    ost = EncoderStream();
}

// Frees everything from any state: fully open, partly built or already released. Takes no lock on
// the scaler pool, so no conversion may be running. The file name, m_audioOn and m_writeFailed are
// left for callers to read afterwards.
void QVideoEncoder::releaseContext()
{
    for (SwsContext *sws : m_scalers)
        sws_freeContext(sws);
    // The contexts are built for one size and pixel format, so none may survive into the next
    // file.
    m_scalers.clear();
    closeOutputStream(m_videoStream);
    closeOutputStream(m_audioStream);
    if (m_formatContext) {
        // Closing writes what the file's buffer still holds.
        if (m_outputFormat && !(m_outputFormat->flags & AVFMT_NOFILE) && avio_closep(&m_formatContext->pb) < 0
            && m_open) {
            qDebug() << "Error closing the video file";
            m_writeFailed = true;
        }
        avformat_free_context(m_formatContext);
    }
    m_formatContext = nullptr;
    m_outputFormat = nullptr;
    m_videoCodec = nullptr;
    m_audioCodec = nullptr;
    m_width = 0;
    m_height = 0;
    m_bitRate = 0;
    m_gop = 0;
    // Cleared only after the file is closed, because the close above reads it to tell a finished
    // file, whose close error counts, from an open that failed.
    m_open = false;
    m_buffer.reset();
}

// Calling it again, or with nothing open, writes nothing and returns the last composed name.
QString QVideoEncoder::closeVideoFile()
{
    if (m_open) {
        // Delayed pictures and packets (an animated WebP, VP8 and Vorbis) come out at the drain.
        sendAndWrite(m_videoStream, nullptr, "Error encoding video frame", "Error while writing video frame");
        if (m_audioOn)
            sendAndWrite(m_audioStream, nullptr, "Error encoding audio frame", "Error while writing audio frame");
        // Comes after both drains, since no packet may follow the trailer, and before
        // releaseContext(), which closes the file it is written to.
        if (av_write_trailer(m_formatContext) < 0) {
            qDebug() << "Error writing the trailer";
            m_writeFailed = true;
        }
    }
    releaseContext();
    return m_fileName;
}
