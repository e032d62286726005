/*
 * Exercises the playback side of FramesModel: the timing derived from range and frame rate, the
 * conditions under which play() refuses, the order of frames shown, and the flip-flop settings.
 * Most tests take a Player, a loaded model with a known range, and call moveIndex() and
 * setActualFps() by hand where timers would otherwise do so, which makes the steps exact and
 * repeatable. One test, timersDrivePlayback(), lets the real timers run. Observers are attached
 * after play() where its own jump to the start must not be counted.
 */
#include "frames/framesmodel.h"
#include "shell/ek.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Guid of the first appended frame; in an untouched Player the frame at row k has g0 + k.
constexpr int g0 = guidMin;

// Ten loaded frames with pictures, range 0..9 at 25 fps (interval 40 ms).
struct Player
{
    // Without pictures the frames are empty maps, which leaves a flip-flop nothing to show.
    explicit Player(int count = 10, bool pictures = true)
    {
        for (int k = 0; k < count; ++k)
            model.appendFrame(pictures ? QVariantMap{{"capFull", QStringLiteral("f%1.jpg").arg(k)}} : QVariantMap());
        model.setLoaded(true);
        // The range is set after the appends, because appending can move the range end to the last
        // frame.
        model.setTimelineRangeStart(0);
        model.setTimelineRangeEnd(count - 1);
    }
    FramesModel model;
};

} // namespace

class TstFramesModelPlayback : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void rangeTiming_data();
    void rangeTiming();
    void fpsBelowOneIsRejected();
    void playRefusals_data();
    void playRefusals();
    void steps_data();
    void steps();
    void stopKeepsPointedFrame();
    void rangeSettersStoreOnly();
    void flipFlopStopsPlayback();
    void actualFps();
    void timersDrivePlayback();
    void flipFlopSetters_data();
    void flipFlopSetters();
};

void TstFramesModelPlayback::init()
{
    // Limits the failure to item model warnings and lines containing FAIL!; other warnings do not
    // fail these tests.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("QAbstractItemModel|FAIL!")));
}

void TstFramesModelPlayback::rangeTiming_data()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("size");
    QTest::addColumn<qreal>("duration");
    QTest::addColumn<qreal>("interval");

    QTest::newRow("10..19 at 25") << 25 << 10 << 19 << 10 << 400.0 << 40.0;
    // The duration keeps its fraction, about 416.7 ms, but the interval is cut to whole
    // milliseconds: 1000 / 24 = 41.67 becomes 41.
    QTest::newRow("0..9 at 24") << 24 << 0 << 9 << 10 << 10 / 24.0 * 1000 << 41.0;
    QTest::newRow("0..29 at 30") << 30 << 0 << 29 << 30 << 1000.0 << 33.0;
    // Start and end may be given in either order; the size counts the frames between them, both
    // ends included.
    QTest::newRow("reversed 19..10") << 25 << 19 << 10 << 10 << 400.0 << 40.0;
    // A one-frame range has size 0 and keeps the interval the previous range gave.
    QTest::newRow("5..5 keeps interval") << 25 << 5 << 5 << 0 << 0.0 << 40.0;
}

void TstFramesModelPlayback::rangeTiming()
{
    QFETCH(int, fps);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, size);
    QFETCH(qreal, duration);
    QFETCH(qreal, interval);

    FramesModel model;
    QCOMPARE(model.interval(), 0.0);
    model.setTimelineFps(fps);
    // A first range of 0..3 gives the model an interval. The 5..5 row depends on it, since a
    // one-frame range computes none of its own.
    model.setTimelineRangeStart(0);
    model.setTimelineRangeEnd(3);
    // The setters work one at a time, so a mixed range exists between these two calls, such as
    // 10..3 on the way to 10..19. The result must depend on the final pair alone.
    model.setTimelineRangeStart(start);
    model.setTimelineRangeEnd(end);

    QCOMPARE(model.timelineRangeSize(), size);
    QCOMPARE(model.duration(), duration);
    QCOMPARE(model.interval(), interval);
}

void TstFramesModelPlayback::fpsBelowOneIsRejected()
{
    FramesModel model;
    // Gives the default 25 fps a range to work on, hence the 40 ms that the rejected values must
    // leave untouched.
    model.setTimelineRangeEnd(9);
    QSignalSpy fps(&model, &FramesModel::timelineFpsChanged);
    QSignalSpy changed(&model, &FramesModel::changed);

    model.setTimelineFps(0);
    model.setTimelineFps(-3);
    QCOMPARE(model.timelineFps(), 25);
    QCOMPARE(fps.size(), 0);
    QCOMPARE(changed.size(), 0);
    QCOMPARE(model.interval(), 40.0);

    model.setTimelineFps(12);
    // Setting the same rate again is silent. The new interval is 1000 / 12 = 83.3, cut to 83.
    model.setTimelineFps(12);
    QCOMPARE(fps.size(), 1);
    QCOMPARE(changed.size(), 1);
    QCOMPARE(model.interval(), 83.0);
}

void TstFramesModelPlayback::playRefusals_data()
{
    QTest::addColumn<int>("state");
    // Tells the two kinds of refusal apart. A model that is not ready prints a line and sends no
    // signal; a model without a usable interval prints nothing but sends playingChanged once, with
    // playing still false.
    QTest::addColumn<bool>("notReadyLine");
    QTest::newRow("no interval yet") << 0 << false;
    QTest::newRow("not loaded") << 1 << true;
    QTest::newRow("action running") << 2 << true;
    QTest::newRow("rate too high for a whole millisecond") << 3 << false;
}

void TstFramesModelPlayback::playRefusals()
{
    QFETCH(int, state);
    QFETCH(bool, notReadyLine);

    // Owns the bare model of the first case, which has no range and therefore an interval of 0.
    // The other cases use the Player's model through the same pointer.
    std::unique_ptr<FramesModel> own;
    Player player;
    FramesModel *model = &player.model;
    switch (state) {
    case 0:
        own = std::make_unique<FramesModel>();
        model = own.get();
        break;
    case 1: model->setLoaded(false); break;
    case 2:
        model->switchSelectionOnSingleFrame(0);
        model->setSelectedMirrored();
        // The case means nothing unless the action is still running, so this is checked before
        // play() is called.
        QVERIFY(model->threading());
        break;
    // 1000 / 2000 is half a millisecond, which is cut to 0 and leaves no interval to run a timer
    // with.
    case 3: model->setTimelineFps(2000); break;
    }
    const int before = model->currentIndex();
    QSignalSpy playing(model, &FramesModel::playingChanged);

    if (notReadyLine)
        QTest::ignoreMessage(QtDebugMsg, "FramesModel::begin - Not ready to start Timer");
    model->play();
    QCOMPARE(model->playing(), false);
    QCOMPARE(playing.size(), notReadyLine ? 0 : 1);
    if (state == 2) {
        // A running action also freezes the step.
        model->moveIndex();
        QCOMPARE(model->currentIndex(), before);
    }
    // Lets a running action finish before the model is destroyed at the end of the function.
    QTRY_VERIFY_WITH_TIMEOUT(!model->threading(), 10000);
}

void TstFramesModelPlayback::steps_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("pendulum");
    QTest::addColumn<int>("from");
    // The indexes announced by currentIndexChanged, one per tick. The jump play() makes when it
    // rewinds is not among them.
    QTest::addColumn<QList<int>>("shown");
    QTest::addColumn<bool>("stillPlaying");
    QTest::addColumn<int>("finalDirection");

    const int fwd = Ek::Forward;
    const int back = Ek::Backward;
    QTest::newRow("stops at the end without loop")
            << 2 << 5 << fwd << false << false << 2 << QList<int>{3, 4, 5} << false << fwd;
    // Playing from the end rewinds to the start first.
    QTest::newRow("play at the end rewinds") << 2 << 5 << fwd << false << false << 5 << QList<int>{3, 4, 5} << false
                                             << fwd;
    QTest::newRow("loop shows the start after the end")
            << 2 << 4 << fwd << true << false << 2 << QList<int>{3, 4, 2, 3, 4, 2, 3} << true << fwd;
    QTest::newRow("backward loop") << 2 << 4 << back << true << false << 4 << QList<int>{3, 2, 4, 3, 2, 4} << true
                                   << back;
    // From 2 the frames run 3, 4, then turn to 3, 2, and turn again to 3, 4, 3. An end frame is
    // shown once per turn, and the last step leaves the direction backward.
    QTest::newRow("pendulum turns at both ends")
            << 2 << 4 << fwd << true << true << 2 << QList<int>{3, 4, 3, 2, 3, 4, 3} << true << back;
    // The index stays put, yet currentIndexChanged is still sent on each tick, so the same 3 is
    // seen three times.
    QTest::newRow("no direction never moves")
            << 2 << 4 << int(Ek::NoDirection) << true << false << 3 << QList<int>{3, 3, 3} << true
            << int(Ek::NoDirection);
    QTest::newRow("one-frame range never leaves it")
            << 3 << 3 << fwd << true << false << 3 << QList<int>{3, 3, 3} << true << fwd;
    // The first tick already finds the end, so nothing is shown and playback stops.
    QTest::newRow("one-frame range without loop stops")
            << 3 << 3 << fwd << false << false << 3 << QList<int>{} << false << fwd;
    // A range reaching past the list plays within the list.
    QTest::newRow("range past the list stops at the last frame")
            << 6 << 20 << fwd << false << false << 6 << QList<int>{7, 8, 9} << false << fwd;
    QTest::newRow("range past the list loops at the last frame")
            << 7 << 20 << fwd << true << false << 7 << QList<int>{8, 9, 7, 8, 9, 7} << true << fwd;
    // The start is taken as 0. Frame 2 is the end of the range, so play() first rewinds to 0 and
    // the ticks then show 1 and 2.
    QTest::newRow("range below 0 starts at 0")
            << -3 << 2 << fwd << false << false << 2 << QList<int>{1, 2} << false << fwd;
    // A start of -1 is a bound like any other, not "no bound".
    QTest::newRow("backward down to a start of -1")
            << -1 << 3 << back << false << false << 3 << QList<int>{2, 1, 0} << false << back;
    // The turn happens at frame 0, the lowest that exists, and not at -1.
    QTest::newRow("backward pendulum with a start of -1")
            << -1 << 2 << back << true << true << 2 << QList<int>{1, 0, 1, 2, 1} << true << back;
}

void TstFramesModelPlayback::steps()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, direction);
    QFETCH(bool, loop);
    QFETCH(bool, pendulum);
    QFETCH(int, from);
    QFETCH(QList<int>, shown);
    QFETCH(bool, stillPlaying);
    QFETCH(int, finalDirection);

    Player player;
    FramesModel &m = player.model;
    m.setTimelineRangeStart(start);
    m.setTimelineRangeEnd(end);
    m.setPlayDirection(direction);
    m.setLoop(loop);
    m.setPendulum(pendulum);
    // Set after the range and direction and before play(), because play() looks at the current
    // frame to decide whether to rewind.
    m.setCurrentIndex(from);
    m.play();
    QVERIFY(m.playing());

    QList<int> seen;
    // Connected after play() so that its rewind is not recorded.
    connect(&m, &FramesModel::currentIndexChanged, this, [&] { seen << m.currentIndex(); });
    QSignalSpy directions(&m, &FramesModel::playDirectionChanged);
    // The ticks are driven by hand; the step timer never gets to fire in between.
    const int ticks = int(shown.size()) + (stillPlaying ? 0 : 1);
    for (int k = 0; k < ticks && m.playing(); ++k)
        m.moveIndex();

    QCOMPARE(seen, shown);
    for (const int i : std::as_const(seen))
        QVERIFY(i >= 0 && i < m.rowCount());
    QCOMPARE(m.playing(), stillPlaying);
    QCOMPARE(m.playDirection(), finalDirection);
    // A pendulum turn changes playDirection() without sending playDirectionChanged, so a listener
    // to that signal does not hear of it.
    QCOMPARE(directions.size(), 0);
    m.stop();
}

void TstFramesModelPlayback::stopKeepsPointedFrame()
{
    Player player;
    FramesModel &m = player.model;
    m.setTimelineRangeStart(2);
    m.setTimelineRangeEnd(8);
    m.setCurrentIndex(2);
    QCOMPARE(m.pointedGuid(), g0 + 2);
    m.play();
    m.moveIndex();
    m.moveIndex();
    // The pointed frame does not follow while playing.
    QCOMPARE(m.pointedGuid(), g0 + 2);
    QSignalSpy paused(&m, &FramesModel::pausedChanged);

    m.stop();
    // Two ticks from 2 lead to 4. Stopping keeps that frame and brings the pointed guid up to it.
    QCOMPARE(m.currentIndex(), 4);
    QCOMPARE(m.pointedGuid(), g0 + 4);
    QCOMPARE(m.paused(), true);
    QCOMPARE(m.playing(), false);
    QCOMPARE(paused.size(), 1);
    // A second stop must not toggle the paused state back.
    m.stop();
    QCOMPARE(m.paused(), true);
}

void TstFramesModelPlayback::rangeSettersStoreOnly()
{
    // The project reader sets the saved range before any frame has loaded.
    FramesModel model;
    model.setTimelineRangeStart(-4);
    model.setTimelineRangeEnd(250);
    QCOMPARE(model.timelineRangeStart(), -4);
    QCOMPARE(model.timelineRangeEnd(), 250);
    // The range values are stored as given, neither clamped to the empty list nor allowed to move
    // the current index.
    QCOMPARE(model.currentIndex(), 0);

    Player player;
    FramesModel &m = player.model;
    m.setCurrentIndex(4);
    QSignalSpy index(&m, &FramesModel::currentIndexChanged);
    m.setTimelineRangeStart(-1);
    m.setTimelineRangeEnd(20);
    QCOMPARE(m.timelineRangeStart(), -1);
    QCOMPARE(m.timelineRangeEnd(), 20);
    // Widening the range beyond the ten frames also leaves the current frame alone; the limits are
    // applied during playback instead.
    QCOMPARE(m.currentIndex(), 4);
    QCOMPARE(index.size(), 0);

    // Extreme values give a size without overflowing.
    m.setTimelineRangeStart(INT_MIN);
    m.setTimelineRangeEnd(INT_MAX);
    // The true size, 2^32, does not fit an int, so it is held at INT_MAX.
    QCOMPARE(m.timelineRangeSize(), INT_MAX);
}

void TstFramesModelPlayback::flipFlopStopsPlayback()
{
    Player player;
    FramesModel &m = player.model;
    m.setCurrentIndex(3);
    m.play();
    m.setFlipFlop(Ek::FadeFlipFlop);
    QVERIFY(m.flipFlopRunning());
    QSignalSpy index(&m, &FramesModel::currentIndexChanged);

    // With a flip-flop running, the next tick leaves playback stopped and does not advance, so the
    // frame stays at 3.
    m.moveIndex();
    QCOMPARE(m.playing(), false);
    QCOMPARE(m.currentIndex(), 3);
    QCOMPARE(index.size(), 0);
}

void TstFramesModelPlayback::actualFps()
{
    Player player;
    FramesModel &m = player.model;
    m.play();
    QSignalSpy fps(&m, &FramesModel::actualFpsChanged);
    for (int k = 0; k < 3; ++k)
        m.moveIndex();
    // Turns the steps made since the previous call into the figure. No event loop runs in this
    // test, so the timers cannot add steps of their own.
    m.setActualFps();
    QCOMPARE(m.actualFps(), 3);
    QCOMPARE(fps.size(), 1);

    // A second without steps keeps the last figure.
    m.setActualFps();
    QCOMPARE(m.actualFps(), 3);
    QCOMPARE(fps.size(), 1);

    // Steps made before a stop do not count into the first second after the next start.
    for (int k = 0; k < 2; ++k)
        m.moveIndex();
    m.stop();
    m.play();
    m.moveIndex();
    m.setActualFps();
    QCOMPARE(m.actualFps(), 1);
    m.stop();
}

void TstFramesModelPlayback::timersDrivePlayback()
{
    Player player;
    FramesModel &m = player.model;
    m.setTimelineRangeStart(2);
    m.setTimelineRangeEnd(6);
    bool outside = false;
    connect(&m, &FramesModel::currentIndexChanged, this, [&] {
        // Changes sent while not playing are left out, since the range binds playback and not the
        // index in general.
        if (m.playing() && (m.currentIndex() < 2 || m.currentIndex() > 6))
            outside = true;
    });

    m.play();
    // Runs the event loop until the model's own timers have produced a first figure. The time
    // limit is just an upper bound; the wait ends as soon as the value appears.
    QTRY_VERIFY_WITH_TIMEOUT(m.actualFps() > 0, 20000);
    QVERIFY(m.playing());
    QVERIFY(!outside);
    m.stop();
}

void TstFramesModelPlayback::flipFlopSetters_data()
{
    QTest::addColumn<bool>("pictures");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("stored");

    QTest::newRow("fade with a picture") << true << int(Ek::FadeFlipFlop) << int(Ek::FadeFlipFlop);
    QTest::newRow("flash with a picture") << true << int(Ek::FlashFlipFlop) << int(Ek::FlashFlipFlop);
    QTest::newRow("off with a picture") << true << int(Ek::NoFlipFlop) << int(Ek::NoFlipFlop);
    // A request that cannot be shown is not refused with an error: the model stores "off" in its
    // place.
    QTest::newRow("fade without a picture") << false << int(Ek::FadeFlipFlop) << int(Ek::NoFlipFlop);
}

void TstFramesModelPlayback::flipFlopSetters()
{
    QFETCH(bool, pictures);
    QFETCH(int, requested);
    QFETCH(int, stored);

    Player player(3, pictures);
    FramesModel &m = player.model;
    QSignalSpy type(&m, &FramesModel::flipFlopTypeChanged);
    QSignalSpy running(&m, &FramesModel::flipFlopRunningChanged);

    m.setFlipFlop(requested);
    // Repeating the request changes nothing in the stored value, yet both signals are sent again.
    // This differs from setTimelineFps(), which is silent for an equal value.
    m.setFlipFlop(requested);
    QCOMPARE(m.flipFlop(), stored);
    QCOMPARE(m.flipFlopRunning(), stored != Ek::NoFlipFlop);
    QCOMPARE(type.size(), 2);
    QCOMPARE(running.size(), 2);

    // Created after the calls above, so that these spies count the duration setter alone. Each of
    // its two calls sends both signals, and the later value stays.
    QSignalSpy duration(&m, &FramesModel::flipFlopDuartionChanged);
    QSignalSpy changed(&m, &FramesModel::changed);
    m.setFlipFlopDuartion(1000.0);
    m.setFlipFlopDuartion(250.0);
    QCOMPARE(m.flipFlopDuartion(), 250.0);
    QCOMPARE(duration.size(), 2);
    QCOMPARE(changed.size(), 2);
}

QTEST_MAIN(TstFramesModelPlayback)
#include "tst_framesmodel_playback.moc"
