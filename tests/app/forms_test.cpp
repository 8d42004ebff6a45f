// The small forms: splash, wait overlay, start form, password form, about box.

#include "qtenvironment.h"

#include "app/tformabout.h"
#include "app/tformpassword.h"
#include "app/tformsplashscreen.h"
#include "app/tformustart.h"
#include "app/tformwait.h"
#include "app/tformwaiting.h"
#include "app/tpicturebutton.h"

#include "base/version.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kelvo {
namespace {

const QString kData = QStringLiteral(KELVO_SOURCE_DIR "/data/");

// Window opacity as a rounded 0 to 255 figure: 1.0 gives 255, and 192 corresponds to about 0.753.
int windowOpacity255(const QWidget& window)
{
    return qRound(window.windowOpacity() * 255);
}

TEST(Splash, FadesInToFullOpacityAndStaysAfterThePause)
{
    TFormSplashScreen splash(kData);
    EXPECT_EQ(splash.lblope->text(), QStringLiteral("Opération en cours"));
    EXPECT_EQ(splash.lbl_version->text(), QString::fromStdString(GetVersionValue("Version")));
    EXPECT_EQ(splash.size(), QSize(622, 379));
    EXPECT_NE(QApplication::overrideCursor(), nullptr); // busy from creation

    // FadeIn returns only once the splash has reached full opacity, so the checks right after it
    // see 255.
    splash.FadeIn();
    EXPECT_EQ(splash.Opacity(), 255);
    EXPECT_EQ(windowOpacity255(splash), 255);
    EXPECT_TRUE(splash.isVisible());

    QThread::msleep(5);
    QElapsedTimer clock;
    clock.start();
    // CloseAfterPause blocks for its pause, more than 100 ms, and the splash is hidden by the time
    // it returns.
    splash.CloseAfterPause();
    EXPECT_GT(clock.elapsed(), 100);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr); // cursor back to normal on close
}

// As the busy screen of new and open: centred over the main window, fading in step by step while
// timers keep running (user input is held), closed after its pause.
TEST(Splash, OverAWindowItFadesInCentredWhileTimersRun)
{
    QWidget window;
    window.setGeometry(120, 90, 900, 700);
    window.show();
    TFormSplashScreen splash(kData, &window);
    splash.HoldUserInput();

    std::vector<int> seen; // the opacity each time a timer gets to run during the fade
    QTimer sampler;
    // A zero-interval timer fires on every pass of the event loop, so each sample shows that
    // FadeIn let the loop run at that point.
    QObject::connect(&sampler, &QTimer::timeout, [&] { seen.push_back(windowOpacity255(splash)); });
    sampler.start(0);
    splash.FadeIn();
    sampler.stop();

    // Two pixels of slack allow for rounding when the splash is centred on the window's frame.
    EXPECT_LE((splash.geometry().center() - window.frameGeometry().center()).manhattanLength(), 2);
    // At least ten samples show the fade went in steps. A first sample under 32 shows it began
    // nearly transparent, and sorted samples show it never dimmed.
    ASSERT_GE(seen.size(), 10u);
    EXPECT_LT(seen.front(), 32);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(splash.Opacity(), 255);

    QElapsedTimer clock;
    clock.start();
    splash.CloseAfterPause();
    EXPECT_GT(clock.elapsed(), 100);
    EXPECT_FALSE(splash.isVisible());
}

TEST(WaitOverlay, FadesToThreeQuartersAndShowsTheMessage)
{
    {
        TFormWAIT wait;
        EXPECT_TRUE(wait.Message().isEmpty());
        wait.SetMessage(QStringLiteral("Création du fichier excel en cours..."));
        wait.ShowOverlay();
        EXPECT_EQ(wait.Opacity(), 192);
        EXPECT_EQ(windowOpacity255(wait), 192);
        // The waiting box exists only while the overlay is shown; HideOverlay drops it, after
        // which Waiting() is null.
        ASSERT_NE(wait.Waiting(), nullptr);
        EXPECT_TRUE(wait.Waiting()->isVisible());
        EXPECT_EQ(wait.Waiting()->lblTitle->text(), QStringLiteral("Veuillez patienter"));
        EXPECT_EQ(wait.Waiting()->lblMessage->text(), QStringLiteral("Création du fichier excel en cours..."));

        wait.HideOverlay();
        EXPECT_EQ(wait.Waiting(), nullptr);
        EXPECT_FALSE(wait.isVisible());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StartForm, EachButtonStoresItsChoice)
{
    struct Case {
        const char* button;
        int choice;
    };
    // Each button's object name with the number it must store; the close button stores 0.
    const Case cases[] = {{"BNEWPROJECT", 1}, {"PNGButton1", 2}, {"JvXPButton1", 3}, {"BNewPrjVoirie", 4},
                          {"BtnDelProfil", 0}};
    for (const Case& c : cases) {
        TGlobal global;
        // Preset to 9 so that even the close button's 0 is seen to be written.
        global.ChoixDemarrage = 9;
        TFormUSTART form(global, kData);
        form.show();
        auto* button = form.findChild<QAbstractButton*>(QLatin1String(c.button));
        ASSERT_NE(button, nullptr) << c.button;
        button->click();
        EXPECT_EQ(global.ChoixDemarrage, c.choice) << c.button;
        // Every button also closes the form.
        EXPECT_FALSE(form.isVisible()) << c.button;
    }
}

TEST(StartForm, LayoutCaptionsAndPictures)
{
    TGlobal global;
    TFormUSTART form(global, kData);
    EXPECT_EQ(form.size(), QSize(710, 479));
    EXPECT_EQ(form.BtnDelProfil->text(), QStringLiteral("Fermer     X"));
    EXPECT_EQ(form.BtnDelProfil->geometry(), QRect(557, 433, 137, 32));
    EXPECT_EQ(form.imgLogo->geometry(), QRect(227, 16, 249, 113));
    EXPECT_FALSE(form.imgLogo->pixmap().isNull());
    struct Case {
        TPictureButton* button;
        int left;
        const char* caption;
    };
    const Case cases[] = {{form.BNEWPROJECT, 17, "Nouveau projet bâtiment"},
                          {form.BNewPrjVoirie, 186, "Nouveau projet voirie"},
                          {form.PNGButton1, 354, "Ouvrir un projet existant"},
                          {form.JvXPButton1, 517, "Rechercher les mises à jour"}};
    for (const Case& c : cases) {
        // The four picture buttons share one row at y 160 and one size, and differ only in their
        // left edge.
        EXPECT_EQ(c.button->geometry(), QRect(c.left, 160, 159, 177)) << c.caption;
        EXPECT_EQ(c.button->Caption(), QString::fromUtf8(c.caption));
        EXPECT_TRUE(c.button->text().isEmpty()); // the caption is part of the picture
    }
}

TEST(StartForm, ClosingWithoutAButtonLeavesTheChoice)
{
    TGlobal global;
    TFormUSTART form(global, kData);
    form.show();
    // Escape closes the form without any button, and the choice then reads 0.
    QTest::keyClick(&form, Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(global.ChoixDemarrage, 0);
}

TEST(PasswordForm, OnlyTheExactPasswordTurnsDeveloperModeOn)
{
    struct Case {
        bool before;
        const char* typed;
        bool after;
    };
    // Only the exact lower-case entry switches the mode on from off. Case variants and an empty
    // entry do not, and once the mode is on, no entry switches it off.
    const Case cases[] = {{false, "TORDI", false}, {false, "Tordi", false}, {false, "", false},
                          {false, "tordi", true},  {true, "Tordi", true},   {true, "faux", true}};
    for (const Case& c : cases) {
        TGlobal global;
        global.ModeDev = c.before;
        TFormPASSWORD form(global);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Veuillez saisir le mot de passe"));
        EXPECT_EQ(form.BVALID->text(), QStringLiteral("Valider"));
        // The entry is typed in clear, not masked.
        EXPECT_EQ(form.tePASSWORD->echoMode(), QLineEdit::Normal);
        form.show();
        form.tePASSWORD->setText(QString::fromUtf8(c.typed));
        form.BVALID->click();
        EXPECT_EQ(global.ModeDev, c.after) << c.typed;
        EXPECT_FALSE(form.isVisible()) << c.typed; // closes, with no message, in every case
    }
}

TEST(AboutBox, ShowsTheVersion)
{
    TFormABOUT about(kData);
    EXPECT_EQ(about.windowTitle(), QStringLiteral("A propos de Kelvo VRD"));
    // The label joins a fixed prefix with the version value read by GetVersionValue.
    EXPECT_EQ(about.lblVersion->text(), QStringLiteral("Version : ") + QString::fromStdString(GetVersionValue("Version")));
    EXPECT_FALSE(about.imgLogo->pixmap().isNull());
    EXPECT_EQ(about.size(), QSize(520, 319));
}

} // namespace
} // namespace kelvo
