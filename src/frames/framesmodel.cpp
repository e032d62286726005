/*
 * Serves the frame list to QML as a list model and keeps the current frame, the selection and the
 * timeline range along with it. Role writes from setData(), setValue() and the selection code meet
 * in setFrameValue(), which checks the row and the type, updates the frame and notifies the views.
 * The connections made in the constructor carry changes on: a new row count or loaded state leads
 * to calculateRange(), whose signals refresh the current images. The selection is held in two
 * places, a list of guids and the ingroup flag of the frames.
 */
#include "frames/framesmodel.h"

#include "shell/ek.h"

#include <QDebug>
#include <QJSValue>
#include <QTimer>

namespace {

// Values written from QML may arrive wrapped.
QVariant plainValue(const QVariant &value)
{
    // Without this the exact type tests in setFrameValue() and typedMapValue() would turn a
    // wrapped value down.
    if (value.metaType() == QMetaType::fromType<QJSValue>())
        return value.value<QJSValue>().toVariant();
    return value;
}

bool isType(const QVariant &value, int typeId)
{
    return value.metaType().id() == typeId;
}

} // namespace

FramesModel::FramesModel(QObject *parent) : QAbstractListModel(parent)
{
    // The timers have no parent: the destructor owns them.
    m_fpsTimer = new QTimer;
    m_stepTimer = new QTimer;
    // Coarse timers drift by up to 5 %: a second of steps would count one frame more or less.
    m_fpsTimer->setTimerType(Qt::PreciseTimer);
    m_stepTimer->setTimerType(Qt::PreciseTimer);
    connect(m_fpsTimer, &QTimer::timeout, this, &FramesModel::setActualFps, Qt::DirectConnection);
    connect(m_stepTimer, &QTimer::timeout, this, &FramesModel::moveIndex, Qt::UniqueConnection);
    initTiming();

    // frameMap() uses the same names as its keys, odd spellings such as capfullmissing included,
    // so a rename must cover both places.
    m_roleNames.insert(Ek::FrameIndex, "frameIndex");
    m_roleNames.insert(Ek::MoveIndex, "moveIndex");
    m_roleNames.insert(Ek::UndoAction, "undoAction");
    m_roleNames.insert(Ek::Ingroup, "ingroup");
    m_roleNames.insert(Ek::CapFull, "capFull");
    m_roleNames.insert(Ek::CapTumb, "capTumb");
    m_roleNames.insert(Ek::RefFull, "refFull");
    m_roleNames.insert(Ek::RefTumb, "refTumb");
    m_roleNames.insert(Ek::GUID, "guid");
    m_roleNames.insert(Ek::GotCapImage, "gotCapImage");
    m_roleNames.insert(Ek::GotRefImage, "gotRefImage");
    m_roleNames.insert(Ek::Mirrored, "mirrored");
    m_roleNames.insert(Ek::StaticState, "static");
    m_roleNames.insert(Ek::PhaseNumber, "phase");
    m_roleNames.insert(Ek::CapFullMissing, "capfullmissing");
    m_roleNames.insert(Ek::RefFullMissing, "reffullmissing");
    qRegisterMetaType<QModelIndex>("QModelIndex");

    const auto unique = Qt::UniqueConnection;
    connect(this, &FramesModel::timelineRangeStartChanged, this, &FramesModel::calcTimelineRangeSize, unique);
    connect(this, &FramesModel::timelineRangeEndChanged, this, &FramesModel::calcTimelineRangeSize, unique);
    connect(this, &FramesModel::timelineFpsChanged, this, &FramesModel::updateDuration, unique);
    connect(this, &FramesModel::timelineRangeSizeChanged, this, &FramesModel::updateDuration, unique);

    // A row change passes its parent, first and last row on through countChanged() to
    // calculateRange(), which is why that slot takes arguments it ignores.
    connect(this, &QAbstractItemModel::rowsInserted, this, &FramesModel::countChanged, unique);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &FramesModel::countChanged, unique);
    connect(this, &FramesModel::countChanged, this, &FramesModel::lastChanged, unique);
    connect(this, &FramesModel::countChanged, this, &FramesModel::calculateRange, unique);
    // Slots of one signal run in the order they were connected, so calculateRange() has made the
    // indexes valid before selectLastFrame() runs.
    connect(this, &FramesModel::loadedChanged, this, &FramesModel::calculateRange, unique);
    connect(this, &FramesModel::loadedChanged, this, &FramesModel::cleanSelectedList, unique);
    connect(this, &FramesModel::loadedChanged, this, &FramesModel::dismissUndos, unique);
    connect(this, &FramesModel::loadedChanged, this, &FramesModel::selectLastFrame, unique);

    // A direct call, so the current images are up to date when the emit of currentIndexChanged()
    // returns.
    connect(this, &FramesModel::currentIndexChanged, this, &FramesModel::setCurrentImages, Qt::DirectConnection);
    connect(this, &FramesModel::undoCountChanged, this, &FramesModel::calcLastUndoIndex, Qt::DirectConnection);
    connect(this, &FramesModel::timelineChanged, this, &FramesModel::changed);
}

FramesModel::~FramesModel()
{
    delete m_fpsTimer;
    delete m_stepTimer;
}

// ---- properties

int FramesModel::last() const
{
    // 0 also stands for an unloaded or empty list, so it does not prove that row 0 exists.
    if (!m_loaded || m_frames.isEmpty())
        return 0;
    return int(m_frames.size()) - 1;
}

void FramesModel::setStartIndex(int value)
{
    if (value == m_startIndex)
        return;
    if (value < 0 || value > startIndexMax) {
        qDebug().noquote() << QStringLiteral("Wrong start index: %1").arg(value);
        return;
    }
    m_startIndex = value;
    emit startIndexChanged();
    emit changed();
}

void FramesModel::setCurrentIndex(int i)
{
    // With a single frame the index cannot change, so a repeated 0 still goes on to refresh the
    // images and the guid.
    if (i == m_currentIndex && m_frames.size() != 1)
        return;
    if (!checkIndex(i))
        return;
    m_currentIndex = i;
    emit currentIndexChanged();
    // The pointed guid does not follow the index during playback or while threading() is true.
    if (!m_playing && !threading())
        setPointedGuid(m_frames.at(i).guid);
}

void FramesModel::setPointedGuid(int g)
{
    if (g == m_pointedGuid)
        return;
    if (g < guidMin || g > guidMax) {
        qDebug().noquote() << QStringLiteral("setPointedGuid: bad guid %1").arg(g);
        return;
    }
    m_pointedGuid = g;
    emit currentGuidChanged();
}

void FramesModel::setDoubleDecker(bool value)
{
    m_doubleDecker = value;
    emit doubleDeckerChanged();
}

void FramesModel::setTimelineRangeStart(int value)
{
    // Stored as given: calculateRange() brings the bounds back into the list at the next count or
    // loaded change.
    m_timelineRangeStart = value;
    emit timelineRangeStartChanged();
    emit changed();
}

void FramesModel::setTimelineRangeEnd(int value)
{
    m_timelineRangeEnd = value;
    emit timelineRangeEndChanged();
    emit changed();
}

void FramesModel::setPlayingCaptured(bool value)
{
    m_playingCaptured = value;
    emit playingCapturedChanged();
}

void FramesModel::setLoop(bool value)
{
    if (value == m_loop)
        return;
    m_loop = value;
    emit loopChanged();
    emit changed();
}

void FramesModel::setDeletionConfirmed(bool value)
{
    if (value == m_deletionConfirmed)
        return;
    m_deletionConfirmed = value;
    emit deletionConfirmedChanged();
}

void FramesModel::setDuplicateQuantity(int value)
{
    if (value < dupliQuantityMin || value > dupliQuantityMax || value == m_duplicateQuantity)
        return;
    m_duplicateQuantity = value;
    emit duplicateQuantityChanged();
}

void FramesModel::setAutoMaximizeRange(bool value)
{
    m_autoMaximizeRange = value;
    emit autoMaximizeRangeChanged();
}

// ---- list model

QModelIndex FramesModel::index(int row, int column, const QModelIndex &parent) const
{
    // Range-checked, so that views and model checkers never get an index past the list.
    if (parent.isValid() || column != 0 || row < 0 || row >= m_frames.size())
        return QModelIndex();
    return createIndex(row, column);
}

int FramesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_frames.size());
}

QVariant FramesModel::data(const QModelIndex &index, int role) const
{
    if (m_frames.isEmpty() || !index.isValid() || index.row() < 0 || index.row() >= m_frames.size())
        return QVariant();
    const Frame &f = m_frames.at(index.row());
    switch (role) {
    case Ek::Ingroup: return f.ingroup;
    case Ek::CapFull: return f.capFull;
    case Ek::CapTumb: return f.capTumb;
    case Ek::RefFull: return f.refFull;
    case Ek::RefTumb: return f.refTumb;
    case Ek::StaticState: return f.staticState;
    case Ek::PhaseNumber: return f.phase;
    case Ek::GUID: return f.guid;
    case Ek::GotCapImage: return f.gotCapImage;
    case Ek::GotRefImage: return f.gotRefImage;
    case Ek::Mirrored: return f.mirrored;
    case Ek::CapFullMissing: return f.capFullMissing;
    case Ek::RefFullMissing: return f.refFullMissing;
    // FrameIndex, MoveIndex and UndoAction have role names but no frame member, so they end here
    // with an invalid value.
    default: return QVariant();
    }
}

bool FramesModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return setFrameValue(index.isValid() ? index.row() : -1, value, role);
}

// Changes one member of a frame by role. False means a bad row or a role that cannot be written; a
// value of the wrong type changes nothing, yet the row is still notified and the result is true.
// It does not emit changed(), so callers that need it do so themselves, as setValue() does.
bool FramesModel::setFrameValue(int row, const QVariant &rawValue, int role)
{
    if (!checkIndex(row))
        return false;
    const QVariant value = plainValue(rawValue);
    // Types must match exactly, with no conversion: the string 1 or the double 1.0 does not count
    // as an int.
    const bool isBool = isType(value, QMetaType::Bool);
    const bool isString = isType(value, QMetaType::QString);
    const bool isInt = isType(value, QMetaType::Int);
    Frame &f = m_frames.ref(row);
    bool ok = false;
    switch (role) {
    case Ek::Ingroup:
        if (isBool)
            f.ingroup = value.toBool();
        break;
    case Ek::CapFull:
        if (isString) {
            // The comparison must come before the assignment below, or a change would never be
            // seen.
            if (m_searchActive && f.capFull != value.toString())
                m_searchDirty = true;
            f.capFull = value.toString();
            // Both flags follow from the name, so a caller that wants a named file marked as
            // missing writes CapFullMissing after CapFull.
            f.gotCapImage = !f.capFull.isEmpty();
            f.capFullMissing = f.capFull.isEmpty();
        }
        break;
    case Ek::CapTumb:
        if (isString)
            f.capTumb = value.toString();
        break;
    case Ek::RefFull:
        if (isString) {
            f.refFull = value.toString();
            f.gotRefImage = !f.refFull.isEmpty();
            f.refFullMissing = f.refFull.isEmpty();
        }
        break;
    case Ek::RefTumb:
        if (isString)
            f.refTumb = value.toString();
        break;
    case Ek::StaticState:
        if (isInt) {
            const int v = value.toInt(&ok);
            if (ok) {
                f.staticState = v;
            } else {
                f.staticState = -1;
                qDebug().noquote() << "setData: Error decoding Static number";
            }
        }
        break;
    case Ek::PhaseNumber:
        if (isInt) {
            const int v = value.toInt(&ok);
            if (ok)
                f.phase = v;
            else
                qDebug().noquote() << "setData: Error decoding Phase number";
        }
        break;
    case Ek::GUID:
        if (isInt) {
            // The guid goes through FrameList::setGuid(), not through f, to keep the guid index
            // right. The lower limit is tested here because Frame::setGuid() tests only the upper
            // one.
            const int v = value.toInt(&ok);
            if (!ok)
                qDebug().noquote() << "setData: Error decoding GUID";
            else if (v >= guidMin)
                m_frames.setGuid(row, v);
        }
        break;
    case Ek::Mirrored:
        if (isBool) {
            if (m_searchActive && f.mirrored != value.toBool())
                m_searchDirty = true;
            f.mirrored = value.toBool();
        }
        break;
    case Ek::CapFullMissing:
        if (isBool)
            f.capFullMissing = value.toBool();
        break;
    case Ek::RefFullMissing:
        if (isBool)
            f.refFullMissing = value.toBool();
        break;
    // GotCapImage and GotRefImage end here too: they can be read but follow from the file names.
    default:
        return false;
    }
    notifyDataChanged(row, row);
    return true;
}

QHash<int, QByteArray> FramesModel::roleNames() const
{
    return m_roleNames;
}

QVariantMap FramesModel::get(int indx, bool compact) const
{
    // Three results: an empty map without loaded frames, the placeholder for a row outside the
    // list, otherwise the frame's own values.
    if (!m_loaded || m_frames.isEmpty())
        return QVariantMap();
    if (indx < 0 || indx >= m_frames.size())
        return placeholderMap();
    return frameMap(m_frames.at(indx), compact);
}

// Matches a default Frame except for phase, which is -1 here and 0 there.
QVariantMap FramesModel::placeholderMap()
{
    QVariantMap map;
    map.insert(QStringLiteral("capFull"), QString());
    map.insert(QStringLiteral("capTumb"), QString());
    map.insert(QStringLiteral("refFull"), QString());
    map.insert(QStringLiteral("refTumb"), QString());
    map.insert(QStringLiteral("guid"), -1);
    map.insert(QStringLiteral("mirrored"), false);
    map.insert(QStringLiteral("phase"), -1);
    map.insert(QStringLiteral("ingroup"), false);
    map.insert(QStringLiteral("static"), -1);
    return map;
}

QVariantMap FramesModel::frameMap(const Frame &f, bool compact)
{
    QVariantMap map;
    map.insert(QStringLiteral("gotCapImage"), f.gotCapImage);
    map.insert(QStringLiteral("gotRefImage"), f.gotRefImage);
    map.insert(QStringLiteral("capFull"), f.capFull);
    map.insert(QStringLiteral("capTumb"), f.capTumb);
    map.insert(QStringLiteral("refFull"), f.refFull);
    map.insert(QStringLiteral("refTumb"), f.refTumb);
    map.insert(QStringLiteral("guid"), f.guid);
    map.insert(QStringLiteral("mirrored"), f.mirrored);
    map.insert(QStringLiteral("reffullmissing"), f.refFullMissing);
    map.insert(QStringLiteral("capfullmissing"), f.capFullMissing);
    if (!compact) {
        map.insert(QStringLiteral("phase"), f.phase);
        map.insert(QStringLiteral("ingroup"), f.ingroup);
        map.insert(QStringLiteral("static"), f.staticState);
    }
    return map;
}

QString FramesModel::role(int enumValue) const
{
    return QString::fromLatin1(m_roleNames.value(enumValue));
}

void FramesModel::setValue(int row, int role, QVariant value)
{
    setFrameValue(row, value, role);
    emit changed();
}

void FramesModel::refresh(int a, int b)
{
    if (m_resetOpen)
        return;
    // Bad or reversed rows are not logged and only skip dataChanged(); the layout signals below
    // still go out, so views lay out the whole list again.
    if (checkIndex(a, false) && checkIndex(b, false) && a <= b)
        emit dataChanged(index(a), index(b));
    emit layoutAboutToBeChanged();
    emit layoutChanged();
}

// ---- selection

void FramesModel::switchSelectionOnSingleFrame(int i, bool forceSelect)
{
    if (threading())
        return;
    toggleSelection(i, forceSelect);
}

// Adds or removes a frame's guid and sets its ingroup flag to match. It has no threading() test of
// its own; switchSelectionOnSingleFrame() and addRangeToGroup() make that test before they call
// it.
void FramesModel::toggleSelection(int i, bool forceSelect)
{
    if (!checkIndex(i))
        return;
    const Frame &f = m_frames.at(i);
    const int guid = f.guid;
    if (!f.ingroup || forceSelect) {
        // With forceSelect the guid may already be listed; removing it first keeps it unique and
        // moves it to the front.
        const qsizetype removed = m_selectedGuids.removeAll(guid);
        if (removed > 0)
            qDebug().noquote() << QStringLiteral("Dublicate %1. Removed dublicate guids %2").arg(guid).arg(removed);
        m_selectedGuids.prepend(guid);
        // f is not used past this point: the write may detach a shared block and move its frames
        // to new memory.
        setFrameValue(i, true, Ek::Ingroup);
    } else {
        m_selectedGuids.removeAll(guid);
        setFrameValue(i, false, Ek::Ingroup);
    }
    emit selectedCountChanged();
    if (m_selectedGuids.size() == m_frames.size()) {
        m_allSelected = true;
        emit allSelectedChanged();
    }
}

void FramesModel::addRangeToGroup(int start, int end)
{
    if (threading() || !isEditable())
        return;
    if (!checkIndex(start) || !checkIndex(end))
        return;
    // The ends may come in either order: 5 and 2 cover rows 2 to 5. Each row emits its own
    // selectedCountChanged().
    for (int k = qMin(start, end); k <= qMax(start, end); ++k)
        toggleSelection(k, false);
}

void FramesModel::selectAll()
{
    if (threading())
        return;
    clearSelection();
    // last() gives 0 for an empty list too; isEditable() has ruled that out.
    if (isEditable())
        addRangeToGroup(0, last());
}

void FramesModel::clearSelection()
{
    m_selectedGuids.clear();
    emit selectedCountChanged();
    m_allSelected = false;
    emit allSelectedChanged();
}

void FramesModel::cleanSelectedList(const QModelIndex &, int, int)
{
    clearSelection();
}

// ---- native interface

void FramesModel::setLoaded(bool value)
{
    // Set before the signal, because calculateRange() and selectLastFrame() read it. There is no
    // equality test, so setting true again repeats the whole chain of connected slots.
    m_loaded = value;
    emit loadedChanged(QModelIndex(), 0, 0);
}

void FramesModel::clearCurrentImages()
{
    m_currentCaptured.clear();
    emit currentCapturedChanged();
    m_hasCaptured = false;
    emit hasCapturedChanged();
    m_currentReference.clear();
    emit currentReferenceChanged();
    m_hasReference = false;
    emit hasReferenceChanged();
}

// A missing key gives an invalid QVariant, while a value of the wrong type gives a default for the
// type asked for: false, an empty string or -1. A caller can thus tell an absent entry by
// isValid().
QVariant FramesModel::typedMapValue(const QVariantMap &map, const QString &key, int type)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        return QVariant();
    const QVariant value = plainValue(it.value());
    switch (type) {
    case MapBool:
        return isType(value, QMetaType::Bool) ? value : QVariant(false);
    case MapString:
        return isType(value, QMetaType::QString) ? value : QVariant(QString());
    case MapInt: {
        bool ok = false;
        // ok stays false for anything but an int, so the 0 is replaced by -1 below.
        const int v = isType(value, QMetaType::Int) ? value.toInt(&ok) : 0;
        return ok ? QVariant(v) : QVariant(-1);
    }
    default:
        return QVariant();
    }
}

bool FramesModel::checkIndex(int index, bool report) const
{
    if (!m_frames.isEmpty() && index >= 0 && index < m_frames.size())
        return true;
    if (report)
        qDebug().noquote() << QStringLiteral("Bad index %1, count = %2").arg(index).arg(m_frames.size());
    return false;
}

int FramesModel::indexOfGuid(int guid) const
{
    // Only a valid guid can name a frame; anything else finds nothing.
    if (guid < guidMin || guid > guidMax)
        return -1;
    return m_frames.indexOfGuid(guid);
}

bool FramesModel::isEditable() const
{
    return !m_playing && m_loaded && !m_frames.isEmpty();
}

// ---- current frame

void FramesModel::setCurrentImages()
{
    if (m_currentIndex < 0 || m_currentIndex >= m_frames.size())
        return;
    const Frame &f = m_frames.at(m_currentIndex);
    if (!f.capFull.isEmpty()) {
        m_currentCaptured = f.capFull;
        emit currentCapturedChanged();
        m_hasCaptured = true;
    } else {
        // The old name stays in m_currentCaptured, so it counts only while m_hasCaptured is true.
        m_hasCaptured = false;
    }
    emit hasCapturedChanged();
    if (!f.refFull.isEmpty()) {
        m_currentReference = f.refFull;
        emit currentReferenceChanged();
        m_hasReference = true;
    } else {
        m_hasReference = false;
    }
    emit hasReferenceChanged();
    m_currentMirrored = f.mirrored;
    emit currentMirroredChanged();
}

// Brings the current index and the range back inside the list after its size changed. With 5
// frames left, index 9 becomes 4, a range of 3 to 9 becomes 3 to 4, and one of 7 to 9 becomes 0 to
// 4.
void FramesModel::calculateRange(const QModelIndex &, int, int)
{
    const int n = int(m_frames.size());
    if (!m_loaded || n <= 0)
        return;
    // The members are written directly, so all three are valid before the first signal lets a slot
    // read them.
    if (m_currentIndex < 0 || m_currentIndex >= n)
        m_currentIndex = n - 1;
    if (m_timelineRangeStart < 0 || m_timelineRangeStart >= n)
        m_timelineRangeStart = 0;
    if (m_timelineRangeEnd < 0 || m_timelineRangeEnd >= n)
        m_timelineRangeEnd = n - 1;
    // Both ends are in the list here but may be crossed: 4 to 2 becomes 2 to 2.
    if (m_timelineRangeEnd < m_timelineRangeStart)
        m_timelineRangeStart = m_timelineRangeEnd;
    // Sent even when the index is the same, since its row may now hold another frame.
    emit currentIndexChanged();
    emit timelineRangeStartChanged();
    emit timelineRangeEndChanged();
}

void FramesModel::selectLastFrame(const QModelIndex &, int, int)
{
    if (threading() || !m_loaded || m_frames.isEmpty())
        return;
    setCurrentIndex(int(m_frames.size()) - 1);
}

// ---- notifications

void FramesModel::beginResetOnce()
{
    // A flag and not a counter: nested calls join the open reset, and the first endResetOnce()
    // closes it.
    if (m_resetOpen)
        return;
    m_resetOpen = true;
    beginResetModel();
}

void FramesModel::endResetOnce()
{
    if (!m_resetOpen)
        return;
    // Cleared first, so that a slot that runs on the end of the reset can already send
    // dataChanged().
    m_resetOpen = false;
    endResetModel();
}

void FramesModel::notifyDataChanged(int first, int last)
{
    // Inside an open reset the views learn everything at its end.
    if (m_resetOpen)
        return;
    // Both rows are included, and without a role list the views take all roles as changed.
    emit dataChanged(index(first), index(last));
}
