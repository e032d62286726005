// placeholder: replaced by the real test
#include <QtTest>

class TstGlobalconstants : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstGlobalconstants)
#include "tst_globalconstants.moc"
