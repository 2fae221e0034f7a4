// Tool windows kept with their owner window: what they do beyond being kept
// above it (the stacking itself needs a window manager: tst_focus.cpp).
#include "app/toolwindowowner.h"

#include <QLineEdit>
#include <QTreeWidget>
#include <QtTest>

class TestToolWindowOwner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Escape closes a tool window from any of its controls, as it closes a
    // dialog, except where a control takes the key itself (a cell editor).
    void escapeClosesToolWindows()
    {
        QWidget owner;
        QWidget tool;
        auto *field = new QLineEdit(&tool);
        auto *list = new QTreeWidget(&tool);
        auto *item = new QTreeWidgetItem(list, {QStringLiteral("entry")});
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        ToolWindowOwner::attach(&tool, &owner);
        owner.show();
        tool.show();

        list->editItem(item);
        auto *cellEditor = list->viewport()->findChild<QLineEdit *>();
        QVERIFY(cellEditor);
        QTest::keyClick(cellEditor, Qt::Key_Escape);
        QVERIFY(tool.isVisible()); // the cell editor closed, the window stays
        QTRY_VERIFY(!list->viewport()->findChild<QLineEdit *>());

        QTest::keyClick(field, Qt::Key_Escape, Qt::ShiftModifier);
        QVERIFY(tool.isVisible());
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!tool.isVisible());
        QVERIFY(owner.isVisible());
    }
};

QTEST_MAIN(TestToolWindowOwner)
#include "tst_toolwindowowner.moc"
