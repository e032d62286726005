// placeholder: replaced by the real test
#include <QtTest>

class TstWebcamglobal : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstWebcamglobal)
#include "tst_webcamglobal.moc"
