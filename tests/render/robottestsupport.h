#pragma once

#include "frames/framesmodel.h"
#include "render/orvanrobot.h"
#include "shell/webcamglobal.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QtTest>

// A picture with a known layout: left half red, right half blue, a green pixel at `mark`.
inline QImage markedPicture(QSize size, QPoint mark = QPoint(-1, -1), QImage::Format format = QImage::Format_RGB32)
{
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QPainter(&img).fillRect(QRect(0, 0, size.width() / 2, size.height()), Qt::red);
    if (mark.x() >= 0)
        img.setPixelColor(mark, Qt::green);
    return format == QImage::Format_RGB32 ? img : img.convertToFormat(format);
}

// A project content folder with its "cap" pictures, a loaded frames model with one frame per
// picture, and shared state sized for the pictures.
struct ProjectFixture
{
    QTemporaryDir tmp;
    QString content; // ends with "/"
    FramesModel model;
    WebcamGlobal global;

    explicit ProjectFixture(int frames = 0, QSize size = QSize(320, 280))
    {
        content = tmp.path() + "/film_files/";
        QDir().mkpath(content + "cap/tmb");
        QDir().mkpath(content + "ref/tmb");
        for (int i = 0; i < frames; ++i)
            addFrame(markedPicture(size, QPoint(i % size.width(), 0)));
        model.setLoaded(true);
        global.setCropAreaW(size.width());
        global.setCropAreaH(size.height());
        global.setRenderTimecode(false);
        global.setCrop(false);
    }
    void addFrame(const QImage &picture, const QString &ext = "png")
    {
        const QString name = QString("f%1.%2").arg(model.framesCount()).arg(ext);
        picture.save(content + "cap/" + name);
        model.appendFrame({{"capFull", name}, {"capTumb", "t" + name}});
    }
    OrvanRobot *newRobot()
    {
        auto *robot = new OrvanRobot;
        robot->setProjectDir(content);
        robot->setProjectName("film");
        return robot;
    }
    QStringList files(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
};

// Every signal of a robot as one line each, in the order the GUI thread receives them (an item
// running on the pool reports from there).
struct RobotLog
{
    QStringList lines;
    QStringList errors;
    int completes = 0;
    QString completeText;
    bool completedAtEnd = false;

    explicit RobotLog(OrvanRobot *robot)
    {
        QObject::connect(robot, &OrvanRobot::progressTotalChanged, robot,
                         [this](int n) { lines << QString("total %1").arg(n); });
        QObject::connect(robot, &OrvanRobot::progressCurrentChanged, robot, [this] { lines << "current"; });
        QObject::connect(robot, &OrvanRobot::progressActionChanged, robot,
                         [this](const QString &t) { lines << "action " + t; });
        QObject::connect(robot, &OrvanRobot::errorStringChanged, robot, [this](const QString &t, int level) {
            lines << QString("error %1 %2").arg(level).arg(t);
            errors << t;
        });
        QObject::connect(robot, &OrvanRobot::complete, robot, [this, robot](const QString &t) {
            completedAtEnd = robot->completed();
            lines << "complete " + t;
            ++completes;
            completeText = t;
        });
    }
    bool waitComplete(int timeout = 60000)
    {
        const bool ended = QTest::qWaitFor([this] { return completes > 0; }, timeout);
        // A robot deletes itself later; let it go before the test ends.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ended;
    }
};
