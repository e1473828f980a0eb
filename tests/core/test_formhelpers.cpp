/*
 * Tests the form helpers that load, focus, style, place and unload the program's windows inside a
 * main window's MDI area, plus the twips conversions and small input checks they rely on. Each
 * test starts from init, which builds a fresh test application and a shown main window named
 * "frmMain" and hands it and its MDI area to SetMainForm. Forms are made through factories given
 * to RegisterForm, so a counter can show how often one was really built. cleanup unregisters every
 * form and clears the main form before destroying the window, so no registration or window reaches
 * the next test.
 */
#include "support/TestApp.h"

#include "core/forms/FormHelpers.h"
#include "platform/KeyArgs.h"
#include "platform/Twips.h"
#include "platform/WinColor.h"
#include "platform/widgets/Panel3D.h"
#include "platform/widgets/PictureButton.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {
// A text box that moves the focus on Enter and the arrows, as the program's
// own input controls do.
class EnterEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // Return, Down and Up move the focus to another control instead of editing; every other key
    // reaches the ordinary line edit.
    void keyPressEvent(QKeyEvent* e) override
    {
        // The Qt key is mapped to its Windows key code so it can be compared with the WinKey
        // values and passed to EnterKeyToTab.
        const int key = winKeyCode(e);
        if (key == WinKey::Return || key == WinKey::Down || key == WinKey::Up) {
            EnterKeyToTab(key);
            // Returning here keeps the base class from also handling the key.
            return;
        }
        QLineEdit::keyPressEvent(e);
    }
};

// A child window that may refuse to close.
class Child : public QWidget {
public:
    // When set, closeEvent ignores the close, so the window stays open and counts as still loaded.
    bool refuse = false;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        // Ignoring the event is what makes UnloadFormsExcept leave this window loaded in
        // windowThatRefusesToCloseStaysLoaded.
        if (refuse)
            e->ignore();
        else
            QWidget::closeEvent(e);
    }
};
}

class TestFormHelpers : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_app = std::make_unique<TestApp>();
        m_main = std::make_unique<QMainWindow>();
        m_main->setObjectName(QStringLiteral("frmMain"));
        m_area = new QMdiArea(m_main.get());
        m_main->setCentralWidget(m_area);
        m_main->resize(1200, 800);
        // The helpers find windows and place children through this main window and area; no third
        // argument is given.
        SetMainForm(m_main.get(), m_area, nullptr);
        m_main->show();
        // Each test counts from zero the forms its factories build.
        m_created = 0;
    }

    void cleanup()
    {
        // Clearing every registration keeps one test's factories, which capture this test object,
        // from being used by the next.
        for (const QString& name : FormRegistry::instance().registeredNames())
            FormRegistry::instance().unregisterForm(name);
        // The main form is cleared before m_main is destroyed, so the helpers are not left with
        // the deleted window.
        SetMainForm(nullptr, nullptr, nullptr);
        m_main.reset();
        m_app.reset();
    }

    void twipsConversion()
    {
        // At 15 twips a pixel, 10350 twips is 690 px and 9075 is 605 px.
        QCOMPARE(twipsPerPixelX(), 15);
        QCOMPARE(twipsPerPixelY(), 15);
        QCOMPARE(twipsToPixelsX(10350), 690);
        QCOMPARE(twipsToPixelsY(9075), 605);
        // 29 / 15 is 1.93, truncated to 1 rather than rounded.
        QCOMPARE(twipsToPixelsX(29), 1);   // whole-number division
        QCOMPARE(pixelsToTwipsX(690), 10350);
        QCOMPARE(pixelsToTwipsY(1), 15);
    }

    void formFocusLoadsOnceAndBringsToFront()
    {
        registerCounting(QStringLiteral("FR21100"));
        registerCounting(QStringLiteral("FR21105"));

        QVERIFY(!IsFormLoaded(QStringLiteral("FR21100")));
        // IsFormLoaded only asks; it must not run the factory.
        QCOMPARE(m_created, 0);   // asking never loads

        QVERIFY(FormFocus(QStringLiteral("FR21100")));
        QWidget* first = FormRegistry::instance().loadedInstance(QStringLiteral("FR21100"));
        QVERIFY(first);
        QCOMPARE(first->objectName(), QStringLiteral("FR21100"));
        QVERIFY(FormFocus(QStringLiteral("FR21105")));
        QCOMPARE(m_area->activeSubWindow()->widget()->objectName(), QStringLiteral("FR21105"));

        // The lower-case name finds the loaded FR21100, so the count stays at two and the first
        // instance is brought back to the front rather than a third window made.
        QVERIFY(FormFocus(QStringLiteral("fr21100")));   // names ignore letter case
        QCOMPARE(m_created, 2);
        QCOMPARE(m_area->activeSubWindow()->widget(), first);
        QCOMPARE(m_area->subWindowList().size(), 2);
        QVERIFY(IsFormLoaded(QStringLiteral("fr21100")));
    }

    void formFocusRestoresMinimised()
    {
        registerCounting(QStringLiteral("FBDriv_admin"));
        QVERIFY(FormFocus(QStringLiteral("FBDriv_admin")));
        QMdiSubWindow* sub = m_area->activeSubWindow();
        // Minimising the subwindow checks that FormFocus restores it as well as activating it.
        sub->showMinimized();
        QVERIFY(sub->isMinimized());
        QVERIFY(FormFocus(QStringLiteral("FBDriv_admin")));
        QVERIFY(!sub->isMinimized());
        QCOMPARE(m_area->activeSubWindow(), sub);
    }

    void closedChildIsUnloadedAndReloadsFresh()
    {
        registerCounting(QStringLiteral("FBCar_admin"));
        FormFocus(QStringLiteral("FBCar_admin"));
        m_area->activeSubWindow()->close();
        // The form counts as unloaded as soon as it closes, even though the widget itself is
        // deleted later.
        QVERIFY(!IsFormLoaded(QStringLiteral("FBCar_admin")));   // before the deferred delete
        FormFocus(QStringLiteral("FBCar_admin"));
        // Focusing again after the close builds a fresh instance: two constructions in all.
        QCOMPARE(m_created, 2);
        QVERIFY(IsFormLoaded(QStringLiteral("FBCar_admin")));
    }

    void formFocusOfUnknownWindowReports()
    {
        QVERIFY(!FormFocus(QStringLiteral("FR99999")));
        // An unknown name makes FormFocus return false and report an error naming the procedure
        // and module.
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("Error 424 (Object required) in procedure FormFocus of Module modFrmCtrl"));
        QCOMPARE(m_app->messages().last().title, QStringLiteral("Tessara"));
    }

    void unloadFormsExceptKeepsNamedWindow()
    {
        registerCounting(QStringLiteral("FR31100"));
        registerCounting(QStringLiteral("FR31105"));
        FormFocus(QStringLiteral("FR31100"));
        FormFocus(QStringLiteral("FR31105"));
        auto dialog = std::make_unique<QWidget>();
        dialog->setObjectName(QStringLiteral("FBDriv_sel"));
        // A widget that was never shown in the MDI area is still in the loaded list once added
        // this way.
        AddLoadedForm(dialog.get());   // a hidden picker counts too
        QVERIFY(IsFormLoaded(QStringLiteral("FBDriv_sel")));

        // The kept name is matched without regard to case, so "frmmain" keeps the window named
        // "frmMain".
        UnloadFormsExcept(QStringLiteral("frmmain"));
        QVERIFY(IsFormLoaded(QStringLiteral("frmMain")));
        QVERIFY(m_main->isVisible());
        QVERIFY(!IsFormLoaded(QStringLiteral("FR31100")));
        QVERIFY(!IsFormLoaded(QStringLiteral("FR31105")));
        QVERIFY(!IsFormLoaded(QStringLiteral("FBDriv_sel")));
        // Only the main window is left in the loaded list.
        QCOMPARE(LoadedForms().size(), 1);
    }

    void windowThatRefusesToCloseStaysLoaded()
    {
        Child* child = nullptr;
        // The factory stores the instance it builds, so the test can switch its refusal after
        // FormFocus has loaded it.
        RegisterForm(QStringLiteral("FSSale_save"), [&] { return child = new Child; });
        FormFocus(QStringLiteral("FSSale_save"));
        child->refuse = true;
        UnloadFormsExcept(QStringLiteral("frmMain"));
        QVERIFY(IsFormLoaded(QStringLiteral("FSSale_save")));
        child->refuse = false;
        // Once the child accepts the close, the same call unloads it.
        UnloadFormsExcept(QStringLiteral("frmMain"));
        QVERIFY(!IsFormLoaded(QStringLiteral("FSSale_save")));
    }

    void placeChildFormCentresUnderToolbar()
    {
        auto* form = new QWidget;
        PlaceChildForm(form, 10350, 9075);
        QWidget* frame = FormFrame(form);
        QVERIFY(qobject_cast<QMdiSubWindow*>(frame));
        const int client = m_area->viewport()->width();
        // The 10350 × 9075 twip form becomes a 690 × 605 px frame at the top, centred across the
        // viewport: its x is the spare width in twips halved and then divided by 15.
        QCOMPARE(frame->geometry(),
                 QRect((pixelsToTwipsX(client) - 10350) / 2 / 15, 0, 690, 605));
        // The child frame follows the caption that styling gives the window.
        form->setObjectName(QStringLiteral("FR31100"));
        form->setWindowTitle(QStringLiteral("수입지출 현황"));
        // Styling a form that is already in a subwindow also retitles the frame around it.
        SetFormStyle(form, true, true);
        QCOMPARE(frame->windowTitle(), QStringLiteral("수입지출 현황 (FR31100)"));
    }

    void setFormStyleRecolours_data()
    {
        QTest::addColumn<int>("back");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("newBack");
        QTest::addColumn<int>("newFore");
        // The "other" row expects the fore colour unchanged, so it is computed the same way the
        // panel's is set.
        const int fore = winRgb(1, 2, 3);
        QTest::newRow("teal") << 8421376 << "조회 조건" << 12180665 << 407299;
        QTest::newRow("teal with star") << 8421376 << "*필수" << 12180665 << 9844483;
        QTest::newRow("khaki") << 9613499 << "합계" << 13468813 << 16777214;
        QTest::newRow("other") << winRgb(10, 20, 30) << "x" << winRgb(10, 20, 30) << fore;
    }

    void setFormStyleRecolours()
    {
        QFETCH(int, back);
        QFETCH(QString, caption);
        QFETCH(int, newBack);
        QFETCH(int, newFore);
        QWidget form;
        form.setObjectName(QStringLiteral("FR21100"));
        auto* inner = new QWidget(&form);
        // The panel sits under an intermediate widget, showing that styling reaches panels below
        // the form's direct children.
        auto* panel = new Panel3D(caption, inner);   // panels at any depth
        panel->setBackColor(winColor(back));
        panel->setForeColor(winColor(winRgb(1, 2, 3)));
        // The expected colours depend on the panel's back colour and, for the first back colour,
        // on whether the caption starts with a star; an unlisted back colour leaves both colours
        // as they were.
        SetFormStyle(&form, false, false);
        QCOMPARE(panel->backColorValue(), newBack);
        QCOMPARE(winColorValue(panel->foreColor()), newFore);
    }

    void setFormStyleCaptionIconAndSwitch()
    {
        QPixmap pm(16, 16);
        pm.fill(Qt::red);
        m_main->setWindowIcon(QIcon(pm));
        QWidget form;
        form.setObjectName(QStringLiteral("FR21100"));
        form.setWindowTitle(QStringLiteral("운송전표 현황"));
        auto* panel = new Panel3D(QStringLiteral("x"), &form);
        panel->setBackColor(winColor(8421376));
        auto* button = new PictureButton(QStringLiteral("조회"), &form);
        button->setCursor(Qt::PointingHandCursor);
        // With the colour theme switched off, styling still sets the caption and icon but leaves
        // panel colours alone.
        m_app->context().gUseColorTheme = false;
        SetFormStyle(&form, true, true);
        QCOMPARE(form.windowTitle(), QStringLiteral("운송전표 현황 (FR21100)"));
        QVERIFY(!form.windowIcon().isNull());
        // The form takes the main window's icon: its centre pixel is the red filled in above.
        QCOMPARE(form.windowIcon().pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
        QCOMPARE(panel->backColorValue(), 8421376);   // the switch is off
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        m_app->context().gUseColorTheme = true;
        // With the theme on again, this second call turns the button's pointing-hand cursor back
        // to an arrow.
        SetFormStyle(&form, false, false);
        QCOMPARE(button->cursor().shape(), Qt::ArrowCursor);
        // Styling a form also puts it in the loaded list.
        QVERIFY(IsFormLoaded(QStringLiteral("FR21100")));
    }

    void titlePanelStyle()
    {
        Panel3D panel(QStringLiteral("Velmora"));
        SetTitlePanelStyle(&panel);
        // The title panel always gets these fixed colours and a bold 16-point font.
        QCOMPARE(panel.backColor(), QColor(234, 233, 233));
        QCOMPARE(panel.foreColor(), QColor(87, 159, 174));
        QVERIFY(panel.font().bold());
        QCOMPARE(panel.font().pointSize(), 16);
    }

    void getFormTitle_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::newRow("suffix") << "운송전표 현황 (FR21100)" << "운송전표 현황";
        QTest::newRow("no name") << "운송전표 현황" << "운송전표 현황";
        // A caption that starts with the form name gives an empty title.
        QTest::newRow("begins with name") << "FR21100 현황" << "";
        // The " (name)" suffix is only taken off when its case matches, so "(fr21100)" stays.
        QTest::newRow("other case") << "현황 (fr21100)" << "현황 (fr21100)";
    }

    void getFormTitle()
    {
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QCOMPARE(GetFormTitle(caption, QStringLiteral("FR21100")), title);
    }

    void moveFormNearControl_data()
    {
        QTest::addColumn<int>("h");
        QTest::addColumn<int>("v");
        // With the anchor 200 px wide and 40 high and the popup 100 × 60: h 0 aligns left edges (x
        // 0), 1 right edges (200 − 100 = 100), 2 centres ((200 − 100) / 2 = 50); v 3 is below
        // (40), 4 above (−60), 5 centred ((40 − 60) / 2 = −10), 6 top edges (0).
        QTest::addColumn<QPoint>("expected");   // relative to the anchor's top-left
        // Anchor 200 × 40 px, window 100 × 60 px.
        QTest::newRow("left, below") << 0 << 3 << QPoint(0, 40);
        QTest::newRow("right, above") << 1 << 4 << QPoint(100, -60);
        QTest::newRow("centred, centred") << 2 << 5 << QPoint(50, -10);
        QTest::newRow("left, top") << 0 << 6 << QPoint(0, 0);
    }

    void moveFormNearControl()
    {
        QFETCH(int, h);
        QFETCH(int, v);
        QFETCH(QPoint, expected);
        QWidget host;
        host.setGeometry(100, 100, 600, 400);
        auto* anchor = new QWidget(&host);
        anchor->setGeometry(50, 30, 200, 40);
        host.show();
        // The anchor must be on screen before mapToGlobal gives the position the popup is compared
        // with.
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QWidget popup;
        popup.resize(100, 60);
        MoveFormNearControl(&popup, anchor, h, v, 0, 0);
        const QPoint origin = anchor->mapToGlobal(QPoint(0, 0));
        QCOMPARE(popup.frameGeometry().topLeft(), origin + expected);

        // Offsets are twips.
        MoveFormNearControl(&popup, anchor, h, v, 150, -30);
        // 150 twips is 10 px and −30 twips is −2 px at 15 twips a pixel.
        QCOMPARE(popup.frameGeometry().topLeft(), origin + expected + QPoint(10, -2));
    }

    void moveFormNearControlWithoutAnchorCentresOnScreen()
    {
        QWidget popup;
        popup.resize(100, 60);
        // With no anchor the popup is centred on the primary screen and the alignment arguments
        // play no part.
        MoveFormNearControl(&popup, nullptr, 0, 3);
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(popup.frameGeometry().topLeft(),
                 QPoint((screen.width() - 100) / 2, (screen.height() - 60) / 2));
    }

    void enterAndArrowsMoveFocus()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* first = new EnterEdit(&w);
        auto* disabled = new EnterEdit(&w);
        auto* hidden = new EnterEdit(&w);
        auto* third = new EnterEdit(&w);
        for (QWidget* e : {static_cast<QWidget*>(first), static_cast<QWidget*>(disabled),
                           static_cast<QWidget*>(hidden), static_cast<QWidget*>(third)})
            layout->addWidget(e);
        disabled->setEnabled(false);
        hidden->hide();
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        first->setFocus();

        QTest::keyClick(first, Qt::Key_Return);
        // Return skips the disabled and the hidden edit and lands on the next enabled, visible
        // one.
        QCOMPARE(QApplication::focusWidget(), third);
        QTest::keyClick(third, Qt::Key_Up);
        QCOMPARE(QApplication::focusWidget(), first);
        QTest::keyClick(first, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), third);
        // The key press reaches the line edit, which types the letter and keeps the focus.
        QTest::keyClick(third, Qt::Key_A);   // other keys leave the focus
        QCOMPARE(QApplication::focusWidget(), third);
        QCOMPARE(third->text(), QStringLiteral("a"));
    }

    void selectAllText()
    {
        // Called with no control focused, it must neither fail nor report anything.
        SelectAllText();   // no focused control: nothing happens
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* edit = new QLineEdit(QStringLiteral("2026-12-14"), &w);
        edit->setInputMask(QStringLiteral("9999-99-99"));
        layout->addWidget(edit);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        edit->setFocus();
        edit->deselect();
        SelectAllText();
        // The whole masked text, separators included, is selected.
        QCOMPARE(edit->selectedText(), QStringLiteral("2026-12-14"));
    }

    void checkRequired_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("zeroIsEmpty");
        QTest::addColumn<bool>("missing");
        QTest::newRow("empty") << "" << false << true;
        QTest::newRow("zero present") << "0" << false << false;
        QTest::newRow("zero missing") << "0" << true << true;
        // Blanks count as present text even when zero counts as empty.
        QTest::newRow("blanks present") << "  " << true << false;
        QTest::newRow("text") << "가" << true << false;
    }

    void checkRequired()
    {
        QFETCH(QString, text);
        QFETCH(bool, zeroIsEmpty);
        QFETCH(bool, missing);
        QLineEdit edit(text);
        // CheckRequired returns true when the value is missing; only then is a message shown,
        // quoting the caption.
        QCOMPARE(CheckRequired(&edit, QStringLiteral("차량번호"), zeroIsEmpty), missing);
        if (missing) {
            QCOMPARE(m_app->messages().last().title, QStringLiteral("필수입력"));
            QCOMPARE(m_app->messages().last().text, QStringLiteral("[차량번호]은(는) 필수 입력 사항입니다."));
            QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);
        } else {
            QCOMPARE(m_app->messages().count(), 0);
        }
    }

    void checkRequiredFocusAndEmptyCaption()
    {
        QWidget w;
        auto* layout = new QVBoxLayout(&w);
        auto* other = new QLineEdit(&w);
        auto* required = new QLineEdit(&w);
        auto* disabled = new QLineEdit(&w);
        layout->addWidget(other);
        layout->addWidget(required);
        layout->addWidget(disabled);
        disabled->setEnabled(false);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        other->setFocus();

        // An empty caption gives a general message that names no field.
        QVERIFY(CheckRequired(disabled, QString()));
        QCOMPARE(m_app->messages().last().text, QStringLiteral("필수 입력사항을 입력하지 않았습니다."));
        // The disabled control is not focused, so the focus stays where it was.
        QCOMPARE(QApplication::focusWidget(), other);   // a disabled control is not focused
        QVERIFY(CheckRequired(required, QStringLiteral("이름")));
        // An enabled missing control is given the focus.
        QCOMPARE(QApplication::focusWidget(), required);
    }

    void cmbSetSize()
    {
        QComboBox box;
        for (int i = 0; i < 40; ++i)
            box.addItem(QString::number(i));
        box.resize(80, 20);
        CmbSetSize(&box, 2500, 2000);
        // 2500 twips is 166 px once truncated; the list is at least that wide.
        QCOMPARE(box.view()->minimumWidth(), 166);
        // 2000 twips is 133 px; taking 20 px off that and dividing by one row's height gives the
        // visible rows, with at least one.
        const int rows = (133 - 20) / box.view()->sizeHintForRow(0);
        QCOMPARE(box.maxVisibleItems(), qMax(1, rows));

        // A null box is reported as an error naming the procedure rather than used.
        CmbSetSize(nullptr, 2500, 2000);
        QVERIFY(m_app->messages().last().text.endsWith(
            QStringLiteral("in procedure CmbSetSize of Module modComboBox")));
    }

    void getSelOptionIdx()
    {
        QWidget w;
        QList<QRadioButton*> options;
        for (int i = 0; i < 3; ++i)
            options.append(new QRadioButton(&w));
        // With nothing checked the index is 0, the same as the first option.
        QCOMPARE(GetSelOptionIdx(options), 0);
        options[2]->setChecked(true);
        QCOMPARE(GetSelOptionIdx(options), 2);
        QList<QAbstractButton*> checks{new QCheckBox(&w), new QCheckBox(&w)};
        checks[0]->setChecked(true);
        checks[1]->setChecked(true);
        // When several are checked, the first one's index is returned.
        QCOMPARE(GetSelOptionIdx(checks), 0);   // the first checked one
    }

private:
    // The factory raises m_created on every build, so tests can tell a new instance from one
    // brought back.
    void registerCounting(const QString& name)
    {
        RegisterForm(name, [this, name] {
            ++m_created;
            auto* w = new QWidget;
            w->setWindowTitle(name);
            return w;
        });
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<QMainWindow> m_main;
    // The area is a child of m_main and is destroyed with it, so a plain pointer is kept.
    QMdiArea* m_area = nullptr;
    int m_created = 0;
};

QTEST_MAIN(TestFormHelpers)
#include "test_formhelpers.moc"
