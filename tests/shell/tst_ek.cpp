// placeholder: replaced by the real test
#include <QtTest>

class TstEk : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstEk)
#include "tst_ek.moc"
