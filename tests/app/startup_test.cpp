// Command-line switches, titles, the fade step, folders of the global record, file filters,
// the developer password record and the French texts of Qt's dialogues.

#include "app/developerpassword.h"
#include "app/qtuserport.h"
#include "app/startup.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>

#include <set>

namespace kelvo {
namespace {

// One command line with the debug switch, print-var switch and file argument it must produce.
struct SwitchCase {
    std::vector<std::string> arguments;
    bool debug;
    bool printVar;
    std::string fileArgument;
};

TEST(CommandLine, SwitchesInAnyCaseOnlyWithTheirHyphen)
{
    // parseCommandLine asks exists whether a path names a file; here only these three paths do.
    const std::set<std::string> existing = {"/home/a/Chantier.am", "/home/a/autre.am", "kelvovrd"};
    const auto exists = [&](const std::string& path) { return existing.count(path) > 0; };
    // Switches match in any letter case but only as one hyphen plus the exact word: a slash, no
    // prefix, two hyphens or extra characters leave them unset.
    const SwitchCase cases[] = {
        {{"kelvovrd"}, false, false, ""},
        {{"kelvovrd", "-DEBUG"}, true, false, ""},
        {{"kelvovrd", "-debug"}, true, false, ""},
        {{"kelvovrd", "-DeBuG"}, true, false, ""},
        {{"kelvovrd", "-printvar"}, false, true, ""},
        {{"kelvovrd", "-PrintVar", "-Debug"}, true, true, ""},
        {{"kelvovrd", "/DEBUG", "DEBUG", "/PRINTVAR", "PRINTVAR", "--debug", "-DEBUG2"}, false, false, ""},
        // The program name itself is compared too, but never taken as a file argument.
        {{"-debug"}, true, false, ""},
        {{"kelvovrd", "kelvovrd"}, false, false, "kelvovrd"},
        // The last argument naming an existing file is kept as typed; others are ignored.
        {{"kelvovrd", "/home/a/Chantier.am"}, false, false, "/home/a/Chantier.am"},
        {{"kelvovrd", "/home/a/Chantier.am", "/home/a/absent.am"}, false, false, "/home/a/Chantier.am"},
        {{"kelvovrd", "/home/a/Chantier.am", "-debug", "/home/a/autre.am"}, true, false, "/home/a/autre.am"},
        {{"kelvovrd", "/home/a/absent.am"}, false, false, ""},
    };
    for (const SwitchCase& c : cases) {
        const CommandLine result = parseCommandLine(c.arguments, exists);
        // Arguments are shown in brackets so a failure names its case, with empty or spaced
        // arguments visible.
        std::string shown;
        for (const auto& a : c.arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(result.ModeDebug, c.debug) << shown;
        EXPECT_EQ(result.ModePrintVar, c.printVar) << shown;
        EXPECT_EQ(result.FichierArgument, c.fileArgument) << shown;
    }
}

TEST(Startup, GlobalRecordFolders)
{
    // Fields set beforehand check that initialiseGlobal resets them instead of keeping them.
    TGlobal global;
    global.ProjetOuvert = true; // leftovers are cleared
    global.ChoixDemarrage = 3;
    global.CoefTP01 = 1.2;
    // The data file paths are the application folder followed directly by the file name, as the
    // trailing slash here shows: /opt/kelvovrd/data/ gives /opt/kelvovrd/data/initV2.xml.
    initialiseGlobal(global, "/opt/kelvovrd/data/", "/home/a/Documents/Projets Kelvo",
                     CommandLine{true, false, "/home/a/x.am"});
    EXPECT_EQ(global.RepAppli, "/opt/kelvovrd/data/");
    EXPECT_EQ(global.FichierInit, "/opt/kelvovrd/data/initV2.xml");
    EXPECT_EQ(global.FichierIndices, "/opt/kelvovrd/data/indices.xml");
    EXPECT_EQ(global.RepProjets, "/home/a/Documents/Projets Kelvo");
    EXPECT_TRUE(global.ModeDebug);
    EXPECT_FALSE(global.ModePrintVar);
    EXPECT_EQ(global.FichierArgument, "/home/a/x.am");
    EXPECT_FALSE(global.ProjetOuvert);
    EXPECT_FALSE(global.ModeDev);
    // ChoixDemarrage and both coefficients return to their defaults, 0 and 1.0.
    EXPECT_EQ(global.ChoixDemarrage, 0);
    EXPECT_EQ(global.CoefTP01, 1.0);
    EXPECT_EQ(global.CoefTP09, 1.0);
}

TEST(Startup, TitlesCarryTheModeSuffixes)
{
    EXPECT_EQ(titleWithModes(kTitleNoProject, false, false), "Kelvo VRD");
    // With a mode, " /Mode " is followed by " DEBUG " and/or " PRINT_VAR ", which is why the
    // expected texts carry double spaces and a trailing space; with none, the title is left bare.
    EXPECT_EQ(titleWithModes(kTitleNoProject, true, false), "Kelvo VRD /Mode  DEBUG ");
    EXPECT_EQ(titleWithModes(kTitleNoProject, false, true), "Kelvo VRD /Mode  PRINT_VAR ");
    EXPECT_EQ(titleWithModes(kTitleNewProject, true, true), "Nouveau Projet - Kelvo VRD /Mode  DEBUG  PRINT_VAR ");
    EXPECT_EQ(titleWithModes(projectTitle("Chantier.am"), false, false), "Chantier.am - Kelvo VRD");
}

TEST(Startup, FadeStepsShrinkAndLandExactlyOnTheTarget)
{
    // Each step is a 32nd of the remaining distance plus one, so steps shrink as the target nears
    // and the +1 keeps them from reaching zero; 192 checks a target that is not the full 255.
    for (int target : {255, 192}) {
        const std::vector<int> steps = fadeSteps(0, target);
        ASSERT_FALSE(steps.empty());
        EXPECT_EQ(steps.back(), target);
        int previous = 0;
        int previousStep = target;
        for (int opacity : steps) {
            const int step = opacity - previous;
            // Worked case from 0 to 255: 255/32 + 1 = 8, giving 8; then 247/32 + 1 = 8, giving 16;
            // near the end the steps fall to 1 and the last one lands on 255.
            EXPECT_EQ(step, (target - previous) / 32 + 1);
            // previousStep starts at target so the first step always passes this check.
            EXPECT_LE(step, previousStep);
            EXPECT_LE(opacity, target);
            previous = opacity;
            previousStep = step;
        }
    }
    EXPECT_EQ(fadeSteps(0, 255).front(), 8);
    // Nothing to do when the start already equals the target.
    EXPECT_TRUE(fadeSteps(255, 255).empty());
}

TEST(QtUserPort, FileFilters)
{
    // Pipe-separated pairs of description and pattern become Qt's "description (patterns)" joined
    // by ";;", with ';' between patterns turned into a space; a description that already shows its
    // pattern is not given it twice.
    EXPECT_EQ(qtFileFilter("Base (*.dpg)|*.dpg"), QStringLiteral("Base (*.dpg)"));
    EXPECT_EQ(qtFileFilter("Projets|*.am|Tout (*.*)|*.*"), QStringLiteral("Projets (*.am);;Tout (*.*)"));
    EXPECT_EQ(qtFileFilter("Images|*.png;*.jpg"), QStringLiteral("Images (*.png *.jpg)"));
}

TEST(DeveloperPassword, ExactCaseSensitiveComparison)
{
    QTemporaryDir folder;
    // Settings in a fresh INI file, so no developer password record exists yet.
    QSettings settings(folder.filePath(QStringLiteral("kelvo.ini")), QSettings::IniFormat);
    // The delivered password.
    EXPECT_TRUE(checkDeveloperPassword(settings, QStringLiteral("tordi")));
    // Comparison is exact: a change of case, a surrounding space, a shorter or longer text and the
    // empty text each fail.
    for (const char* wrong : {"TORDI", "Tordi", "tordi ", " tordi", "tord", "tordii", ""})
        EXPECT_FALSE(checkDeveloperPassword(settings, QString::fromUtf8(wrong))) << wrong;

    // A password of the settings replaces it, and is stored only as a salted record.
    setDeveloperPassword(settings, QStringLiteral("Chantier-2024"));
    const QString record = settings.value(QLatin1String(kDeveloperPasswordKey)).toString();
    // The plain password must not appear anywhere in the stored value.
    EXPECT_FALSE(record.contains(QStringLiteral("Chantier")));
    EXPECT_TRUE(checkDeveloperPassword(settings, QStringLiteral("Chantier-2024")));
    EXPECT_FALSE(checkDeveloperPassword(settings, QStringLiteral("chantier-2024")));
    // Once a record is set, the delivered password no longer opens.
    EXPECT_FALSE(checkDeveloperPassword(settings, QStringLiteral("tordi")));

    // Same password, new salt: different records that both match.
    const QString again = makePasswordRecord(QStringLiteral("Chantier-2024"), 1000);
    EXPECT_NE(again, makePasswordRecord(QStringLiteral("Chantier-2024"), 1000));
    EXPECT_TRUE(passwordMatches(again, QStringLiteral("Chantier-2024")));
}

TEST(DeveloperPassword, RecordWrittenByHandInTheSettingsFile)
{
    // As README shows: a record made with Python's hashlib, pasted into the settings file.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("KELVOVRD.conf"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Fields separated by '$': the scheme name, a number, then two base64 texts; written under
    // MotDePasse in the [Developpeur] group, where checkDeveloperPassword finds it.
    file.write("[Developpeur]\nMotDePasse=pbkdf2-sha256$100000$NW9uWHbgY+wJ8lcE6b40TQ==$"
               "KTchPqQ2APfEcr5TkSHueWO9iNqZK2o5mZt0gs/xg28=\n");
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    EXPECT_TRUE(checkDeveloperPassword(settings, QStringLiteral("NouveauMotDePasse")));
    EXPECT_FALSE(checkDeveloperPassword(settings, QStringLiteral("tordi")));
}

TEST(DeveloperPassword, MalformedRecordsMatchNothing)
{
    const QString good = makePasswordRecord(QStringLiteral("x"), 1000);
    // Splitting a valid record on '$' gives four fields; the malformed records below reuse its
    // last two and spoil one part at a time.
    const QStringList parts = good.split(QLatin1Char('$'));
    // Empty text, a lone word, another scheme, a second field of zero or not a number, a salt that
    // is not base64 and a wrong final field must each match nothing.
    const QString malformed[] = {
        QString(),
        QStringLiteral("x"),
        QStringLiteral("sha1$1000$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$0$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$abc$") + parts[2] + QLatin1Char('$') + parts[3],
        QStringLiteral("pbkdf2-sha256$1000$!!$") + parts[3],
        QStringLiteral("pbkdf2-sha256$1000$") + parts[2] + QStringLiteral("$AAAA"),
    };
    for (const QString& record : malformed)
        EXPECT_FALSE(passwordMatches(record, QStringLiteral("x"))) << record.toStdString();
    // The unspoiled record still matches, so each failure above comes from the spoiled part alone.
    EXPECT_TRUE(passwordMatches(good, QStringLiteral("x")));
}

TEST(Translations, StandardButtonsAreFrench)
{
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The '&' accelerator marks are removed before comparing, since a translation may place them
    // anywhere in the text.
    EXPECT_EQ(box.button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QStringLiteral("Oui"));
    EXPECT_EQ(box.button(QMessageBox::No)->text().remove(QLatin1Char('&')), QStringLiteral("Non"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text().remove(QLatin1Char('&')), QStringLiteral("Annuler"));
}

} // namespace
} // namespace kelvo
