#pragma once

#include <QCoreApplication>
#include <QImage>
#include <QMutex>
#include <QString>
#include <QVariantMap>

#include <cstdint>
#include <memory>
#include <vector>

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVOutputFormat;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

// Writes one video file from a sequence of pictures through FFmpeg. The format id picks the
// container (by the file extension), the video encoder and whether a practically silent tone
// track is added, one audio frame after each video frame.
//
// Not shared between threads at the same time: the GUI thread opens and closes it, the render
// job's pool task calls encodeFrame() one frame at a time in between.
class QVideoEncoder
{
    Q_DECLARE_TR_FUNCTIONS(QVideoEncoder)

public:
    QVideoEncoder();
    virtual ~QVideoEncoder();
    QVideoEncoder(const QVideoEncoder &) = delete;
    QVideoEncoder &operator=(const QVideoEncoder &) = delete;

    // Drains the encoders, writes the trailer and closes the file; returns fileName().
    virtual QString closeVideoFile();
    // -1 when no file is open; else 0 when the frame (and its audio frame) was handled, 1 not.
    virtual int encodeFrame(const QImage &picture);

    // A picture in the video's pixel format and size, ready for encodePicture().
    using Picture = std::shared_ptr<AVFrame>;
    // encodeFrame() in two steps. The conversion of an open file's pictures may run on any
    // thread, several side by side, but not while the file is opened or closed; null for a
    // picture of another size or format (written out as not handled).
    Picture convertPicture(const QImage &picture) const;
    int encodePicture(const Picture &picture);
    // The bytes of one converted picture of the open file.
    qint64 pictureBytes() const;
    virtual bool isFileOpen() const { return m_open; }

    // {"ok": bool, "reason": QString}; fileName gets the format's suffix and extension.
    QVariantMap createVideoFile(const QString &fileName, int width, int height, int bitRate, int gop,
                                int fps, const QString &format);

    // The file createVideoFile(base, ..., format) writes: base + the format's suffix and extension.
    static QString fileNameFor(const QString &base, const QString &format);
    // The full path composed by the last createVideoFile(); kept after the close.
    QString fileName() const { return m_fileName; }
    bool audioOn() const { return m_audioOn; }
    // Whether a packet, the trailer or the close of the last file opened failed to be written
    // (a full disk): the file is then not whole. Kept after the close until the next open.
    bool writeFailed() const { return m_writeFailed; }

    // The tone generator: `samples` interleaved signed 16-bit samples of `channels` channels,
    // the whole part of sin(t) * 10 each; advances t and tincr.
    static void fillTone(int16_t *data, int samples, int channels, float &t, float &tincr, float tincr2);

private:
    struct EncoderStream
    {
        AVStream *st = nullptr;
        AVCodecContext *enc = nullptr;
        int64_t nextPts = 0;
        int64_t samplesCount = 0;
        AVFrame *frame = nullptr;
        AVFrame *tmpFrame = nullptr;
        float t = 0;
        float tincr = 0;
        float tincr2 = 0;
        SwrContext *swrCtx = nullptr;
    };

    QString addOutputStream(EncoderStream &ost, const AVCodec *codec, int fps);
    QString openVideoCodec(EncoderStream &ost, const AVCodec *codec);
    QString openAudioCodec(EncoderStream &ost, const AVCodec *codec);
    AVFrame *get_video_frame(EncoderStream &ost, const Picture &picture);
    int writeVideoFrame(const Picture &picture);
    AVFrame *makeToneFrame(EncoderStream &ost);
    int writeAudioFrame();
    // Sends a frame (nullptr drains) and writes every packet the encoder gives back.
    // Answers whether the encoder took the frame.
    bool sendAndWrite(EncoderStream &ost, AVFrame *frame, const char *encodeError, const char *writeError);
    int writeEncodedPacket(EncoderStream &ost, AVPacket *pkt);
    void closeOutputStream(EncoderStream &ost);
    void releaseContext();
    QVariantMap makeEncoderResult(bool ok, const QString &reason);
    static QString openErrorText(int code, const QString &fileName);

    int m_width = 0;
    int m_height = 0;
    int m_bitRate = 0;
    int m_gop = 0;
    bool m_open = false;
    AVFormatContext *m_formatContext = nullptr;
    const AVOutputFormat *m_outputFormat = nullptr;
    EncoderStream m_videoStream;
    EncoderStream m_audioStream;
    const AVCodec *m_videoCodec = nullptr;
    const AVCodec *m_audioCodec = nullptr;
    std::unique_ptr<uint8_t[]> m_buffer;
    QString m_fileName;
    bool m_audioOn = false;
    bool m_writeFailed = false;
    int m_pixelFormat = -1; // the video encoder's AVPixelFormat
    // Conversion contexts, one per picture converted at a time.
    mutable QMutex m_scalersLock;
    mutable std::vector<SwsContext *> m_scalers;
};
