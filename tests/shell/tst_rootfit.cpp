// Every text and button of the real root fits: each layout state and each dialog, in English
// and in Russian, at the default window size and a larger one, with a project open, a rendered
// video and the simulated camera live. What counts as cut is written at `FitCheck`.

#include "frames/framesmodel.h"
#include "rootwindow.h"
#include "sceneitems.h"
#include "shell/ek.h"
#include "shell/startup.h"
#include "shell/webcamglobal.h"
#include "testproject.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Whether all of `item` is seen: shown, and inside the window and every item that clips it.
QString notWhollySeen(const QQuickItem *item)
{
    if (!item || !item->isVisible() || item->width() < 1 || item->height() < 1)
        return QStringLiteral("not shown");
    const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    for (const QQuickItem *i = item; i; i = i->parentItem()) {
        if (i->opacity() < 0.01)
            return QStringLiteral("transparent");
        const bool window = !i->parentItem();
        if (!window && !i->clip())
            continue;
        const QRectF clip = window ? QRectF(QPointF(0, 0), QSizeF(item->window()->size()))
                                   : i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
        if (!clip.adjusted(-1, -1, 1, 1).contains(rect))
            return QStringLiteral("%1 lies outside %2 (%3)").arg(rectText(rect), describe(i), rectText(clip));
    }
    return QString();
}

// The walk over the visible items of the window. A text is cut when
// - it is wider than its item (less its paddings) and neither elides nor wraps into its width,
//   or, set to a height, its lines are taller than that height;
// - on a button's face, it runs past the button's sides;
// - it elides (or drops lines) and no tooltip of it or of an item around it holds its full text;
// - its painted text lies partly or wholly outside the window or an item that clips it, unless
//   a flickable between the two lets the user scroll in that direction (a list, a scrolling
//   column); a clip of no width or height hides its contents on purpose (a collapsed column).
// A button (any control: button, check box, drop-down list, number or text field, slider, scroll
// bar) is cut when it lies outside the window or an item that clips it, by the same rule.
// A text is also cut when a button that is not its own is painted over its text, and a button
// when another one lies over it; a tooltip and an open drop panel lie over the others on purpose.
// Hidden items, items of no opacity and their children are not looked at; text fields scroll
// their own text and count as controls only. While a dialog is shown only the dialog is looked
// at: the rest of the window lies under its backdrop.
class FitCheck
{
public:
    explicit FitCheck(QQuickWindow *window) : m_window(window) {}

    // The walk from `top`, an item of the window.
    QStringList run(QQuickItem *top)
    {
        m_faults.clear();
        m_texts.clear();
        m_controls.clear();
        m_order = 0;
        qreal opacity = 1;
        for (QQuickItem *i = top->parentItem(); i; i = i->parentItem())
            opacity *= i->opacity();
        walk(top, opacity, {Clip{nullptr, QRectF(0, 0, m_window->width(), m_window->height()), false, false}});
        // What is seen of a text or a button must not lie under another button.
        for (const Painted &c : std::as_const(m_controls)) {
            for (const Painted &t : std::as_const(m_texts)) {
                if (t.overlay || c.overlay || t.order > c.order || isAncestor(c.item, t.item))
                    continue;
                const QRectF over = t.rect.intersected(c.rect);
                if (over.width() > 2 && over.height() > 2)
                    m_faults << QStringLiteral("\"%1\" lies under the button %2 (%3): %4")
                                        .arg(t.text, describe(c.item), rectText(c.rect), describe(t.item));
            }
            for (const Painted &d : std::as_const(m_controls)) {
                if (c.item >= d.item || c.overlay || d.overlay || isAncestor(c.item, d.item) || isAncestor(d.item, c.item))
                    continue;
                const QRectF over = d.rect.intersected(c.rect);
                if (over.width() > 2 && over.height() > 2)
                    m_faults << QStringLiteral("the buttons %1 (%2) and %3 (%4) lie over each other")
                                        .arg(describe(c.item), rectText(c.rect), describe(d.item), rectText(d.rect));
            }
        }
        m_faults.removeDuplicates();
        return m_faults;
    }

private:
    struct Clip
    {
        const QQuickItem *item;
        QRectF rect;
        bool scrollsX;
        bool scrollsY;
    };
    struct Painted
    {
        const QQuickItem *item;
        QRectF rect;
        QString text;
        bool overlay = false; // lies over the others on purpose
        int order = 0;        // painting order: a later one lies over an earlier one
    };

    static bool isAncestor(const QQuickItem *ancestor, const QQuickItem *item)
    {
        for (const QQuickItem *i = item; i; i = i->parentItem())
            if (i == ancestor)
                return true;
        return false;
    }
    static bool isControl(const QQuickItem *item)
    {
        for (const char *type : {"Control", "Button", "CheckBox", "DropDown2", "NumberInput3", "Field", "Slider", "ScrollBarG"})
            if (isQmlType(item, type))
                return true;
        return false;
    }

    // The first clip that cuts `rect` (in scene coordinates), or an empty text.
    QString cutBy(const QRectF &rect, const QList<Clip> &clips) const
    {
        for (int k = clips.size() - 1; k >= 0; --k) {
            const Clip &c = clips.at(k);
            if (c.rect.width() < 1 || c.rect.height() < 1)
                return QString();
            const bool outX = rect.left() < c.rect.left() - 1 || rect.right() > c.rect.right() + 1;
            const bool outY = rect.top() < c.rect.top() - 1 || rect.bottom() > c.rect.bottom() + 1;
            if (!outX && !outY)
                continue;
            // A flickable at or inside this clip scrolls the rest into view.
            bool scrollX = false;
            bool scrollY = false;
            for (int j = k; j < clips.size(); ++j) {
                scrollX = scrollX || clips.at(j).scrollsX;
                scrollY = scrollY || clips.at(j).scrollsY;
            }
            if ((outX && !scrollX) || (outY && !scrollY))
                return c.item ? describe(c.item) + " (" + rectText(c.rect) + ")" : QStringLiteral("the window");
        }
        return QString();
    }

    // A tooltip, an open drop panel or an open drop-down list lies over the others on purpose. (An
    // open panel or list lies in the window's root, away from its button.)
    static bool isOverlay(const QQuickItem *item)
    {
        for (const QQuickItem *i = item; i; i = i->parentItem())
            if (isQmlType(i, "ToolTip") || i->objectName() == QLatin1String("dropPanel")
                || i->objectName() == QLatin1String("dropDownList")
                || (isQmlType(i, "ButtonDropPanel") && i->property("panelOpen").toBool()))
                return true;
        return false;
    }

    // The part of `rect` that the clips leave to be seen.
    static QRectF seen(QRectF rect, const QList<Clip> &clips)
    {
        for (const Clip &c : clips)
            rect = rect.intersected(c.rect);
        return rect;
    }

    bool hasToolTipWith(const QQuickItem *item, const QString &text) const
    {
        for (const QQuickItem *i = item; i; i = i->parentItem()) {
            const QString tip = i->property("toolTip").toString().simplified();
            if (!tip.isEmpty() && tip.contains(text))
                return true;
        }
        return false;
    }

    void checkText(QQuickItem *item, const QList<Clip> &clips)
    {
        const QString text = plainText(item);
        if (text.isEmpty())
            return;
        const qreal left = item->property("leftPadding").toReal();
        const qreal right = item->property("rightPadding").toReal();
        const qreal top = item->property("topPadding").toReal();
        const qreal bottom = item->property("bottomPadding").toReal();
        const qreal w = item->width() - left - right;
        const qreal h = item->height() - top - bottom;
        const qreal cw = item->property("contentWidth").toReal();
        const qreal ch = item->property("contentHeight").toReal();
        const QString where = describe(item);
        if (item->property("truncated").toBool()) {
            if (!hasToolTipWith(item, text))
                m_faults << QStringLiteral("\"%1\" is elided without a tooltip: %2").arg(text, where);
        } else if (cw > w + 1) {
            m_faults << QStringLiteral("\"%1\" is %2 px wide in %3 px: %4").arg(text).arg(qRound(cw)).arg(qRound(w)).arg(where);
        } else if (ch > h + 2 && item->property("lineCount").toInt() > 1) {
            m_faults << QStringLiteral("\"%1\" is %2 px high in %3 px: %4").arg(text).arg(qRound(ch)).arg(qRound(h)).arg(where);
        }
        // The painted text by its alignment.
        const int hAlign = item->property("effectiveHorizontalAlignment").toInt();
        const int vAlign = item->property("verticalAlignment").toInt();
        const qreal pw = cw;
        qreal x = left;
        if (hAlign & Qt::AlignRight)
            x = left + w - pw;
        else if (hAlign & Qt::AlignHCenter)
            x = left + (w - pw) / 2;
        qreal y = top;
        if (vAlign & Qt::AlignBottom)
            y = top + h - ch;
        else if (vAlign & Qt::AlignVCenter)
            y = top + (h - ch) / 2;
        const QRectF painted = item->mapRectToScene(QRectF(x, y, pw, ch));
        // The text on a button's face (a caption beside the button is not on it).
        for (const QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
            if (!isControl(i))
                continue;
            const QRectF own = i->mapRectToScene(QRectF(0, 0, i->width(), i->height()));
            const bool onFace = painted.center().y() > own.top() && painted.center().y() < own.bottom();
            if (onFace && (painted.left() < own.left() - 1 || painted.right() > own.right() + 1))
                m_faults << QStringLiteral("\"%1\" (%2) is wider than its button %3 (%4)")
                                    .arg(text, rectText(painted), describe(i), rectText(own));
            break;
        }
        const QString clip = cutBy(painted, clips);
        if (!clip.isEmpty())
            m_faults << QStringLiteral("\"%1\" (%2) is cut by %3: %4").arg(text, rectText(painted), clip, where);
        m_texts << Painted{item, seen(painted, clips), text, isOverlay(item), m_order};
    }

    void checkControl(QQuickItem *item, const QList<Clip> &clips)
    {
        if (item->width() < 1 || item->height() < 1)
            return;
        const QRectF rect = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString clip = cutBy(rect, clips);
        if (!clip.isEmpty())
            m_faults << QStringLiteral("the button %1 (%2) is cut by %3").arg(describe(item), rectText(rect), clip);
        m_controls << Painted{item, seen(rect, clips), QString(), isOverlay(item), m_order};
    }

    void walk(QQuickItem *item, qreal opacity, QList<Clip> clips)
    {
        opacity *= item->opacity();
        if (!item->isVisible() || opacity < 0.01)
            return;
        ++m_order;
        const QByteArray cls = item->metaObject()->className();
        if (item->inherits("QQuickText"))
            checkText(item, clips);
        else if (isControl(item))
            checkControl(item, clips);
        if (item->clip() || item->inherits("QQuickFlickable")) {
            const bool flick = item->inherits("QQuickFlickable");
            Clip c{item, item->clip() ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height()))
                                      : QRectF(-1e6, -1e6, 2e6, 2e6),
                   false, false};
            if (flick) {
                c.scrollsX = item->property("contentWidth").toReal() > item->width() + 1;
                c.scrollsY = item->property("contentHeight").toReal() > item->height() + 1;
            }
            clips << c;
        }
        // The web view's page and a text field's own text are not ours to measure.
        if (cls.startsWith("QQuickWebEngine") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
            return;
        // Children in painting order: by z, then in their order.
        QList<QQuickItem *> children = item->childItems();
        std::stable_sort(children.begin(), children.end(), [](QQuickItem *a, QQuickItem *b) { return a->z() < b->z(); });
        for (QQuickItem *child : std::as_const(children))
            walk(child, opacity, clips);
    }

    QQuickWindow *m_window;
    QStringList m_faults;
    QList<Painted> m_texts;
    QList<Painted> m_controls;
    int m_order = 0;
};

} // namespace

class TstRootFit : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void screensFit_data();
    void screensFit();
    void timeLapseTabShowsAll_data();
    void timeLapseTabShowsAll();

private:
    void start(const QString &locale);
    void click(QQuickItem *item);
    QObject *child(const char *name) const
    {
        return m_window->rootObject()->findChild<QObject *>(QString::fromLatin1(name));
    }
    QList<QQuickItem *> visibleOfType(const char *type, QQuickItem *top) const;
    QString checkAllTabs(const QString &shotName);
    void scrollIntoView(QQuickItem *item);

    QTemporaryDir m_dir;
    QString m_project;
    QString m_locale;
    RootWindow m_window;
};

void TstRootFit::initTestCase()
{
    Startup::registerQmlTypes();
    QDir().mkpath(QStringLiteral(KELVORA_ARTIFACTS));
    // Every second frame has a reference picture, the same as the frame's.
    m_project = writeTestProject(m_dir.path(), "walk", 8, [](int n, bool reference) {
        if (reference && n % 2 != 0)
            return QImage();
        QImage picture = plainPicture(QSize(640, 480), QColor(40 + n * 15, 120, 200));
        QPainter(&picture).fillRect(QRect(n * 40, 200, 80, 80), Qt::white);
        return picture;
    });
}

void TstRootFit::init()
{
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^qrc:/")));
}

void TstRootFit::cleanupTestCase()
{
    m_window.stop();
}

void TstRootFit::start(const QString &locale)
{
    m_locale = locale;
    if (!m_window.start(locale, {QStringLiteral("kelvora"), m_project}, QSize()) || !m_window.waitForProject())
        return;

    WebcamGlobal *g = m_window->webcamGlobal();
    g->setCropAreaW(640);
    g->setCropAreaH(480);
    m_window->framesModel()->setTimelineRangeStart(0);
    m_window->framesModel()->setTimelineRangeEnd(7);
    QVERIFY(m_window->runOrvanRobot(Ek::RenderVideo));
    QTRY_COMPARE_WITH_TIMEOUT(m_window->currentRobotJob(), int(Ek::NoJob), 60000);
    m_window.closeLoadDialog();
    QVERIFY(!g->dialogRemainsVisible());

    g->capturingDeviceConnect();
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && g->ready(), 15000);
}

void TstRootFit::click(QQuickItem *item)
{
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
}

QList<QQuickItem *> TstRootFit::visibleOfType(const char *type, QQuickItem *top) const
{
    QList<QQuickItem *> found;
    const QList<QQuickItem *> all = itemsUnder(top);
    for (QQuickItem *item : all)
        if (item->isVisible() && isQmlType(item, type))
            found << item;
    return found;
}

// The walk over the screen as it is, with each tab of each tab box shown, each drop panel and
// each drop-down list open; the findings of all.
QString TstRootFit::checkAllTabs(const QString &shotName)
{
    FitCheck check(m_window.get());
    auto *host = qobject_cast<QQuickItem *>(child("dialog"));
    QQuickItem *top = host->isVisible() ? host : m_window->contentItem();
    QStringList faults;
    auto walk = [&](const QString &suffix) {
        // Animations (a dialog's fade, a column's moves) settle first.
        QStringList found;
        (void)QTest::qWaitFor([&] { found = check.run(top); return found.isEmpty(); }, 1500);
        for (const QString &f : std::as_const(found))
            faults << (suffix.isEmpty() ? f : suffix + ": " + f);
        m_window->grabWindow().save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(shotName + suffix + ".png"));
    };
    walk(QString());
    const QList<QQuickItem *> boxes = visibleOfType("TabBox", top);
    for (int b = 0; b < boxes.size(); ++b) {
        const QList<QQuickItem *> tabs = tabButtons(boxes.at(b));
        for (int t = 1; t < tabs.size(); ++t) {
            if (!tabs.at(t)->isEnabled())
                continue;
            click(tabs.at(t));
            walk(QStringLiteral("-tab%1.%2").arg(b).arg(t));
        }
        if (tabs.size() > 1)
            click(tabs.first());
    }
    // Each drop panel of the screen open (not those of a dialog's page, which the tabs showed).
    if (top == m_window->contentItem()) {
        const QList<QQuickItem *> panels = visibleOfType("ButtonDropPanel", top);
        for (int p = 0; p < panels.size(); ++p) {
            QQuickItem *panel = panels.at(p);
            if (!panel->isEnabled() || !panel->property("expandOnClick").toBool())
                continue;
            click(panel);
            if (!QTest::qWaitFor([&] { return panel->property("panelOpen").toBool(); }, 1000))
                continue;
            walk(QStringLiteral("-panel%1").arg(p));
            click(panel);
            if (!QTest::qWaitFor([&] { return !panel->property("panelOpen").toBool(); }, 1000))
                faults << "the drop panel " + describe(panel) + " does not close";
        }
    }
    // Each drop-down list open, scrolled into view first as the user scrolls to it.
    const QList<QQuickItem *> dropDowns = visibleOfType("DropDown2", top);
    for (int d = 0; d < dropDowns.size(); ++d) {
        QQuickItem *dropDown = dropDowns.at(d);
        if (!dropDown->isEnabled())
            continue;
        scrollIntoView(dropDown);
        const qreal boxHeight = dropDown->property("contentAreaHeight").toReal();
        const QPoint box = dropDown->mapToScene(QPointF(dropDown->width() / 2, dropDown->height() - boxHeight / 2)).toPoint();
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, box);
        if (!QTest::qWaitFor([&] { return dropDown->property("listOpen").toBool(); }, 1000)) {
            faults << "the drop-down list " + describe(dropDown) + " does not open";
            continue;
        }
        walk(QStringLiteral("-list%1").arg(d));
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, box);
        if (!QTest::qWaitFor([&] { return !dropDown->property("listOpen").toBool(); }, 1000))
            faults << "the drop-down list " + describe(dropDown) + " does not close";
    }
    faults.removeDuplicates();
    return faults.join(QLatin1Char('\n'));
}

// The flickables around `item` scrolled so that it is seen whole.
void TstRootFit::scrollIntoView(QQuickItem *item)
{
    for (QQuickItem *i = item->parentItem(); i; i = i->parentItem()) {
        if (!i->inherits("QQuickFlickable"))
            continue;
        const QRectF r = item->mapRectToItem(i, QRectF(0, 0, item->width(), item->height()));
        const qreal contentY = i->property("contentY").toReal();
        if (r.top() < 0)
            i->setProperty("contentY", contentY + r.top());
        else if (r.bottom() > i->height())
            i->setProperty("contentY", contentY + r.bottom() - i->height());
    }
}

void TstRootFit::screensFit_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("screen");
    const QStringList screens = {
        "captureUIisOn", "captureUIisOn_compacted", "captureUIisOn_maximized",
        "timingUIisOn", "timingUIisOn_compacted", "timingUIisOn_maximized",
        "playbackUIisOn", "playbackUIisOn_compacted", "playbackUIisOn_maximized",
        "docsUIisOn",
        "About.qml", "PropertiesDialog.qml", "LastProjects.qml", "FramePropertiesDialog.qml", "SaveConfirmDialog.qml",
        "CamReconnectConfirmDialog.qml", "CamDisconnectConfirmDialog.qml", "CamReloadDeviceConfirmDialog.qml",
        "LoadDialog.qml",
    };
    for (const char *locale : {"en_US", "ru_RU"})
        for (const QSize size : {QSize(1024, 738), QSize(1600, 1000)})
            for (const QString &screen : screens)
                QTest::addRow("%s %dx%d %s", locale, size.width(), size.height(), qPrintable(screen))
                        << QString::fromLatin1(locale) << size << screen;
}

void TstRootFit::screensFit()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    QFETCH(QString, screen);
    if (m_locale != locale || !m_window)
        start(locale);
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    if (m_window->size() != size) {
        m_window->resize(size);
        QTRY_COMPARE(m_window->rootObject()->size(), QSizeF(size));
    }
    const bool dialog = screen.endsWith(".qml");
    const QString state = dialog ? QStringLiteral("captureUIisOn") : screen;
    if (m_window->rootObject()->property("layoutState").toString() != state) {
        g->setMainTabsState(state);
        QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), state);
    }
    if (state.startsWith("capture")) {
        QObject *camera = m_window->rootObject()->property("capturingDeviceObject").value<QObject *>();
        QTRY_VERIFY_WITH_TIMEOUT(g->connected() && !g->paused() && camera->property("fps").toInt() > 0, 10000);
    } else if (state.startsWith("timing")) {
        QTRY_VERIFY_WITH_TIMEOUT(!g->ramPreviewCaching(), 20000);
    } else if (state.startsWith("playback")) {
        // The rendered video, played a little and paused.
        QTRY_VERIFY_WITH_TIMEOUT(child("mediaPlayer"), 30000);
        QObject *player = child("mediaPlayer");
        if (g->playerSource().isEmpty())
            g->setPlayerSource(g->lastRenderedPath());
        if (player->property("position").toLongLong() <= 0) {
            if (!g->playerPlaying() || g->playerPaused())
                g->togglePlayerPlayPause();
            QTRY_VERIFY_WITH_TIMEOUT(player->property("position").toLongLong() > 0, 30000);
            g->togglePlayerPlayPause();
            QTRY_VERIFY(g->playerPaused());
        }
    } else if (state == "docsUIisOn") {
        QObject *view = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((view = child("webFrame")->property("view").value<QObject *>())
                                         && !view->property("loading").toBool()
                                         && view->property("loadProgress").toInt() == 100,
                                 15000);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->framesModel()->threading() && m_window->currentThreadOperation() == Ek::oNoOperation, 10000);
    QTRY_VERIFY2_WITH_TIMEOUT(!child("dialog")->property("visible").toBool(), qPrintable(m_window->qmlDialogUrl()), 10000);
    if (dialog) {
        if (screen == "LoadDialog.qml") {
            // After a render: its messages and the button to view the video.
            g->appendMessage(Ek::RobotMessage, Ek::Warning, QStringLiteral("Frame #3 was skipped"));
            g->setDialogRemainsVisible(true);
        }
        QObject *host = child("dialog");
        host->setProperty("hideOnClick", screen == "LoadDialog.qml");
        m_window->setQmlDialogUrl(screen);
        QObject *loader = host->property("loader").value<QObject *>();
        QTRY_VERIFY(loader->property("item").value<QObject *>() && host->property("opacity").toReal() == 1);
    }
    const QString name = QStringLiteral("fit-%1-%2x%3-%4").arg(locale).arg(size.width()).arg(size.height()).arg(screen);
    const QString faults = checkAllTabs(name);
    if (dialog)
        QVERIFY(m_window.closeDialog());
    for (const QString &line : faults.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        qInfo().noquote() << "cut:" << line;
    QVERIFY2(faults.isEmpty(), "cut texts or buttons, listed above");
}

// The time-lapse tab of the capture pane shows its count, unit, Start, bars and interval whole,
// and a started time-lapse fills its progress bar where the user sees it.
void TstRootFit::timeLapseTabShowsAll_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QSize>("size");
    for (const char *locale : {"ru_RU", "en_US"})
        for (const QSize size : {QSize(1024, 738), QSize(1600, 1000)})
            QTest::addRow("%s %dx%d", locale, size.width(), size.height()) << QString::fromLatin1(locale) << size;
}

void TstRootFit::timeLapseTabShowsAll()
{
    QFETCH(QString, locale);
    QFETCH(QSize, size);
    if (m_locale != locale || !m_window)
        start(locale);
    QVERIFY(m_window);
    WebcamGlobal *g = m_window->webcamGlobal();
    m_window->resize(size);
    QTRY_COMPARE(m_window->rootObject()->size(), QSizeF(size));
    g->setMainTabsState(QStringLiteral("captureUIisOn"));
    QTRY_COMPARE(m_window->rootObject()->property("layoutState").toString(), QStringLiteral("captureUIisOn"));
    QTRY_VERIFY_WITH_TIMEOUT(g->connected() && !g->paused(), 10000);

    QObject *pane = m_window->rootObject()->property("capturePane").value<QObject *>();
    auto *modes = qobject_cast<QQuickItem *>(pane->property("captureModes").value<QObject *>());
    QObject *zeit = pane->property("zeitRaffe").value<QObject *>();
    const QList<QQuickItem *> tabs = tabButtons(modes);
    QCOMPARE(tabs.size(), 3);
    click(tabs.last());
    auto *startButton = qobject_cast<QQuickItem *>(zeit->property("startButton").value<QObject *>());
    QTRY_VERIFY(startButton->isVisible());

    // The count with its arrow buttons, the unit and Start, then the bars and the interval; the
    // pane's tab column grows to the page in an animation.
    QList<QQuickItem *> parts{qobject_cast<QQuickItem *>(zeit->property("countInput").value<QObject *>()),
                              qobject_cast<QQuickItem *>(zeit->property("unitList").value<QObject *>()), startButton};
    for (QQuickItem *i : itemsUnder(parts.at(0)))
        if (isQmlType(i, "Button") && i->isVisible())
            parts << i;
    for (QQuickItem *part : std::as_const(parts))
        QTRY_VERIFY2(notWhollySeen(part).isEmpty(), qPrintable(describe(part) + ": " + notWhollySeen(part)));
    auto *progress = zeit->findChild<QQuickItem *>(QStringLiteral("progressBar"));
    QVERIFY(progress);
    // The progress bar is empty until a start: its track is what must be seen.
    for (QQuickItem *part : {zeit->findChild<QQuickItem *>(QStringLiteral("bars")), progress->parentItem(),
                             zeit->findChild<QQuickItem *>(QStringLiteral("interval"))})
        QVERIFY2(notWhollySeen(part).isEmpty(), qPrintable(describe(part) + ": " + notWhollySeen(part)));

    // Started: the first frame is taken at once and the red bar grows from the left.
    const int frames = m_window->framesModel()->framesCount();
    click(startButton);
    QTRY_VERIFY(zeit->property("timerRunning").toBool());
    QTRY_VERIFY_WITH_TIMEOUT(m_window->framesModel()->framesCount() == frames + 1, 15000);
    // The shot's progress dialog lies over the pane until it has faded out.
    QObject *host = m_window->rootObject()->findChild<QObject *>(QStringLiteral("dialog"));
    QTRY_VERIFY(!host->property("visible").toBool());
    QTRY_VERIFY(progress->width() > 6);
    const QImage shot = m_window->grabWindow();
    shot.save(QDir(QStringLiteral(KELVORA_ARTIFACTS)).filePath(
            QStringLiteral("timelapse-%1-%2x%3.png").arg(locale).arg(size.width()).arg(size.height())));
    const QPointF at = progress->mapToScene(QPointF(3, progress->height() / 2));
    const QColor seen = shot.pixelColor(at.toPoint());
    QVERIFY2(seen.red() > 120 && seen.green() < 60 && seen.blue() < 60, qPrintable(seen.name()));
    click(startButton);
    QTRY_VERIFY(!zeit->property("timerRunning").toBool());
}

int main(int argc, char **argv)
{
    // The web engine as start-up sets it up.
    Startup::prepareWebEngine();
    QApplication app(argc, argv);
    TstRootFit test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_rootfit.moc"
