// placeholder: replaced by the real test
#include <QtTest>

class TstFramesmodelPlayback : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstFramesmodelPlayback)
#include "tst_framesmodel_playback.moc"
