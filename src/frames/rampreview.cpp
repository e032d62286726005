/*
 * Shows the picture of the model's current frame, scaled to a box or by a factor, and caches the
 * prepared pictures. Setters and model signals call repaint(), which leads through updatePolish()
 * to renderPass(). That either shows a cached picture or has preparePicture() decode one, on a
 * pool thread or inline, after which applyPrepared() caches it and a further pass shows it. m_busy
 * and m_loading keep a second preparation from starting meanwhile, and paint() draws only what
 * showPicture() last set.
 */
#include "frames/rampreview.h"

#include "frames/framesmodel.h"
#include "shell/ek.h"

#include <QDebug>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent>

std::atomic<int> RamPreview::s_decodeCount{0};

RamPreview::RamPreview(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // The limit is in pixels, the unit of the cost that applyPrepared() passes for each picture.
    m_cache.setMaxCost(maxCacheCost);
    emit cacheSizeChanged();
    setFlag(ItemHasContents, true);
    setClip(false);
    setAntialiasing(false);
    setSmooth(false);
    m_ownModel = new FramesModel(this);
    m_model = m_ownModel;
    watchModel(m_ownModel);
    connect(&m_loadWatcher, &QFutureWatcherBase::finished, this, &RamPreview::finished, Qt::UniqueConnection);
    connect(this, &RamPreview::currentIndexChanged, this, &RamPreview::repaint, Qt::UniqueConnection);
}

RamPreview::~RamPreview()
{
    // Disconnecting first keeps finished() from being called on an item being destroyed; the wait
    // then lets a running preparation end.
    m_loadWatcher.disconnect(this);
    m_loadFuture.waitForFinished();
}

// ---- setters

void RamPreview::setRenderCaprured(bool value)
{
    m_renderCaprured = value;
    emit renderCapruredChanged();
    repaint();
}

void RamPreview::setMirrored(bool value)
{
    if (value == m_mirrored)
        return;
    m_mirrored = value;
    emit mirroredChanged();
}

void RamPreview::setCaching(bool value)
{
    m_caching = value;
    emit cachingChanged();
}

void RamPreview::setCurrentIndex(int value)
{
    m_currentIndex = value;
    forgetFailure();
    emit currentIndexChanged();
    m_renderAllowed = true;
    emit renderAllowedChanged();
}

void RamPreview::setImageWidth(qreal value)
{
    if (value == m_imageWidth)
        return;
    m_imageWidth = value;
    emit imageWidthChanged();
    m_renderAllowed = true;
    emit renderAllowedChanged();
    setWidth(value);
    forgetFailure();
    // The cache key holds no size, so pictures made for the old box must go or a later pass would
    // show them at the wrong size.
    clearCache();
    boxChanged();
}

void RamPreview::setImageHeight(qreal value)
{
    if (value == m_imageHeight)
        return;
    m_imageHeight = value;
    emit imageHeightChanged();
    m_renderAllowed = true;
    emit renderAllowedChanged();
    setHeight(value);
    forgetFailure();
    clearCache();
    boxChanged();
}

void RamPreview::setScaleFactor(qreal value)
{
    // Written this way, the test turns away NaN as well as zero and negative values.
    if (!(value > 0))
        return;
    m_scaleFactor = value;
    emit scaleFactorChanged();
    forgetFailure();
    clearCache();
    boxChanged();
}

void RamPreview::setModel(QObject *value)
{
    m_model = value;
    watchModel(value);
    emit modelChanged();
    repaint();
}

void RamPreview::watchModel(QObject *value)
{
    // Only the connections to the previous model are dropped. A null value, or one that is no item
    // model, leaves the list empty.
    for (const QMetaObject::Connection &c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    // Rows that move, come or go, or a change of the frame shown, put another picture at the
    // current index: the index itself stays, so nothing else asks for a new pass.
    if (auto *rows = qobject_cast<QAbstractItemModel *>(value)) {
        const auto again = [this] { repaint(); };
        m_modelConnections = {
            connect(rows, &QAbstractItemModel::rowsMoved, this, again),
            connect(rows, &QAbstractItemModel::rowsInserted, this, again),
            connect(rows, &QAbstractItemModel::rowsRemoved, this, again),
            connect(rows, &QAbstractItemModel::modelReset, this, again),
            connect(rows, &QAbstractItemModel::layoutChanged, this, again),
            connect(rows, &QAbstractItemModel::dataChanged, this,
                    [this](const QModelIndex &first, const QModelIndex &last) {
                        if (first.row() <= m_currentIndex && m_currentIndex <= last.row())
                            repaint();
                    }),
        };
    }
}

void RamPreview::setImagesDir(const QString &value)
{
    if (value.isEmpty())
        return;
    // cleanPath() strips a trailing slash, so it is put back: file names are appended directly.
    // For example, "a//b" becomes "a/b/".
    QString dir = QDir::cleanPath(value + QLatin1Char('/'));
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    m_imagesDir = dir;
    forgetFailure();
    emit imagesDirChanged();
    repaint();
}

void RamPreview::setRenderAllowed(bool value)
{
    m_renderAllowed = value;
    emit renderAllowedChanged();
}

void RamPreview::setAsynchronous(bool value)
{
    m_asynchronous = value;
    emit asynchronousChanged();
}

// ---- operations

void RamPreview::repaint()
{
    // A request made during a preparation is dropped without loss: completeLoad() asks for a new
    // pass, which reads the index current by then.
    if (!m_busy && m_renderAllowed) {
        polish();
        update();
    }
}

void RamPreview::updateRendered()
{
    repaint();
}

bool RamPreview::loadRunning() const
{
    return m_loadFuture.isRunning();
}

void RamPreview::clearCache()
{
    // A preparation under way keeps the cache; the request is honoured when it completes.
    if (m_loading || loadRunning()) {
        m_clearPending = true;
        return;
    }
    m_cache.clear();
    m_imageFacts.clear();
    forgetFailure();
}

// Index 3, file a.jpg in folder p/ and mirroring on give "p/a.jpg_3_1". As the index is included,
// one file used by two frames is prepared and cached twice.
QString RamPreview::makeCacheKey(const QString &fileName, bool frameMirrored) const
{
    // The folder is part of the key: the same bare name lives in the captured and the
    // reference folder, and in other projects.
    return m_imagesDir + fileName + QLatin1Char('_') + QString::number(m_currentIndex) + QLatin1Char('_')
           + (frameMirrored ? QLatin1Char('1') : QLatin1Char('0'));
}

void RamPreview::updatePolish()
{
    renderPass();
}

void RamPreview::showPicture(const QImage &picture, int index)
{
    m_shown = picture;
    m_shownIndex = index;
    update();
}

// The picture shown was made for the old box: it goes at once (it would sit unscaled in a corner
// of the new size) and the frame is prepared again for the new box.
void RamPreview::boxChanged()
{
    clearShown();
    repaint();
}

void RamPreview::clearShown()
{
    // Nothing is shown already, so no redraw is requested.
    if (m_shown.isNull() && m_shownIndex == -1)
        return;
    m_shown = QImage();
    m_shownIndex = -1;
    update();
}

void RamPreview::renderPass()
{
    if (m_busy || !m_renderAllowed || m_loading || loadRunning())
        return;
    auto *model = qobject_cast<FramesModel *>(m_model.data());
    if (!model || m_currentIndex < 0 || m_currentIndex >= model->framesCount() || m_imageWidth <= 10
        || m_imageHeight <= 10 || m_imagesDir.isEmpty() || !model->loaded()) {
        clearShown();
        return;
    }

    const QHash<int, QByteArray> roles = model->roleNames();
    const QString flagRole = QString::fromLatin1(roles.value(m_renderCaprured ? Ek::GotCapImage : Ek::GotRefImage));
    const QString nameRole = QString::fromLatin1(roles.value(m_renderCaprured ? Ek::CapFull : Ek::RefFull));
    const QString mirrorRole = QString::fromLatin1(roles.value(Ek::Mirrored));
    const QVariantMap frame = model->get(m_currentIndex, true);

    if (!frame.value(flagRole).toBool()) {
        clearShown();
        return;
    }
    const bool frameMirrored = frame.value(mirrorRole).toBool();
    if (!frame.contains(nameRole))
        return;

    // Stays set until completeLoad() when a preparation starts. Every return before that point has
    // to reset it, or no later pass would run.
    m_busy = true;
    const QString fileName = frame.value(nameRole).toString();
    if (fileName.isEmpty()) {
        m_busy = false;
        clearShown();
        return;
    }
    const QString path = m_imagesDir + fileName;

    const auto facts = m_imageFacts.constFind(path);
    if (facts != m_imageFacts.constEnd()) {
        // A value of -1 means not known and leaves the property as it is.
        if (facts->scale != -1) {
            m_imageScale = facts->scale;
            emit imageScaleChanged();
        }
        if (facts->width != -1) {
            m_sourceImageWidth = facts->width;
            emit sourceImageWidthChanged();
        }
        if (facts->height != -1) {
            m_sourceImageHeight = facts->height;
            emit sourceImageHeightChanged();
        }
    }

    const QString key = makeCacheKey(fileName, frameMirrored);
    if (const QImage *picture = m_cache.object(key)) {
        m_lastShownKey = key;
        showPicture(*picture, m_currentIndex);
        // The fitted picture is often smaller than the box in one direction, and the item takes
        // the picture's size. m_busy is still set, so a repaint() caused by the resize does
        // nothing.
        if (width() != picture->width())
            setWidth(picture->width());
        if (height() != picture->height())
            setHeight(picture->height());
        m_busy = false;
        setCaching(false);
        return;
    }

    // Without this stop a picture that cannot be prepared would be tried forever: each failure is
    // followed by another pass, which in the synchronous case is a direct recursive call.
    if (key == m_failedKey) {
        m_busy = false;
        return;
    }

    setCaching(true);
    if (m_asynchronous) {
        m_loading = true;
        // The task gets copies of these values, so setters may change the members while it runs.
        m_loadFuture = QtConcurrent::run(QThreadPool::globalInstance(), &RamPreview::preparePicture, key, path,
                                         frameMirrored, m_imageWidth, m_imageHeight, m_scaleFactor);
        m_loadWatcher.setFuture(m_loadFuture);
        return;
    }
    applyPrepared(preparePicture(key, path, frameMirrored, m_imageWidth, m_imageHeight, m_scaleFactor));
    completeLoad(false);
    // The picture is cached now (or remembered as failed): show it in this same pass.
    renderPass();
}

void RamPreview::finished()
{
    if (!m_loading)
        return;
    const Prepared result = m_loadFuture.result();
    m_loadFuture = QFuture<Prepared>();
    // A clear was requested during the preparation, for instance by a new box size, so the result
    // may no longer fit and is discarded.
    if (!m_clearPending)
        applyPrepared(result);
    completeLoad(true);
}

void RamPreview::completeLoad(bool requestPass)
{
    m_cacheUsedPercent = qreal(m_cache.totalCost()) / qreal(m_cache.maxCost()) * 100.0;
    emit cacheUsedPercentChanged();
    // Has to be reset before clearCache() below, which would otherwise only mark the request as
    // pending again.
    m_loading = false;
    m_busy = false;
    if (m_clearPending) {
        m_clearPending = false;
        clearCache();
    }
    // The synchronous path passes false because it calls renderPass() itself.
    if (requestPass) {
        polish();
        update();
    }
}

void RamPreview::applyPrepared(const Prepared &result)
{
    ++m_preparedCount;
    m_preparationNanos += result.elapsedNs;
    if (!result.ok) {
        qDebug().noquote() << QStringLiteral("RamPreview: Failed to load image '%1'").arg(result.path);
        m_failedKey = result.key;
        return;
    }
    // With a factor the box follows the source: 4000 x 3000 at 0.25 gives 1000 x 750. The members
    // are set directly, since the setters would clear the cache and request another pass.
    if (m_scaleFactor > 0) {
        setScale(1.0);
        m_imageWidth = result.sourceWidth * m_scaleFactor;
        m_imageHeight = result.sourceHeight * m_scaleFactor;
    }
    m_imageScale = result.scale;
    m_sourceImageWidth = result.sourceWidth;
    m_sourceImageHeight = result.sourceHeight;
    m_imageFacts.insert(result.path, {result.scale, qreal(result.sourceWidth), qreal(result.sourceHeight)});
    emit imageScaleChanged();
    emit sourceImageWidthChanged();
    emit sourceImageHeightChanged();

    // Widened before multiplying, so that a large picture does not overflow int.
    const qsizetype cost = qsizetype(result.image.width()) * result.image.height();
    // When the new picture would fill the cache, the one shown last makes room. m_shown holds its
    // own QImage, so the display does not depend on the cache entry.
    if (m_cache.totalCost() + cost >= m_cache.maxCost() && !m_lastShownKey.isEmpty())
        m_cache.remove(m_lastShownKey);
    const int pictureWidth = result.image.width();
    const int pictureHeight = result.image.height();
    // QCache takes ownership, and it deletes the image and returns false if the cost alone exceeds
    // the limit. The key then counts as failed, or the picture would be decoded again on each
    // pass.
    if (!m_cache.insert(result.key, new QImage(result.image), cost)) {
        qDebug().noquote() << QStringLiteral("Failed to store \"%1\"").arg(result.key);
        m_failedKey = result.key;
        return;
    }
    if (width() != pictureWidth || height() != pictureHeight)
        emit pictureSizeChanged();
}

// Can run on a pool thread, so it works on its arguments alone and touches no item state except
// the atomic counter.
RamPreview::Prepared RamPreview::preparePicture(const QString &key, const QString &path, bool mirrored,
                                                qreal boxWidth, qreal boxHeight, qreal scaleFactor)
{
    QElapsedTimer timer;
    timer.start();
    ++s_decodeCount;
    Prepared result;
    result.key = key;
    result.path = path;

    QImageReader reader(path);
    // Keeps the decoded picture in its stored orientation, which is also what reader.size()
    // reports.
    reader.setAutoTransform(false);
    QSize source = reader.size();
    QImage image;
    // Some formats give no size up front, so the whole picture is decoded to learn it.
    if (!source.isValid()) {
        image = reader.read();
        source = image.size();
    }
    if (source.isEmpty()) {
        result.elapsedNs = timer.nsecsElapsed();
        return result;
    }

    const QSize box = scaleFactor > 0 ? QSize(int(source.width() * scaleFactor), int(source.height() * scaleFactor))
                                      : QSize(int(boxWidth), int(boxHeight));
    // A 4000 x 3000 source in an 800 x 450 box gives 600 x 450, and a scale of 0.15 below.
    const QSize fit = source.scaled(box, Qt::KeepAspectRatio);
    if (image.isNull()) {
        // Decoding at the reduced size where the format offers it (JPEG) skips most of the work.
        if (fit.width() < source.width() && fit.height() < source.height()
            && reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(fit);
        image = reader.read();
    }
    // fit can be empty for a very thin picture: 5000 x 2 in a 100 x 100 box rounds down to a
    // height of 0, which counts as a failure.
    if (image.isNull() || fit.isEmpty()) {
        result.elapsedNs = timer.nsecsElapsed();
        return result;
    }
    // Still needed when the picture is enlarged or the format cannot decode at a reduced size.
    if (image.size() != fit)
        image = image.scaled(fit, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (mirrored)
        image = image.mirrored(true, false);

    result.ok = true;
    result.image = image;
    result.sourceWidth = source.width();
    result.sourceHeight = source.height();
    result.scale = scaleFactor > 0 ? scaleFactor : qreal(fit.width()) / source.width();
    result.elapsedNs = timer.nsecsElapsed();
    return result;
}

void RamPreview::paint(QPainter *painter)
{
    // Qt Quick may call this on its render thread. The index is stored with the drawing, so it
    // tells which frame was really painted, with -1 for none.
    if (m_shown.isNull()) {
        m_paintedIndex.store(-1);
        return;
    }
    painter->drawImage(0, 0, m_shown);
    m_paintedIndex.store(m_shownIndex);
}
