// placeholder: replaced by the real test
#include <QtTest>

class TstStartup : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
