/*
 * Opens a media file with FFmpeg, copies its stream parameters and tags into a VideoProbe, then
 * reads it packet by packet to count and sample the video frames. Failures are not reported as
 * errors: the result keeps its defaults from the point where reading stopped, so callers check
 * opened first. Once the input is open, each way out has to close it.
 */
#include "videoprobe.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

namespace {

// The empty key with AV_DICT_IGNORE_SUFFIX matches every entry, and passing the previous entry
// continues the walk. A key already in the map is overwritten, so stream tags, collected second,
// win over container tags.
void collectTags(const AVDictionary *dict, QMap<QString, QString> &out)
{
    const AVDictionaryEntry *e = nullptr;
    while ((e = av_dict_get(dict, "", e, AV_DICT_IGNORE_SUFFIX)))
        out.insert(QString::fromUtf8(e->key).toLower(), QString::fromUtf8(e->value));
}

// The colour in the middle of a decoded frame.
QColor centreColour(const AVFrame *frame)
{
    SwsContext *sws = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width,
                                     frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    if (!sws)
        return QColor();
    // The rows are packed without padding, so the stride is width * 3 and the middle pixel can be
    // computed directly: for 320x240 it starts at byte (120 * 320 + 160) * 3 = 115680.
    QByteArray rgb(frame->width * frame->height * 3, 0);
    uint8_t *planes[4] = {reinterpret_cast<uint8_t *>(rgb.data()), nullptr, nullptr, nullptr};
    int strides[4] = {frame->width * 3, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, planes, strides);
    sws_freeContext(sws);
    const auto *p = reinterpret_cast<const uchar *>(rgb.constData())
            + (frame->height / 2 * frame->width + frame->width / 2) * 3;
    return QColor(p[0], p[1], p[2]);
}

} // namespace

VideoProbe probeVideo(const QString &path)
{
    VideoProbe probe;
    AVFormatContext *fmt = nullptr;
    const QByteArray name = path.toUtf8();
    // A failed open leaves no context behind, so this return has nothing to close, unlike the
    // later ones.
    if (avformat_open_input(&fmt, name.constData(), nullptr, nullptr) < 0)
        return probe;
    if (avformat_find_stream_info(fmt, nullptr) < 0) {
        avformat_close_input(&fmt);
        return probe;
    }
    probe.opened = true;
    probe.container = QString::fromLatin1(fmt->iformat->name);
    collectTags(fmt->metadata, probe.metadata);

    const int videoIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    const int audioIndex = av_find_best_stream(fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    // Audio is read before the check for a video stream, so a file with sound alone still reports
    // it.
    if (audioIndex >= 0) {
        const AVCodecParameters *par = fmt->streams[audioIndex]->codecpar;
        probe.audioCodec = QString::fromLatin1(avcodec_get_name(par->codec_id));
        probe.audioChannels = par->ch_layout.nb_channels;
        probe.audioSampleRate = par->sample_rate;
    }
    if (videoIndex < 0) {
        avformat_close_input(&fmt);
        return probe;
    }
    AVStream *st = fmt->streams[videoIndex];
    // Some containers, Ogg among them, keep their tags on the stream rather than on the file.
    collectTags(st->metadata, probe.metadata);
    probe.videoCodec = QString::fromLatin1(avcodec_get_name(st->codecpar->codec_id));
    probe.width = st->codecpar->width;
    probe.height = st->codecpar->height;
    probe.frameRate = av_q2d(av_guess_frame_rate(fmt, st, nullptr));
    // An unknown duration stays 0. Otherwise it counts in millionths of a second: 480000 becomes
    // 0.48.
    if (fmt->duration != AV_NOPTS_VALUE)
        probe.duration = double(fmt->duration) / AV_TIME_BASE;

    const AVCodec *decoder = avcodec_find_decoder(st->codecpar->codec_id);
    // The animated WebP decoder of FFmpeg 5.1 is missing; its frames are counted as packets.
    AVCodecContext *dec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    // A decoder that cannot be set up is freed, which also nulls dec, so its packets are counted
    // just as if no decoder existed. centreColours then stays empty.
    if (dec && (avcodec_parameters_to_context(dec, st->codecpar) < 0 || avcodec_open2(dec, decoder, nullptr) < 0))
        avcodec_free_context(&dec);

    AVPacket *pkt = av_packet_alloc();
    AVFrame *frame = av_frame_alloc();
    // Takes all frames that are ready; the loop ends when the decoder wants more input or has
    // reached its end. One packet may yield no frame or several.
    auto drain = [&] {
        while (avcodec_receive_frame(dec, frame) >= 0) {
            ++probe.decodedFrames;
            probe.centreColours << centreColour(frame);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(fmt, pkt) >= 0) {
        if (pkt->stream_index == videoIndex) {
            // The maximum is kept because packets come in decoding order, which can differ from
            // display order. With a time base of 1/25, time stamp 11 and duration 1 give 12 / 25 =
            // 0.48 seconds.
            if (pkt->pts != AV_NOPTS_VALUE)
                probe.videoEnd = qMax(probe.videoEnd, double(pkt->pts + pkt->duration) * av_q2d(st->time_base));
            if (dec) {
                if (avcodec_send_packet(dec, pkt) >= 0)
                    drain();
            } else {
                ++probe.decodedFrames;
            }
        }
        // Each packet read holds a reference, so it is released for skipped streams too.
        av_packet_unref(pkt);
    }
    if (dec) {
        // The null packet tells the decoder that input has ended, so it hands out the frames it
        // held back; without it the count could fall short.
        avcodec_send_packet(dec, nullptr);
        drain();
    }
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&dec);
    avformat_close_input(&fmt);
    return probe;
}
