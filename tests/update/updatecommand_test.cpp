// kelvovrd-cli update against the loopback server: what it prints and its exit codes.

#include "updatefixture.h"

#include "qtenvironment.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QSettings>

namespace kelvo::test {
namespace {

// Result of one run; exitCode stays -1 when the process did not end with a normal exit, such as
// after a crash.
struct CliOutcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class CliUpdate : public UpdateFixture {
protected:
    // The base SetUp checks the server and the temporary folders; this override then writes the
    // maker's public key to a file so that --key can point at it.
    void SetUp() override
    {
        UpdateFixture::SetUp();
        ASSERT_TRUE(config.isValid());
        // The key goes in the downloads folder, and the QFile is closed when SetUp returns, so the
        // key file is complete before any run starts.
        QFile key(keyFile());
        ASSERT_TRUE(key.open(QIODevice::WriteOnly));
        key.write(signer.publicKeyPem());
    }

    QString keyFile() const { return downloads.filePath(QStringLiteral("maker.pub")); }

    // Runs the program while this thread keeps serving.
    CliOutcome run(const QStringList& arguments)
    {
        QProcess process;
        QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
        // XDG_CONFIG_HOME is redirected to the test's own config folder, so the program reads the
        // settings file a test writes there and nothing else.
        variables.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        variables.insert(QStringLiteral("TMPDIR"), downloads.path());
        process.setProcessEnvironment(variables);
        process.start(QStringLiteral(KELVOVRD_CLI), QStringList{QStringLiteral("update")} + arguments);
        // Waits up to 20 seconds for the process to stop. If it is still running, the expectation
        // fails and the outcome still reads whatever output is available.
        EXPECT_TRUE(waitFor([&] { return process.state() == QProcess::NotRunning; }, 20000));
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }

    QStringList addressAndKey() const
    {
        return {QStringLiteral("--address"), server.url(QStringLiteral("/product/updates.inf")), QStringLiteral("--key"),
                keyFile()};
    }

    // A temporary folder used as the child's config home; AddressComesFromTheSettingsFile writes
    // KELVO/KELVOVRD.conf under it.
    QTemporaryDir config;
};

TEST_F(CliUpdate, ExitCodeSaysWhetherAnUpdateIsAnnounced)
{
    publish(description(QStringLiteral("999.0.0.0"), QStringLiteral("http://h/k.exe"), "00"));
    CliOutcome outcome = run(addressAndKey());
    EXPECT_EQ(outcome.exitCode, 10) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.startsWith(QStringLiteral("Version actuelle : ")));
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("\nDernière version disponible : 999.0.0.0\n")));

    publish(description(QStringLiteral("0.9")));
    outcome = run(addressAndKey());
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Dernière version disponible : 0.9\n")));
    EXPECT_TRUE(outcome.out.contains(QStringLiteral("Vous possédez la dernière version")));
}

TEST_F(CliUpdate, FailuresExitWithOneAndSayWhy)
{
    struct Case {
        const char* name;
        QStringList arguments;
        const char* message;
    };
    // A second signer whose key differs from maker.pub, so its signature must be rejected.
    TestSigner forger;
    const QByteArray text = description(QStringLiteral("999.0"));
    // The forged description has its own path, so /product/updates.inf stays unpublished and the
    // "nothing served" case gets no description.
    server.set(QStringLiteral("/forged/updates.inf"), 200, text);
    server.set(QStringLiteral("/forged/updates.inf.sig"), 200, forger.sign(text));
    const Case cases[] = {
        {"nothing served", addressAndKey(), "Erreur de Connexion Internet"},
        {"forged signature",
         {QStringLiteral("--address"), server.url(QStringLiteral("/forged/updates.inf")), QStringLiteral("--key"), keyFile()},
         "La description de la mise à jour n'est pas signée correctement."},
        {"no address configured", {QStringLiteral("--key"), keyFile()},
         "Aucune adresse de mise à jour n'est configurée (réglage MiseAJour/Adresse)."},
    };
    for (const Case& c : cases) {
        const CliOutcome outcome = run(c.arguments);
        EXPECT_EQ(outcome.exitCode, 1) << c.name;
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << c.name << ": " << outcome.err.toStdString();
        EXPECT_FALSE(outcome.out.contains(QStringLiteral("Dernière version"))) << c.name;
    }
    // An unknown option exits with 2, apart from the failures above.
    EXPECT_EQ(run({QStringLiteral("--bogus")}).exitCode, 2);
}

TEST_F(CliUpdate, AddressComesFromTheSettingsFile)
{
    publish(description(QStringLiteral("999.0")));
    QSettings settings(config.filePath(QStringLiteral("KELVO/KELVOVRD.conf")), QSettings::IniFormat);
    settings.setValue(QStringLiteral("MiseAJour/Adresse"), server.url(QStringLiteral("/product/updates.inf")));
    // The settings are synced before the run so that the child process sees the address.
    settings.sync();
    const CliOutcome outcome = run({QStringLiteral("--key"), keyFile()});
    EXPECT_EQ(outcome.exitCode, 10) << outcome.err.toStdString();
}

} // namespace
} // namespace kelvo::test
