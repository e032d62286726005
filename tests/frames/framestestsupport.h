#pragma once

#include "frames/framesmodel.h"

#include <QAbstractItemModelTester>
#include <QIdentityProxyModel>
#include <QStringList>

// The frame roles reuse the numbers of Qt's standard roles, whose values the model checker
// validates; it checks the signals and structure through this proxy, which hides the data.
class StructureProxy : public QIdentityProxyModel
{
public:
    explicit StructureProxy(QAbstractItemModel *source) { setSourceModel(source); }
    QVariant data(const QModelIndex &, int) const override { return QVariant(); }
};

// A loaded model with one frame per letter of `names` (captured picture = the letter),
// watched by Qt's model checker.
struct Fixture
{
    FramesModel model;
    StructureProxy proxy{&model};
    QAbstractItemModelTester tester{&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Fixture(const QString &names = QString(), bool loaded = true)
    {
        for (const QChar c : names)
            model.appendFrame({{"capFull", QString(c)}, {"capTumb", "t" + QString(c)}});
        if (loaded)
            model.setLoaded(true);
    }
    int guid(int row) const { return model.frames().at(row).guid; }
};

// The captured picture names in list order, joined with commas.
inline QString names(const FramesModel &m)
{
    QStringList list;
    for (const Frame &f : m.frames())
        list << f.capFull;
    return list.join(',');
}

// Every field of a frame but its guid, for comparing records.
inline QString state(const Frame &f)
{
    return QStringLiteral("cf=%1 ct=%2 rf=%3 rt=%4 gc=%5 gr=%6 cm=%7 rm=%8 ig=%9 mi=%10 st=%11 ph=%12")
            .arg(f.capFull, f.capTumb, f.refFull, f.refTumb)
            .arg(int(f.gotCapImage))
            .arg(int(f.gotRefImage))
            .arg(int(f.capFullMissing))
            .arg(int(f.refFullMissing))
            .arg(int(f.ingroup))
            .arg(int(f.mirrored))
            .arg(f.staticState)
            .arg(f.phase);
}
