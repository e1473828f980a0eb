#include "platform/grid/GridMemory.h"

#include <QProcess>
#include <QTest>

// The grid's large blocks: what is held, and a store destroyed during the
// program's exit.
class TestGridMemory : public QObject {
    Q_OBJECT
private slots:
    void heldBytesFollowAllocateAndRelease();
    void storeDestroyedAtExitLeavesTheHeapWhole();
};

void TestGridMemory::heldBytesFollowAllocateAndRelease()
{
    const std::size_t before = GridMemory::heldBytes();
    void* small = GridMemory::allocate(100);
    void* large = GridMemory::allocate(GridMemory::kBlock * 2 + 1);
    QCOMPARE(reinterpret_cast<std::uintptr_t>(large) % GridMemory::kBlock, std::uintptr_t(0));
    static_cast<char*>(large)[GridMemory::kBlock * 3 - 1] = 1;   // the whole rounded size is there
#if defined(__linux__)
    QCOMPARE(GridMemory::heldBytes(), before + GridMemory::kBlock * 4);
#endif
    GridMemory::release(small, 100);
    GridMemory::release(large, GridMemory::kBlock * 2 + 1);
    GridMemory::release(nullptr, 0);
    QCOMPARE(GridMemory::heldBytes(), before);
    // Blocks given back are handed out again whole.
    void* again = GridMemory::allocate(GridMemory::kBlock);
    QCOMPARE(reinterpret_cast<std::uintptr_t>(again) % GridMemory::kBlock, std::uintptr_t(0));
    static_cast<char*>(again)[GridMemory::kBlock - 1] = 1;
    GridMemory::release(again, GridMemory::kBlock);
    QCOMPARE(GridMemory::heldBytes(), before);
}

void TestGridMemory::storeDestroyedAtExitLeavesTheHeapWhole()
{
    // The helper checks its memory with the address sanitizer.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ASAN_OPTIONS", "detect_leaks=0");   // what the toolkit keeps to its end is not this test's
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(TESSARA_GRID_AT_EXIT), {});
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QVERIFY2(!err.contains("AddressSanitizer"), err.constData());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestGridMemory)
#include "test_gridmemory.moc"
