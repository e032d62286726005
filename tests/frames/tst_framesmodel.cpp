// placeholder: replaced by the real test
#include <QtTest>

class TstFramesmodel : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstFramesmodel)
#include "tst_framesmodel.moc"
