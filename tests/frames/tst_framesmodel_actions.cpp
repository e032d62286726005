// placeholder: replaced by the real test
#include <QtTest>

class TstFramesmodelActions : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstFramesmodelActions)
#include "tst_framesmodel_actions.moc"
