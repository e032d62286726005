// placeholder: replaced by the real test
#include <QtTest>

class TstFramesmodelUndo : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstFramesmodelUndo)
#include "tst_framesmodel_undo.moc"
