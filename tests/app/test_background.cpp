/*
 * Tests the main window's background: a colour and a logo picture, tiled or centred behind an MDI
 * area, read from settings under one application and section, changed by numbered menu commands,
 * plus the login window's background. Each case gets a fresh TestApp with an Image folder,
 * scripted common dialogs that answer with whatever file or colour was queued, a shown main window
 * holding an MDI area, and a MainBackground on that area. A case writes a JPEG logo, may save
 * settings, then calls LoadMainBG, ReDrawMainBG or MainBGMenu. It then checks the composed image,
 * the stored settings and the messages shown.
 */
#include "support/TestApp.h"

#include "app/background/CommonDialogs.h"
#include "app/background/MainBackground.h"
#include "app/mainwindow/frmMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QtTest>

namespace {
// The application and section every background setting is saved and read under; the key names are
// passed per case.
const QString kApp = QStringLiteral("Korvell공통");
const QString kSection = QStringLiteral("메인배경");

// Colours are compared with a tolerance below 12 per channel because logos are saved as JPEG,
// which can shift pixel values slightly; for example (250,5,3) is near red (255,0,0).
bool near(const QColor& a, const QColor& b)
{
    return qAbs(a.red() - b.red()) < 12 && qAbs(a.green() - b.green()) < 12
           && qAbs(a.blue() - b.blue()) < 12;
}
}

class TestBackground : public QObject {
    Q_OBJECT

private slots:
    // Order matters: the Image folder exists before any logo is written, the scripted dialogs are
    // installed before the background can ask for a file or colour, and the window is exposed
    // before the background is made, so the viewport already has its shown size.
    void init()
    {
        m_app = std::make_unique<TestApp>();
        QDir().mkpath(m_app->path(QStringLiteral("Image")));
        m_dialogs = std::make_unique<ScriptedCommonDialogs>();
        setCommonDialogs(m_dialogs.get());
        m_window = std::make_unique<QMainWindow>();
        m_area = new QMdiArea(m_window.get());
        m_window->setCentralWidget(m_area);
        m_window->resize(1000, 650);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_bg = std::make_unique<MainBackground>(m_area);
    }

    // Teardown runs in reverse: the background goes before the window that owns its area, and the
    // dialogs are uninstalled before they are deleted, so no freed pointer stays installed.
    void cleanup()
    {
        m_bg.reset();
        m_window.reset();
        setCommonDialogs(nullptr);
        m_dialogs.reset();
        m_app.reset();
    }

    // Tiled: 1000 by 650 with a 200 by 100 logo gives columns at x 0, 200 … 1000 (6) and rows at y
    // 0 … 600 (7), so 42 spots ending at (1000,600). Centred: (1001-200)/2 and (651-100)/2 give
    // (400,275), so halves are dropped. When the logo is larger, (100-201)/2 and (50-101)/2 give
    // (-50,-25). An empty logo size gives no spots.
    void placements_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<QSize>("logo");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("count");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("last");
        QTest::newRow("tiled") << QSize(1000, 650) << QSize(200, 100) << 0 << 42 << QPoint(0, 0)
                               << QPoint(1000, 600);
        QTest::newRow("centred") << QSize(1001, 651) << QSize(200, 100) << 1 << 1
                                 << QPoint(400, 275) << QPoint(400, 275);
        QTest::newRow("centred, larger than area") << QSize(100, 50) << QSize(201, 101) << 1 << 1
                                                   << QPoint(-50, -25) << QPoint(-50, -25);
        QTest::newRow("no logo") << QSize(100, 50) << QSize() << 0 << 0 << QPoint() << QPoint();
    }

    // Only the count and the first and last spots are checked, which pins down the step, the
    // ordering and the rounding.
    void placements()
    {
        QFETCH(QSize, client);
        QFETCH(QSize, logo);
        QFETCH(int, layout);
        QFETCH(int, count);
        QFETCH(QPoint, first);
        QFETCH(QPoint, last);
        const QList<QPoint> at = MainBackground::logoPlacements(client, logo, layout);
        QCOMPARE(at.size(), count);
        if (count) {
            QCOMPARE(at.first(), first);
            QCOMPARE(at.last(), last);
        }
    }

    // With nothing saved, the colour is 241,241,241 and the layout is tiled. The 40 by 30 logo is
    // repeated over the whole viewport, so every sampled point, including the bottom edge, is logo
    // red.
    void noSettingsGivesGreyAndTiledDefaultLogo()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(40, 30));
        m_bg->LoadMainBG();
        m_bg->ReDrawMainBG();
        QCOMPARE(m_bg->color(), QColor(241, 241, 241));
        QVERIFY(m_bg->logoLoaded());
        QCOMPARE(m_bg->layout(), 0);
        const QImage img = m_bg->composed();
        QCOMPARE(img.size(), m_area->viewport()->size());
        // Tiled: the logo covers every corner; the colour shows nowhere.
        for (const QPoint p : {QPoint(0, 0), QPoint(img.width() - 1, img.height() - 1),
                               QPoint(img.width() / 2, img.height() - 1)})
            QVERIFY(near(img.pixelColor(p), Qt::red));
        QCOMPARE(m_app->messages().count(), 0);
    }

    // 0x00FF00 reads the same whichever byte is taken as red, so the corner must be green however
    // the number is unpacked. The centre is the blue logo.
    void centredShowsColourAround()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::blue, QSize(40, 30));
        m_app->settings().save(kApp, kSection, QStringLiteral("로고배치형태"), QStringLiteral("1"));
        m_app->settings().save(kApp, kSection, QStringLiteral("배경색상"), QString::number(0x00FF00));
        m_bg->LoadMainBG();
        m_bg->ReDrawMainBG();
        const QImage img = m_bg->composed();
        QVERIFY(near(img.pixelColor(0, 0), QColor(0, 255, 0)));
        QVERIFY(near(img.pixelColor(img.width() / 2, img.height() / 2), Qt::blue));
    }

    // 15856113 is 0xF1F1F1, the default grey. An unknown layout such as 5 falls back to tiled,
    // text with no number reads as 0 (black), and a leading number is taken and the rest ignored:
    // "255xyz" is 255 in the red byte and "1x" is centred.
    void settingsReadLeniently_data()
    {
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QColor>("expectedColor");
        QTest::addColumn<int>("expectedLayout");
        QTest::newRow("layout 5 is tiled") << "15856113" << "5" << QColor(241, 241, 241) << 0;
        QTest::newRow("text colour is black") << "abc" << "1" << QColor(0, 0, 0) << 1;
        QTest::newRow("leading number") << "255xyz" << "1x" << QColor(255, 0, 0) << 1;
    }

    void settingsReadLeniently()
    {
        QFETCH(QString, color);
        QFETCH(QString, layout);
        QFETCH(QColor, expectedColor);
        QFETCH(int, expectedLayout);
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        m_app->settings().save(kApp, kSection, QStringLiteral("배경색상"), color);
        m_app->settings().save(kApp, kSection, QStringLiteral("로고배치형태"), layout);
        m_bg->LoadMainBG();
        QCOMPARE(m_bg->color(), expectedColor);
        QCOMPARE(m_bg->layout(), expectedLayout);
    }

    // A saved logo path to a file that does not exist loads no logo and shows no message. Only the
    // area's plain brush carries the colour, and no composed image is made.
    void missingLogoShowsColourAlone()
    {
        m_app->settings().save(kApp, kSection, QStringLiteral("로고파일경로"),
                               m_app->path(QStringLiteral("Image/none.jpg")));
        m_bg->LoadMainBG();
        m_bg->ReDrawMainBG();
        QVERIFY(!m_bg->logoLoaded());
        QVERIFY(m_bg->composed().isNull());
        QCOMPARE(m_area->background().color(), QColor(241, 241, 241));
        QCOMPARE(m_app->messages().count(), 0);
    }

    // A file that exists but is not a picture is reported, unlike a missing file, and leaves no
    // logo loaded.
    void unreadablePictureIsReported()
    {
        QVERIFY(writeFile(m_app->path(QStringLiteral("Image/mainbg.jpg")), "not a picture"));
        m_bg->LoadMainBG();
        QVERIFY(!m_bg->logoLoaded());
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("Error 481 (Invalid picture) in procedure LoadMainBG of Module modCompileEnv"));
    }

    // Command numbers as used below: 1 tiled, 3 choose logo, 5 default logo, 6 choose colour, 7
    // default colour. Commands 3 and 6 run with nothing queued, which the row names treat as a
    // cancelled dialog.
    void commandsThatChangeNothingWriteNothing_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("key");
        QTest::newRow("tiled while tiled") << 1 << "로고배치형태";
        QTest::newRow("default logo while default") << 5 << "로고파일경로";
        QTest::newRow("default colour while default") << 7 << "배경색상";
        QTest::newRow("change logo cancelled") << 3 << "로고파일경로";
        QTest::newRow("change colour cancelled") << 6 << "배경색상";
    }

    // None of these may write its key. The logo loaded beforehand must survive.
    void commandsThatChangeNothingWriteNothing()
    {
        QFETCH(int, command);
        QFETCH(QString, key);
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        m_bg->LoadMainBG();
        m_bg->MainBGMenu(command);
        QVERIFY(!m_app->settings().find(kApp, kSection, key).has_value());
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(m_bg->logoLoaded());
    }

    // Centring a 10 by 10 logo leaves the corner to the grey colour. Command 1 saves "0" and tiles
    // it back over the corner.
    void layoutCommands()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        m_bg->LoadMainBG();
        m_bg->MainBGMenu(2);
        QCOMPARE(m_bg->layout(), 1);
        QCOMPARE(setting(QStringLiteral("로고배치형태")), QStringLiteral("1"));
        QVERIFY(near(m_bg->composed().pixelColor(0, 0), QColor(241, 241, 241)));
        m_bg->MainBGMenu(1);
        QCOMPARE(setting(QStringLiteral("로고배치형태")), QStringLiteral("0"));
        QVERIFY(near(m_bg->composed().pixelColor(0, 0), Qt::red));
    }

    // The dialog is offered the current logo path and the application folder. A chosen file is
    // saved as given and reloaded at its own size.
    void changeLogoThroughDialog()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        QDir().mkpath(m_app->path(QStringLiteral("pics")));
        const QString chosen = writeLogo(QStringLiteral("pics/other.jpg"), Qt::blue, QSize(20, 20));
        m_bg->LoadMainBG();
        m_dialogs->queueFile(chosen);
        m_bg->MainBGMenu(3);
        const auto& request = m_dialogs->requests().last();
        QCOMPARE(request.title, QStringLiteral("메인 Logo이미지 선택"));
        QCOMPARE(request.initialFile, MainBackground::defaultLogoPath());
        QCOMPARE(request.startFolder, m_app->appFolder());
        QCOMPARE(request.filter, QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif"));
        QCOMPARE(setting(QStringLiteral("로고파일경로")), chosen);
        QCOMPARE(m_bg->logoSize(), QSize(20, 20));
        QVERIFY(near(m_bg->composed().pixelColor(0, 0), Qt::blue));

        // The next dialog starts in the folder of the last choice.
        m_bg->MainBGMenu(3);
        QCOMPARE(m_dialogs->requests().last().startFolder, m_app->path(QStringLiteral("pics")));
        QCOMPARE(m_dialogs->requests().last().initialFile, chosen);

        // Back to the default picture.
        m_bg->MainBGMenu(5);
        QCOMPARE(setting(QStringLiteral("로고파일경로")), MainBackground::defaultLogoPath());
        QCOMPARE(m_bg->logoSize(), QSize(10, 10));
    }

    // Command 4 saves an empty logo path. The colour dialog is offered the current colour,
    // 15856113. The saved number 0x123456 shows as (0x56,0x34,0x12), so its low byte is red.
    void noLogoThenColourShowsAtOnceWithNote()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        m_bg->LoadMainBG();
        m_bg->ReDrawMainBG();
        m_bg->MainBGMenu(4);
        QCOMPARE(setting(QStringLiteral("로고파일경로")), QString());
        QVERIFY(!m_bg->logoLoaded());
        m_dialogs->queueColor(0x123456);
        m_bg->MainBGMenu(6);
        QCOMPARE(m_dialogs->requests().last().title, QStringLiteral("배경색상 선택"));
        QCOMPARE(m_dialogs->requests().last().color, 15856113);
        QCOMPARE(setting(QStringLiteral("배경색상")), QString::number(0x123456));
        QCOMPARE(m_area->background().color(), QColor(0x56, 0x34, 0x12));
        // The layout was left tiled: the note is shown all the same.
        QCOMPARE(m_app->messages().count(), 1);
        QCOMPARE(m_app->messages().last().text,
                 QStringLiteral("로고가 타일형으로 배치되어 있으면 배경색이 적용되지 않습니다.\r\n\r\n"
                                "가운데 배치 또는 로고를 없앨 경우만 적용됩니다."));
        QCOMPARE(m_app->messages().last().icon, MsgIcon::Information);

        // "Logo 없애기" again: already empty, nothing to do.
        m_bg->MainBGMenu(4);
        QCOMPARE(m_app->messages().count(), 1);

        // Default colour, with the note again.
        m_bg->MainBGMenu(7);
        QCOMPARE(setting(QStringLiteral("배경색상")), QStringLiteral("15856113"));
        QCOMPARE(m_area->background().color(), QColor(241, 241, 241));
        QCOMPARE(m_app->messages().count(), 2);
    }

    // With the logo centred, a new colour needs no note.
    void colourWhenCentredHasNoNote()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        m_app->settings().save(kApp, kSection, QStringLiteral("로고배치형태"), QStringLiteral("1"));
        m_bg->LoadMainBG();
        m_dialogs->queueColor(0x0000FF);
        m_bg->MainBGMenu(6);
        QCOMPARE(m_app->messages().count(), 0);
        QVERIFY(near(m_bg->composed().pixelColor(0, 0), Qt::red));   // RGB(255,0,0) = 0x0000FF
    }

    // The first call remembers the chosen file's folder. Once that folder is removed, the next
    // dialog starts in the application folder instead. The filter is passed through as given, and
    // qtFileFilter keeps the part before the pipe with semicolons turned into spaces.
    void removedFolderFallsBackToApplicationFolder()
    {
        QDir().mkpath(m_app->path(QStringLiteral("gone")));
        m_dialogs->queueFile(m_app->path(QStringLiteral("gone/x.jpg")));
        CMDialogOpenFile(nullptr, QStringLiteral("t"), QString());
        QDir(m_app->path(QStringLiteral("gone"))).removeRecursively();
        CMDialogOpenFile(nullptr, QStringLiteral("t"), QString(), QStringLiteral("All (*.*)|*.*"));
        QCOMPARE(m_dialogs->requests().last().startFolder, m_app->appFolder());
        QCOMPARE(m_dialogs->requests().last().filter, QStringLiteral("All (*.*)|*.*"));
        QCOMPARE(qtFileFilter(QStringLiteral("Pictures (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif")),
                 QStringLiteral("Pictures (*.bmp *.jpg *.gif)"));
    }

    // The composed image follows the viewport through resizes. QTRY waits because the new size is
    // handled after events run.
    void mainWindowMenuAndResize()
    {
        writeLogo(QStringLiteral("Image/mainbg.jpg"), Qt::red, QSize(10, 10));
        frmMain w;
        w.resize(900, 600);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.background().composed().size(), w.mdiArea()->viewport()->size());
        w.resize(1100, 700);
        QTRY_COMPARE(w.background().composed().size(), w.mdiArea()->viewport()->size());
        w.action(QStringLiteral("mnuTool_bgsetup2"))->trigger();
        QCOMPARE(w.background().layout(), 1);
        QCOMPARE(setting(QStringLiteral("로고배치형태")), QStringLiteral("1"));
        // Minimised: nothing is drawn; restored: drawn at the restored size.
        w.showMinimized();
        w.resize(800, 500);
        w.showNormal();
        QTRY_COMPARE(w.background().composed().size(), w.mdiArea()->viewport()->size());
    }

    // With no loginbg.jpg the login widget is left unfilled. Once the file exists, its brush is
    // textured with the picture at the picture's own size.
    void loginBackground()
    {
        QWidget login;
        LoadLoginBG(&login);
        QVERIFY(!login.autoFillBackground());
        writeLogo(QStringLiteral("Image/loginbg.jpg"), Qt::green, QSize(30, 20));
        LoadLoginBG(&login);
        QVERIFY(login.autoFillBackground());
        QCOMPARE(login.palette().brush(QPalette::Window).texture().size(), QSize(30, 20));
    }

private:
    // Writes a solid-colour JPEG at quality 100 and returns the path in native separators, the
    // form later compared with the saved setting.
    QString writeLogo(const QString& relative, const QColor& color, const QSize& size)
    {
        QImage img(size, QImage::Format_RGB32);
        img.fill(color);
        const QString path = QDir::toNativeSeparators(m_app->path(relative));
        img.save(path, "JPG", 100);
        return path;
    }

    // "<missing>" tells an absent key apart from a saved empty string, which the logo removal case
    // expects.
    QString setting(const QString& key)
    {
        return m_app->settings().find(kApp, kSection, key).value_or(QStringLiteral("<missing>"));
    }

    std::unique_ptr<TestApp> m_app;
    std::unique_ptr<ScriptedCommonDialogs> m_dialogs;
    std::unique_ptr<QMainWindow> m_window;
    // Owned by m_window as its central widget, so it is freed with the window.
    QMdiArea* m_area = nullptr;
    std::unique_ptr<MainBackground> m_bg;
};

QTEST_MAIN(TestBackground)
#include "test_background.moc"
