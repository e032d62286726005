// placeholder: replaced by the real test
#include <QtTest>

class TstFramesmodelOperations : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstFramesmodelOperations)
#include "tst_framesmodel_operations.moc"
