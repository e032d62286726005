// placeholder: replaced by the real test
#include <QtTest>

class TstSystemiconsprovider : public QObject
{
    Q_OBJECT
};

QTEST_MAIN(TstSystemiconsprovider)
#include "tst_systemiconsprovider.moc"
