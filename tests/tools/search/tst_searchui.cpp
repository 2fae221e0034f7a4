#include <QtTest>
class TestSearchUi : public QObject
{
    Q_OBJECT
};
QTEST_MAIN(TestSearchUi)
#include "tst_searchui.moc"
