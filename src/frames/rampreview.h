#pragma once

#include <QCache>
#include <QFuture>
#include <QFutureWatcher>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>

#include <atomic>

class FramesModel;

// Shows the captured or the reference picture of one frame of a FramesModel, scaled to a box
// and mirrored as the frame says, from a memory cache of prepared pictures.
//
// Everything but the preparation of a picture runs in the GUI thread: updatePolish() looks the
// frame up, shows a cached picture or starts its preparation (on the global pool, or at once
// when not asynchronous); paint() only draws the picture chosen there. The cache counts the
// pixels of the scaled pictures. The private default model belongs to the item.
class RamPreview : public QQuickPaintedItem
{
    Q_OBJECT
    // clang-format off
    Q_PROPERTY(bool renderCaprured READ renderCaprured WRITE setRenderCaprured NOTIFY renderCapruredChanged)
    Q_PROPERTY(bool mirrored READ mirrored WRITE setMirrored NOTIFY mirroredChanged)
    Q_PROPERTY(bool caching READ caching WRITE setCaching NOTIFY cachingChanged)
    Q_PROPERTY(int currentIndex READ currentIndex WRITE setCurrentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(qreal imageWidth READ imageWidth WRITE setImageWidth NOTIFY imageWidthChanged)
    Q_PROPERTY(qreal imageHeight READ imageHeight WRITE setImageHeight NOTIFY imageHeightChanged)
    Q_PROPERTY(qreal cacheUsedPercent READ cacheUsedPercent NOTIFY cacheUsedPercentChanged)
    Q_PROPERTY(qreal scaleFactor READ scaleFactor WRITE setScaleFactor NOTIFY scaleFactorChanged)
    Q_PROPERTY(qreal imageScale READ imageScale NOTIFY imageScaleChanged)
    Q_PROPERTY(qreal sourceImageWidth READ sourceImageWidth NOTIFY sourceImageWidthChanged)
    Q_PROPERTY(qreal sourceImageHeight READ sourceImageHeight NOTIFY sourceImageHeightChanged)
    Q_PROPERTY(QObject *model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString imagesDir READ imagesDir WRITE setImagesDir NOTIFY imagesDirChanged)
    Q_PROPERTY(bool renderAllowed READ renderAllowed WRITE setRenderAllowed NOTIFY renderAllowedChanged)
    Q_PROPERTY(bool asynchronous READ asynchronous WRITE setAsynchronous NOTIFY asynchronousChanged)
    // clang-format on

public:
    static constexpr int maxCacheCost = 81920000;

    // One prepared picture, made on a pool thread from copied values only.
    struct Prepared
    {
        bool ok = false;
        QString key;
        QString path;
        QImage image;
        qreal scale = 1.0;
        int sourceWidth = 0;
        int sourceHeight = 0;
        qint64 elapsedNs = 0;
    };

    explicit RamPreview(QQuickItem *parent = nullptr);
    ~RamPreview() override;

    bool renderCaprured() const { return m_renderCaprured; }
    bool mirrored() const { return m_mirrored; }
    bool caching() const { return m_caching; }
    int currentIndex() const { return m_currentIndex; }
    qreal imageWidth() const { return m_imageWidth; }
    qreal imageHeight() const { return m_imageHeight; }
    qreal cacheUsedPercent() const { return m_cacheUsedPercent; }
    qreal scaleFactor() const { return m_scaleFactor; }
    qreal imageScale() const { return m_imageScale; }
    qreal sourceImageWidth() const { return m_sourceImageWidth; }
    qreal sourceImageHeight() const { return m_sourceImageHeight; }
    QObject *model() const { return m_model; }
    QString imagesDir() const { return m_imagesDir; }
    bool renderAllowed() const { return m_renderAllowed; }
    bool asynchronous() const { return m_asynchronous; }

    void setRenderCaprured(bool value);
    void setMirrored(bool value);
    void setCaching(bool value);
    void setCurrentIndex(int value);
    void setImageWidth(qreal value);
    void setImageHeight(qreal value);
    void setScaleFactor(qreal value);
    void setModel(QObject *value);
    void setImagesDir(const QString &value);
    void setRenderAllowed(bool value);
    void setAsynchronous(bool value);

    Q_INVOKABLE void clearCache();
    Q_INVOKABLE void updateRendered();

    void paint(QPainter *painter) override;

    // Reads and scales one picture to fit the box (or the source size times scaleFactor when
    // that is above 0), decoding at a reduced size where the format allows; thread-safe.
    static Prepared preparePicture(const QString &key, const QString &path, bool mirrored,
                                   qreal boxWidth, qreal boxHeight, qreal scaleFactor);

    // Diagnostics for tests and the benchmark.
    int lastPaintedIndex() const { return m_paintedIndex.load(); }
    int cacheTotalCost() const { return int(m_cache.totalCost()); }
    int preparedCount() const { return m_preparedCount; }
    qint64 preparationNanos() const { return m_preparationNanos; }
    static int decodeCount() { return s_decodeCount.load(); }

public slots:
    void repaint();
    void finished();

signals:
    void currentIndexChanged();
    void imageWidthChanged();
    void imageHeightChanged();
    void modelChanged();
    void imagesDirChanged();
    void imageScaleChanged();
    void sourceImageWidthChanged();
    void sourceImageHeightChanged();
    void cachedItemsCountChanged();
    void cacheUsedChanged();
    void cacheSizeChanged();
    void cachingChanged();
    void renderAllowedChanged();
    void cacheUsedPercentChanged();
    void mirroredChanged();
    void emptyCacheChanged();
    void pictureSizeChanged();
    void scaleFactorChanged();
    void sourceSizeChanged();
    void renderCapruredChanged();
    void asynchronousChanged();

protected:
    void updatePolish() override;

private:
    // Prepares what paint() draws; runs in updatePolish().
    void renderPass();
    void showPicture(const QImage &picture, int index);
    void clearShown();
    void boxChanged();
    // Asks for a new pass whenever the model may put another picture at the current index.
    void watchModel(QObject *model);
    QString makeCacheKey(const QString &fileName, bool frameMirrored) const;
    void applyPrepared(const Prepared &result);
    // Completes a preparation; `requestPass` is false when called from within a pass.
    void completeLoad(bool requestPass);
    bool loadRunning() const;
    void forgetFailure() { m_failedKey.clear(); }

    bool m_renderCaprured = true;
    bool m_mirrored = false;
    bool m_caching = false;
    int m_currentIndex = 0;
    qreal m_imageWidth = 0;
    qreal m_imageHeight = 0;
    qreal m_cacheUsedPercent = 0;
    qreal m_scaleFactor = 0;
    qreal m_imageScale = 1.0;
    qreal m_sourceImageWidth = 1.0;
    qreal m_sourceImageHeight = 1.0;
    QPointer<QObject> m_model;
    QList<QMetaObject::Connection> m_modelConnections;
    FramesModel *m_ownModel = nullptr;
    QString m_imagesDir;
    bool m_renderAllowed = true;
    bool m_asynchronous = true;

    struct Facts
    {
        qreal scale = -1;
        qreal width = -1;
        qreal height = -1;
    };
    QCache<QString, QImage> m_cache;
    QHash<QString, Facts> m_imageFacts;
    QString m_lastShownKey;
    // A picture that could not be read or stored, not tried again until the folder, the
    // frame or the box changes.
    QString m_failedKey;
    bool m_busy = false;
    bool m_loading = false;
    bool m_clearPending = false;
    QFuture<Prepared> m_loadFuture;
    QFutureWatcher<Prepared> m_loadWatcher;

    QImage m_shown;
    int m_shownIndex = -1;
    std::atomic<int> m_paintedIndex{-1};
    int m_preparedCount = 0;
    qint64 m_preparationNanos = 0;
    static std::atomic<int> s_decodeCount;
};
