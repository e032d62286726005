#pragma once

#include "frames/frame.h"
#include "shell/ek.h"

#include <QFont>
#include <QFuture>
#include <QFutureWatcher>
#include <QImage>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QThreadPool>
#include <QVariantMap>

#include <atomic>
#include <memory>
#include <vector>

struct AVFrame;
class FramesModel;
class QFileInfo;
class QVideoEncoder;
class WebcamGlobal;

// One batch job: render the play range into a video file, export frames as numbered image
// files, or import image files as frames. The job is a sequence of items (a frame or a file);
// each runs as one task on the global thread pool and the GUI thread chains them, so their
// results are applied strictly in order. Upcoming items may be prepared ahead on the pool
// (decoded, fitted, encoded in memory), frames within a budget of bytes; nothing is written
// for an item before its turn, and what was prepared ahead is dropped on a stop or an error.
//
// Lives in the GUI thread and is used once; after `complete` it deletes itself later.
//
//   orvanrobot.cpp           runner: start, item chaining, stop, end
//   orvanrobot_pipeline.cpp  frame pipeline of render and export, export step
//   orvanrobot_jobs.cpp      render, export and import job start-up, import items
class OrvanRobot : public QObject
{
    Q_OBJECT

public:
    // What a task hands back: -1 ends the job; an import item also carries its frame record.
    struct ItemResult
    {
        int code = 0;
        QVariantMap record;
    };

    // A frame of render or export made ready ahead of its turn; its messages are sent when
    // its turn comes.
    struct PreparedFrame
    {
        int code = 0; // -1 ends the job at this item
        QImage picture;
        std::shared_ptr<AVFrame> video; // render: the picture converted for the video writer
        QByteArray encoded; // export: the file's bytes
        QList<QPair<QString, int>> messages; // (text, level)
        qint64 held = 0; // bytes of the above, counted in the job's budget until written
    };

    // An import file read and encoded ahead of its turn.
    struct PreparedImport
    {
        int code = 0;
        // Sent at the item's turn in this order: (text, level), level -1 for a progress text.
        QList<QPair<QString, int>> steps;
        bool insideProject = false; // the file already lies in the target folder
        bool copyEncoded = false;
        QByteArray copy; // the picture re-encoded, or its own bytes under a new name
        QByteArray thumb; // the thumbnail as JPEG
    };

    explicit OrvanRobot(QObject *parent = nullptr);
    ~OrvanRobot() override;

    void setProjectDir(const QString &dir) { m_projectDir = dir; }
    void setProjectName(const QString &name) { m_projectName = name; }

    int jobType() const { return m_jobType; }
    bool isRunning() const { return m_running; }
    bool completed() const { return m_completed; }

    // Waits for the item in flight, ends the job as a stop does and sends its end signals
    // now; a job that is not running is left alone. Used before another job starts.
    void waitForEnd();

    // The name mask of a numbered file ("take_012b.png" gives "take_*b.png"); "" when the base
    // name holds no digit.
    static QString importMask(const QString &fileName);
    // The readable files of `folder` matching `mask`, numbers compared by value.
    static QStringList listMatchingFiles(const QString &folder, const QStringList &nameFilters);
    // Sorts file names (or paths) by name, numbers compared by value.
    static void sortNumericAware(QStringList &names);
    // The format name a file is loaded with: its suffix in upper case.
    static QByteArray imageFormatForFile(const QString &path);
    // The render file name without any folder part; the default name when nothing is left.
    static QString renderBaseName(const QString &renderFileName);
    // An imported picture's thumbnail: 88 wide for a landscape picture, 66 high for a portrait
    // or square one, the other side rounded; empty when that side comes out at 0.
    static QSize importThumbnailSize(QSize picture);
    // `name` when no file of that name is in `folder`, else name + "_N" before the extension.
    static QString uniqueFileName(const QString &folder, const QString &name);

    // Pipeline steps, exposed for tests; they read the job's settings only.
    void computeOverlayRect();
    QString timecodeText(int done) const;
    int processFrame(int jobType);

public slots:
    void renderVideo(WebcamGlobal *global, FramesModel *kadry);
    void renderThumbs(QStringList list, FramesModel *kadry, int importTarget);
    void exportFrames(WebcamGlobal *global, FramesModel *kadry);
    void stop();

signals:
    void progressCurrentChanged();
    void progressTotalChanged(int total);
    void progressActionChanged(QString text);
    void errorStringChanged(QString text, int level);
    void complete(QString text);

private slots:
    void threadedProcessFinished();

private:
    friend class TestOrvanRobot;

    // orvanrobot.cpp
    void startJob(int jobType, int total, const QString &formatText);
    void finishJob();
    void doInFuture();
    void dropAhead();

    // orvanrobot_pipeline.cpp
    PreparedFrame prepareFrame(int jobType, int index, int done, const Frame &frame) const;
    int outputFrame(int jobType, int index, PreparedFrame prepared);
    ItemResult runFrameItem(int jobType, int index, QFuture<PreparedFrame> prepared);
    QString exportPath(int index) const;
    void drawTimecode(QImage &picture, int done, PreparedFrame &out) const;

    // orvanrobot_jobs.cpp
    // The frame pipeline's settings that render and export share, and the frames to work on.
    void takeFrameSettings(WebcamGlobal *global, FramesModel *kadry);
    // The video is written under a name of its own in the video folder and replaces the
    // target only at a successful end of a file written whole (`whole`); otherwise it is
    // removed. Answers the target's path.
    QString temporaryVideoBase() const;
    static void removeLeftTemporaries(const QString &videoDir);
    QString settleVideoFile(const QString &written, bool whole);
    PreparedImport prepareImport(const QString &path) const;
    ItemResult runImportItem(int index, QFuture<PreparedImport> prepared);
    void applyImportRecord(const ItemResult &result);
    QString importTargetDir() const;
    int aheadCount() const;
    // Render and export frames are prepared ahead within a budget of bytes: each reserves what
    // its picture will take while it is decoded and fitted, and keeps its result's bytes until
    // it is written.
    void prepareFramesAhead();
    qint64 frameCost(const Frame &frame) const;
    // Waits for an item prepared ahead, lending its pool thread to the other tasks meanwhile.
    template<typename T>
    static T takeResult(QFuture<T> future);

    int m_jobType = Ek::NoJob;
    int m_index = 0;
    int m_done = 0;
    int m_total = 0;
    int m_start = 0;
    int m_end = 0;
    bool m_stop = true;
    bool m_running = false;
    bool m_completed = false;
    bool m_stopTold = false; // "Robot stopped" was sent when the stop was asked for
    int m_quality = 80;
    int m_exportFormat = 0;
    QString m_outDir;
    QString m_prefix;
    QString m_scene;
    QString m_layer;
    int m_importTarget = Ek::NoTarget;
    int m_bitrate = 0;
    int m_fps = 0;
    QString m_formatName;
    bool m_timecode = false;
    bool m_crop = false;
    int m_width = 0;
    int m_height = 0;
    QString m_videoDir;
    QString m_outBase;
    QString m_projectDir;
    QString m_projectName;
    QStringList m_importList;
    QList<Frame> m_frames; // a shared copy of the model's list taken at the job's start
    QPointer<FramesModel> m_model;
    std::unique_ptr<QVideoEncoder> m_encoder;
    QFont m_font;
    QRect m_band;
    QRect m_box;

    QFuture<ItemResult> m_future;
    QFutureWatcher<ItemResult> m_watcher;
    QMap<int, QFuture<PreparedFrame>> m_aheadFrames;
    std::atomic<qint64> m_aheadBytes{0};
    QThreadPool m_preparePool; // the threads that prepare render and export frames
    QMap<int, QFuture<PreparedImport>> m_aheadImports;
    // Decoding buffers reused by the import's pool tasks for the job's life.
    mutable QMutex m_scratchLock;
    mutable QList<std::vector<uchar>> m_scratch;
};
