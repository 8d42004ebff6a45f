// The update form against a loopback server: what each check shows, and "Mettre à Jour"
// from the download to the started installer.

#include "updatefixture.h"

#include "qtenvironment.h"

#include "update/tformupdate.h"

#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>

#include <optional>

namespace kelvo::test {
namespace {

using Outcome = UpdateCheckOutcome;

// Adds helpers to UpdateFixture that drive a TFormUPDATE the way the program does.
class FormUpdate : public UpdateFixture {
protected:
    // Shows the form as the program does and waits for its 500 ms check to end.
    std::unique_ptr<TFormUPDATE> checkedForm(const UpdateEnvironment& e)
    {
        auto form = std::make_unique<TFormUPDATE>(e);
        // The spy exists before show() and the timer start, so a quick checkFinished is not
        // missed; EXPECT rather than ASSERT still returns the form after a 15 s time-out, so the
        // caller's checks report what it shows.
        QSignalSpy finished(form.get(), &TFormUPDATE::checkFinished);
        form->show();
        form->Timer->start();
        EXPECT_TRUE(finished.wait(15000));
        return form;
    }

    // Clicks "Mettre à Jour" and waits for the end of the update.
    std::optional<bool> update(TFormUPDATE& form)
    {
        // Returns nullopt when updateFinished does not come within 15 s, and otherwise the bool
        // argument of its first emission.
        QSignalSpy finished(&form, &TFormUPDATE::updateFinished);
        form.BUPDATE->click();
        if (!finished.wait(15000))
            return std::nullopt;
        return finished.first().first().toBool();
    }

    // A fake installer: a script that writes its arguments, one a line, to `record`.
    static QByteArray fakeInstaller(const QString& record)
    {
        // The script writes to record.part and then renames it, so the record file only ever
        // appears complete; for /DIR="..." and /VERYSILENT it holds two lines.
        return "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" + record.toUtf8() + ".part'\nmv '" +
               record.toUtf8() + ".part' '" + record.toUtf8() + "'\n";
    }
};

TEST_F(FormUpdate, StartsWaitingWithTheRunningVersion)
{
    TFormUPDATE form(environment());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Mise à Jour..."));
    EXPECT_EQ(form.size(), QSize(525, 272));
    EXPECT_FALSE(form.BUPDATE->isEnabled());
    EXPECT_EQ(form.BUPDATE->text(), QStringLiteral("Mettre à Jour"));
    EXPECT_TRUE(form.LabelMAJ->isHidden());
    EXPECT_TRUE(form.ProgressBar->isHidden());
    EXPECT_EQ(form.LabelUpdate->text(), QStringLiteral("Récupération en cours..."));
    EXPECT_EQ(form.LabelVersion->text(), QStringLiteral("Version Actuelle : 1.0.0.1"));
    EXPECT_EQ(form.Timer->interval(), 500);
    EXPECT_TRUE(form.Timer->isSingleShot());
    EXPECT_FALSE(form.Timer->isActive());
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FormUpdate, CheckShowsWhatTheServerAnnounces)
{
    struct Case {
        const char* name;
        QByteArray description; // empty: the description is not served
        bool signedByMaker;
        bool buttonEnabled;
        const char* status;     // LabelMAJ when shown, "" when hidden
        const char* announced;  // LabelUpdate
    };
    // Only a strictly newer version enables the button. A missing Version key or another section
    // name announces an empty version. A forged signature or a 404 leaves LabelUpdate at its
    // waiting text.
    const Case cases[] = {
        {"newer version", description(QStringLiteral("1.0.0.10")), true, true, "", "Dernière Version Disponible : 1.0.0.10"},
        {"same version", description(QStringLiteral("1.0.0.1")), true, false, "Vous possédez la dernière version",
         "Dernière Version Disponible : 1.0.0.1"},
        {"no Version key", "[KELVOVRD]\r\nFile=http://h/k.exe\r\n", true, false, "Vous possédez la dernière version",
         "Dernière Version Disponible : "},
        {"section of another name", "[AUTREPRODUIT]\r\nVersion=9.0\r\n", true, false,
         "Vous possédez la dernière version", "Dernière Version Disponible : "},
        {"forged signature", description(QStringLiteral("9.0")), false, false,
         "La description de la mise à jour n'est pas signée correctement.", "Récupération en cours..."},
        {"404", QByteArray(), true, false, "Erreur de Connexion Internet", "Récupération en cours..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, so no answer from one case reaches the next.
        LoopbackServer own;
        UpdateEnvironment e = environment();
        e.descriptionAddress = own.url(QStringLiteral("/product/updates.inf"));
        // With no description set, both the description path and the .sig path answer 404.
        if (!c.description.isEmpty()) {
            // A new forger per case signs the same bytes with a key the environment does not know.
            TestSigner forger;
            own.set(QStringLiteral("/product/updates.inf"), 200, c.description);
            own.set(QStringLiteral("/product/updates.inf.sig"), 200,
                    (c.signedByMaker ? signer : forger).sign(c.description));
        }
        auto form = checkedForm(e);
        EXPECT_EQ(form->BUPDATE->isEnabled(), c.buttonEnabled);
        const QString status = QString::fromUtf8(c.status);
        // LabelMAJ must be visible exactly when the case gives a status text.
        EXPECT_EQ(form->LabelMAJ->isVisible(), !status.isEmpty());
        if (!status.isEmpty()) {
            EXPECT_EQ(form->LabelMAJ->text(), status);
        }
        EXPECT_EQ(form->LabelUpdate->text(), QString::fromUtf8(c.announced));
    }
}

TEST_F(FormUpdate, RefusedAndSilentServersGiveConnectionError)
{
    UpdateEnvironment refused = environment();
    {
        // The server is destroyed at the end of this block, so its address names a port on which
        // nothing listens any more.
        LoopbackServer closed;
        refused.descriptionAddress = closed.url(QStringLiteral("/product/updates.inf"));
    }
    // environment() points at the fixture server, so silencing it makes the second check end only
    // through its time-out.
    server.setSilent(true);
    for (const UpdateEnvironment& e : {refused, environment()}) {
        auto form = checkedForm(e);
        EXPECT_TRUE(form->LabelMAJ->isVisible());
        EXPECT_EQ(form->LabelMAJ->text(), QStringLiteral("Erreur de Connexion Internet"));
        EXPECT_FALSE(form->BUPDATE->isEnabled());
    }
}

TEST_F(FormUpdate, WithoutAddressTheFormSaysSoAndFetchesNothing)
{
    UpdateEnvironment e = environment();
    e.descriptionAddress.clear();
    auto form = checkedForm(e);
    EXPECT_TRUE(form->LabelMAJ->isVisible());
    EXPECT_EQ(form->LabelMAJ->text(),
              QStringLiteral("Aucune adresse de mise à jour n'est configurée (réglage MiseAJour/Adresse)."));
    EXPECT_TRUE(form->LabelUpdate->text().isEmpty());
    EXPECT_FALSE(form->BUPDATE->isEnabled());
    // With no address, the form must not contact the server at all.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FormUpdate, GoodUpdateStartsTheInstallerIntoTheProgramFolderAndEndsTheProgram)
{
    const QString record = downloads.filePath(QStringLiteral("arguments.txt"));
    const QByteArray installer = fakeInstaller(record);
    server.set(QStringLiteral("/kelvovrd-2.0.exe"), 200, installer);
    // The announced SHA-256 is upper case, yet the update succeeds, so the digest comparison
    // ignores letter case.
    publish(description(QStringLiteral("2.0.0.0"), server.url(QStringLiteral("/kelvovrd-2.0.exe")),
                        sha256(installer).toUpper()));
    auto form = checkedForm(environment());
    ASSERT_TRUE(form->BUPDATE->isEnabled());

    int questions = 0;
    bool ended = false;
    // These replace the program's real closing question and exit; the check inside makes sure the
    // question comes before the end.
    form->ConfirmClosing = [&] {
        ++questions;
        EXPECT_FALSE(ended);
        return true;
    };
    form->EndProgram = [&] { ended = true; };
    EXPECT_EQ(update(*form), std::optional<bool>(true));
    EXPECT_EQ(questions, 1);
    EXPECT_TRUE(ended);
    // The form may already be hidden once EndProgram has run, so the bar is checked as visible
    // only in the other case.
    EXPECT_TRUE(form->ProgressBar->isVisible() || form->isHidden());
    // The progress bar counts bytes, so after the download it equals the installer's size.
    EXPECT_EQ(form->ProgressBar->value(), installer.size());
    // The installer runs as a separate process; waitFor spins the loop for up to 10 s until its
    // record appears.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }, 10000));
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    // The installer gets two arguments: /DIR= with the quoted program folder, then /VERYSILENT.
    EXPECT_EQ(arguments.readAll(), "/DIR=\"" + environment().programFolder.toUtf8() + "\"\n/VERYSILENT\n");
}

TEST_F(FormUpdate, InstallerWithAnotherDigestIsDeletedAndNeverStarted)
{
    const QString record = downloads.filePath(QStringLiteral("arguments.txt"));
    const QByteArray installer = fakeInstaller(record);
    server.set(QStringLiteral("/k.exe"), 200, installer);
    // The description names another file's digest (or none at all).
    for (const QByteArray& digest : {sha256("un autre programme"), QByteArray()}) {
        publish(description(QStringLiteral("2.0"), server.url(QStringLiteral("/k.exe")), digest));
        auto form = checkedForm(environment());
        bool asked = false, ended = false;
        form->ConfirmClosing = [&] { return asked = true; };
        form->EndProgram = [&] { ended = true; };
        EXPECT_EQ(update(*form), std::optional<bool>(false));
        EXPECT_EQ(form->LabelMAJ->text(),
                  QStringLiteral("Le fichier téléchargé ne correspond pas à la mise à jour annoncée : il a été "
                                 "supprimé et n'a pas été lancé."));
        EXPECT_FALSE(asked);
        EXPECT_FALSE(ended);
        // The downloaded installer is deleted after the digest mismatch.
        EXPECT_FALSE(downloaded(QStringLiteral("KELVOVRD_update.exe")));
    }
    // The condition never holds, so this only spins the loop for 300 ms to give a wrongly started
    // installer time to write its record.
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(FormUpdate, CancelAtTheClosingQuestionsKeepsTheProgramRunning)
{
    const QString record = downloads.filePath(QStringLiteral("arguments.txt"));
    const QByteArray installer = fakeInstaller(record);
    server.set(QStringLiteral("/k.exe"), 200, installer);
    publish(description(QStringLiteral("2.0"), server.url(QStringLiteral("/k.exe")), sha256(installer)));
    auto form = checkedForm(environment());
    bool ended = false;
    // A no at the closing question makes the update report false, re-enables the button and never
    // starts the installer.
    form->ConfirmClosing = [] { return false; };
    form->EndProgram = [&] { ended = true; };
    EXPECT_EQ(update(*form), std::optional<bool>(false));
    EXPECT_FALSE(ended);
    EXPECT_TRUE(form->BUPDATE->isEnabled());
    waitFor([] { return false; }, 300);
    EXPECT_FALSE(QFile::exists(record));
}

TEST_F(FormUpdate, FailedInstallerDownloadLeavesTheProgramRunning)
{
    // The installer path is not served, so the download fails with a 404 before the closing
    // question is asked.
    publish(description(QStringLiteral("2.0"), server.url(QStringLiteral("/absent.exe")), sha256("x")));
    auto form = checkedForm(environment());
    bool asked = false, ended = false;
    form->ConfirmClosing = [&] { return asked = true; };
    form->EndProgram = [&] { ended = true; };
    EXPECT_EQ(update(*form), std::optional<bool>(false));
    EXPECT_EQ(form->LabelMAJ->text(), QStringLiteral("Erreur de Connexion Internet"));
    EXPECT_TRUE(form->BUPDATE->isEnabled());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(ended);
}

} // namespace
} // namespace kelvo::test
