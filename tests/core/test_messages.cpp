/*
 * Checks the message helpers through the TestApp's recording service, which stores each box's
 * text, title, icon, buttons and pointer shape and answers as Enter would. Two tests swap in
 * DialogMessageService so a real QMessageBox is shown. The code that presses Return is queued on a
 * zero-delay timer before the call. That timer only fires once the box's modal loop is running, so
 * the box is then the active modal widget.
 */
#include "core/AppError.h"
#include "core/Messages.h"
#include "support/TestApp.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestMessages : public QObject {
    Q_OBJECT
    std::unique_ptr<TestApp> t;

private slots:
    // A new TestApp per test, so each test reads only the messages it caused itself.
    void init() { t = std::make_unique<TestApp>(); }
    void cleanup() { t.reset(); }

    void boxesCarryTheirIconButtonsAndTitle()
    {
        // With no title given, the box takes the application's default title.
        MsgInfo("안내");
        QCOMPARE(t->messages().last().title, QString("Tessara"));
        QCOMPARE(t->messages().last().icon, MsgIcon::Information);
        MsgWarn("경고", "제목");
        QCOMPARE(t->messages().last().title, QString("제목"));
        QCOMPARE(t->messages().last().icon, MsgIcon::Exclamation);

        // The recorder answers as Enter would, so the default button decides: No, unless the third
        // argument is true.
        QCOMPARE(MsgYesNo("계속?"), int(MsgNo));          // Enter answers the default: No
        QCOMPARE(MsgYesNo("계속?", "", true), int(MsgYes));
        QCOMPARE(t->messages().last().buttons, MsgButtons::YesNo);

        // The error's number and text are added on their own lines, joined by CRLF, under the
        // fixed error title.
        MsgErr("자료를 저장하는 중 오류가 발생했습니다.", AppError(3022, "중복"));
        QCOMPARE(t->messages().last().text,
                 QString("자료를 저장하는 중 오류가 발생했습니다.\r\n오류번호 : 3022\r\n오류내용 : 중복"));
        QCOMPARE(t->messages().last().title, QString("오류"));

        // The owner kind is spelled out as words ("Module", "User Control"); unexpectedErrorText
        // builds the same text without showing a box.
        ShowUnexpectedError(5, "bad call", "InitApp", OwnerKind::Module, "modMain");
        QCOMPARE(t->messages().last().text,
                 QString("Error 5 (bad call) in procedure InitApp of Module modMain"));
        QCOMPARE(unexpectedErrorText(9, "x", "P", OwnerKind::UserControl, "HCText"),
                 QString("Error 9 (x) in procedure P of User Control HCText"));
    }

    // The production box: Korean buttons, Enter takes the default button.
    void dialogBoxDefaultsAndKoreanButtons()
    {
        DialogMessageService dialogs;
        t->context().setMessages(dialogs);
        QStringList captions;
        // Queued before MsgYesNo, this runs inside the box's own event loop.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QCOMPARE(MsgYesNo("삭제하시겠습니까?"), int(MsgNo));
        // A Yes/No box carries exactly these two buttons and no others.
        QCOMPARE(captions.size(), 2);
        QVERIFY(captions.contains("예(&Y)"));
        QVERIFY(captions.contains("아니요(&N)"));

        QTimer::singleShot(0, [] {
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        });
        QCOMPARE(MsgYesNo("저장하시겠습니까?", "", true), int(MsgYes));
    }

    // Work under the busy pointer stops for a box under the normal one; the
    // busy pointer comes back after it, and no pointer is left behind.
    void boxesShowTheNormalPointer()
    {
        MsgInfo("바쁘지 않을 때");
        QVERIFY(!QGuiApplication::overrideCursor());
        // A pushed wait cursor stands for work that is still running.
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        MsgWarn("조회 중 오류");
        // Both boxes are recorded under the arrow, the one shown while busy included.
        QCOMPARE(t->messages().pointers(), (QList<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);

        DialogMessageService dialogs;
        t->context().setMessages(dialogs);
        Qt::CursorShape seen = Qt::BlankCursor;
        QTimer::singleShot(0, [&] {
            // Read while the real box is open, so this is the pointer the user sees over it.
            seen = QGuiApplication::overrideCursor()->shape();
            QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
        });
        MsgInfo("서버를 찾을 수 없습니다.");
        QCOMPARE(seen, Qt::ArrowCursor);
        QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        // Popping the single cursor pushed above empties the stack, so the box popped whatever it
        // pushed.
        QGuiApplication::restoreOverrideCursor();
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

QTEST_MAIN(TestMessages)
#include "test_messages.moc"
