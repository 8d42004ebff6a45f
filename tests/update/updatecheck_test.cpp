// The update check without the form: what a fetched description announces, whether it is the
// maker's, and the downloads underneath (User-Agent, status, time-out, local files).

#include "updatefixture.h"

#include "qtenvironment.h"

#include "update/updatecheck.h"
#include "update/updatesignature.h"
#include "update/updatetransfer.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QStandardPaths>

#include <optional>

namespace kelvo::test {
namespace {

using Outcome = UpdateCheckOutcome;

// One description text with the outcome and announced version expected from it.
struct DescriptionCase {
    const char* name;
    QByteArray description;
    Outcome expected;
    const char* version;
};

TEST(UpdateDescription, AnnouncesWhatTheSignedSectionSays)
{
    // Every description is signed with the key the environment trusts, so only its content decides
    // the outcome against running version 2.1.0.9.
    TestSigner signer;
    UpdateEnvironment environment;
    environment.publicKey = signer.publicKeyPem();
    environment.runningVersion = QStringLiteral("2.1.0.9");
    const DescriptionCase cases[] = {
        {"newer", "[KELVOVRD]\nVersion=2.1.0.10\nFile=http://h/k.exe\nSHA256=ab\n", Outcome::UpdateAvailable, "2.1.0.10"},
        {"same", "[KELVOVRD]\r\nVersion=2.1.0.9\r\n", Outcome::UpToDate, "2.1.0.9"},
        {"older", "[KELVOVRD]\nVersion=2.1.0.8\n", Outcome::UpToDate, "2.1.0.8"},
        {"section in another case", "[kelvovrd]\nversion = 3.0\n", Outcome::UpdateAvailable, "3.0"},
        {"no Version key", "[KELVOVRD]\nFile=http://h/k.exe\n", Outcome::UpToDate, ""},
        {"section of another name", "[AUTRE]\nVersion=9.9\n", Outcome::UpToDate, ""},
        {"empty", "", Outcome::UpToDate, ""},
    };
    for (const DescriptionCase& c : cases) {
        // A fresh announcement per case, so no version can be left over from an earlier case.
        UpdateAnnouncement announcement;
        EXPECT_EQ(evaluateDescription(c.description, signer.sign(c.description), environment, announcement),
                  c.expected)
            << c.name;
        EXPECT_EQ(announcement.version, QString::fromUtf8(c.version)) << c.name;
    }
    UpdateAnnouncement announcement;
    const QByteArray text = "[KELVOVRD]\nVersion=3\nFile=https://h/k.exe\nSHA256=ABCD\n";
    // File and SHA256 are copied as written, with the digest keeping its case.
    evaluateDescription(text, signer.sign(text), environment, announcement);
    EXPECT_EQ(announcement.file, QStringLiteral("https://h/k.exe"));
    EXPECT_EQ(announcement.sha256, QStringLiteral("ABCD"));
}

TEST(UpdateDescription, OnlyTheMakersSignatureOfTheseBytesIsAccepted)
{
    TestSigner maker;
    TestSigner other;
    const QByteArray text = "[KELVOVRD]\nVersion=99.0\nFile=http://h/k.exe\n";
    const QByteArray good = maker.sign(text);
    // The decoded 64-byte signature has the low bit of byte 10 flipped, and it is re-encoded in
    // the table; left(63) below makes a signature one byte short.
    QByteArray flipped = QByteArray::fromBase64(good);
    flipped[10] = static_cast<char>(flipped[10] ^ 1);
    struct SignatureCase {
        const char* name;
        QByteArray description;
        QByteArray signature;
        QByteArray key;
        bool accepted;
    };
    // Blanks and CR LF around the base64 are accepted; every other change to the text, the
    // signature or the key is refused.
    const SignatureCase cases[] = {
        {"maker's signature", text, good, maker.publicKeyPem(), true},
        {"blanks around it", text, "  " + good.trimmed() + "\r\n", maker.publicKeyPem(), true},
        {"another key's signature", text, other.sign(text), maker.publicKeyPem(), false},
        {"description changed after signing", text + "Version=100.0\n", good, maker.publicKeyPem(), false},
        {"one bit of the signature changed", text, flipped.toBase64(), maker.publicKeyPem(), false},
        {"signature cut short", text, QByteArray::fromBase64(good).left(63).toBase64(), maker.publicKeyPem(), false},
        {"signature not base64", text, "pas une signature !", maker.publicKeyPem(), false},
        {"no signature", text, QByteArray(), maker.publicKeyPem(), false},
        {"no key", text, good, QByteArray(), false},
        {"key not PEM", text, good, "garbage", false},
    };
    for (const SignatureCase& c : cases) {
        // Each case goes through verifyUpdateSignature directly and through evaluateDescription,
        // which must give BadSignature exactly when the signature is refused and then leave the
        // version empty. Here an empty key also counts as BadSignature.
        EXPECT_EQ(verifyUpdateSignature(c.description, c.signature, c.key), c.accepted) << c.name;
        UpdateEnvironment environment;
        environment.publicKey = c.key;
        environment.runningVersion = QStringLiteral("1.0");
        UpdateAnnouncement announcement;
        const Outcome outcome = evaluateDescription(c.description, c.signature, environment, announcement);
        EXPECT_EQ(outcome == Outcome::BadSignature, !c.accepted) << c.name;
        if (!c.accepted) {
            EXPECT_TRUE(announcement.version.isEmpty()) << c.name;
        }
    }
}

TEST(UpdateDescription, SignatureIsFetchedBesideTheDescription)
{
    // .sig is added at the end of the path, before any query string, and a local path gets it as
    // well.
    EXPECT_EQ(signatureAddress(QStringLiteral("https://maj.example.org/product/updates.inf")),
              QStringLiteral("https://maj.example.org/product/updates.inf.sig"));
    EXPECT_EQ(signatureAddress(QStringLiteral("https://maj.example.org/product/updates.inf?canal=stable")),
              QStringLiteral("https://maj.example.org/product/updates.inf.sig?canal=stable"));
    EXPECT_EQ(signatureAddress(QStringLiteral("/srv/maj/updates.inf")), QStringLiteral("/srv/maj/updates.inf.sig"));
}

class UpdateCheckTest : public UpdateFixture {
protected:
    // Runs a check to its end (bounded).
    Outcome check(const UpdateEnvironment& e, UpdateAnnouncement* announcement = nullptr)
    {
        // Each check gets a fresh transfer that writes into the environment's temporary folder.
        UpdateTransfer transfer(e.temporaryFolder);
        UpdateCheck check(e, transfer);
        std::optional<Outcome> outcome;
        // start() reports through a callback, and waitFor spins the loop for up to 15 s until it
        // fires; a check that never ends counts as ConnectionError so the test's expectations
        // still run.
        check.start([&](Outcome o) { outcome = o; });
        EXPECT_TRUE(waitFor([&] { return outcome.has_value(); }, 15000));
        if (announcement)
            *announcement = check.announcement();
        return outcome.value_or(Outcome::ConnectionError);
    }
};

TEST_F(UpdateCheckTest, FetchesWithTheUpdateUserAgentAndKeepsTheDescription)
{
    publish(description(QStringLiteral("1.0.0.2"), QStringLiteral("http://h/k.exe"), "00"));
    UpdateAnnouncement announcement;
    EXPECT_EQ(check(environment(), &announcement), Outcome::UpdateAvailable);
    EXPECT_EQ(announcement.version, QStringLiteral("1.0.0.2"));
    ASSERT_FALSE(server.requests().isEmpty());
    // Every request, the signature included, must carry UpdateTransfer::kUserAgent.
    for (const LoopbackServer::Request& request : server.requests())
        EXPECT_EQ(request.userAgent, QByteArray(UpdateTransfer::kUserAgent)) << request.path.toStdString();
    // An accepted description is kept in the temporary folder under the .ini name.
    EXPECT_TRUE(downloaded(QStringLiteral("KELVOVRD_update.ini")));
}

TEST_F(UpdateCheckTest, FailuresToFetchAreConnectionErrors)
{
    // 404 on the description.
    EXPECT_EQ(check(environment()), Outcome::ConnectionError);
    // A status other than 200, even with a body.
    server.set(QStringLiteral("/product/updates.inf"), 500, description(QStringLiteral("9.0")));
    EXPECT_EQ(check(environment()), Outcome::ConnectionError);
    // Nothing listens on the port.
    UpdateEnvironment refused = environment();
    {
        // The server is destroyed at the end of this block, so its port refuses connections.
        LoopbackServer closed;
        refused.descriptionAddress = closed.url(QStringLiteral("/product/updates.inf"));
    }
    EXPECT_EQ(check(refused), Outcome::ConnectionError);
    // Not a web address.
    UpdateEnvironment ftp = environment();
    ftp.descriptionAddress = QStringLiteral("ftp://127.0.0.1/updates.inf");
    EXPECT_EQ(check(ftp), Outcome::ConnectionError);
    // No failed fetch leaves a description file behind.
    EXPECT_FALSE(downloaded(QStringLiteral("KELVOVRD_update.ini")));
}

TEST_F(UpdateCheckTest, ServerThatNeverAnswersTimesOut)
{
    // The server accepts and reads but never answers; requiring 1.5 s against the 2 s limit tells
    // the time-out apart from a refusal and leaves room for timer slack.
    server.setSilent(true);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(check(environment()), Outcome::ConnectionError);
    EXPECT_GE(clock.elapsed(), 1500); // the 2 s time-out, not an immediate refusal
}

TEST_F(UpdateCheckTest, UnsignedOrForgedDescriptionAnnouncesNothing)
{
    // The signature is missing.
    server.set(QStringLiteral("/product/updates.inf"), 200, description(QStringLiteral("9.0")));
    UpdateAnnouncement announcement;
    EXPECT_EQ(check(environment(), &announcement), Outcome::BadSignature);
    EXPECT_TRUE(announcement.version.isEmpty());
    EXPECT_FALSE(downloaded(QStringLiteral("KELVOVRD_update.ini")));
    // Signed by somebody else.
    TestSigner forger;
    // A signature that exists but comes from an unknown key gives the same outcome.
    server.set(QStringLiteral("/product/updates.inf.sig"), 200, forger.sign(description(QStringLiteral("9.0"))));
    EXPECT_EQ(check(environment()), Outcome::BadSignature);
    EXPECT_FALSE(downloaded(QStringLiteral("KELVOVRD_update.ini")));
}

TEST_F(UpdateCheckTest, WithoutAddressOrKeyNothingIsFetched)
{
    // A valid signed description is published, so any outcome other than NoAddress or NoKey would
    // have to come from a fetch.
    publish(description(QStringLiteral("9.0")));
    UpdateEnvironment noAddress = environment();
    noAddress.descriptionAddress.clear();
    EXPECT_EQ(check(noAddress), Outcome::NoAddress);
    UpdateEnvironment noKey = environment();
    noKey.publicKey.clear();
    EXPECT_EQ(check(noKey), Outcome::NoKey);
    // Neither check sends any request.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_EQ(updateOutcomeMessage(Outcome::NoAddress),
              QStringLiteral("Aucune adresse de mise à jour n'est configurée (réglage MiseAJour/Adresse)."));
}

TEST_F(UpdateCheckTest, LocalDescriptionIsCopiedWithoutTheWeb)
{
    QTemporaryDir source;
    const QByteArray text = description(QStringLiteral("1.0.0.1"));
    QFile file(source.filePath(QStringLiteral("updates.inf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    QFile signature(source.filePath(QStringLiteral("updates.inf.sig")));
    ASSERT_TRUE(signature.open(QIODevice::WriteOnly));
    signature.write(signer.sign(text));
    signature.close();
    UpdateEnvironment local = environment();
    local.descriptionAddress = file.fileName();
    EXPECT_EQ(check(local), Outcome::UpToDate);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UpdateCheckTest, DownloadReplacesTheLocalFileAndReportsProgress)
{
    // 200000 bytes of 'k', large enough to be received in several parts.
    const QByteArray payload(200000, 'k');
    server.set(QStringLiteral("/k.exe"), 200, payload);
    // A stale file under the target name shows that the download replaces it rather than writing
    // into it.
    QFile stale(downloads.filePath(QStringLiteral("KELVOVRD_update.exe")));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("old installer, longer than nothing");
    stale.close();
    UpdateTransfer transfer(environment().temporaryFolder);
    qint64 lastReceived = 0, lastTotal = 0;
    // The last progress report must be 200000 received out of 200000 total.
    QObject::connect(&transfer, &UpdateTransfer::progress, [&](qint64 r, qint64 t) {
        lastReceived = r;
        lastTotal = t;
    });
    std::optional<bool> ok;
    transfer.DownloadFile(server.url(QStringLiteral("/k.exe")), QStringLiteral("KELVOVRD_update.exe"),
                          [&](bool result) { ok = result; });
    ASSERT_TRUE(waitFor([&] { return ok.has_value(); }, 15000));
    EXPECT_TRUE(*ok);
    EXPECT_EQ(lastReceived, payload.size());
    EXPECT_EQ(lastTotal, payload.size());
    // The file on disk must hash to the payload, so none of the old bytes remain.
    EXPECT_EQ(fileSha256(stale.fileName()), QString::fromLatin1(sha256(payload)));
    // A failed download leaves nothing behind, not even the old file.
    ok.reset();
    // The path is not served, so the download fails with a 404.
    transfer.DownloadFile(server.url(QStringLiteral("/absent.exe")), QStringLiteral("KELVOVRD_update.exe"),
                          [&](bool result) { ok = result; });
    ASSERT_TRUE(waitFor([&] { return ok.has_value(); }, 15000));
    EXPECT_FALSE(*ok);
    EXPECT_FALSE(downloaded(QStringLiteral("KELVOVRD_update.exe")));
}

// An https:// address goes through TLS with the peer checked against the trusted certificates.
TEST_F(UpdateCheckTest, HttpsAddressIsFetchedOnlyFromATrustedServer)
{
    // The certificate is made with the openssl command, so the test is skipped when that tool is
    // missing.
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed (scripts/setup.sh installs it)";
    QTemporaryDir folder;
    const QString certificatePath = folder.filePath(QStringLiteral("cert.pem"));
    const QString keyPath = folder.filePath(QStringLiteral("key.pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certificatePath, QStringLiteral("-days"),
                   QStringLiteral("1"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1")});
    ASSERT_TRUE(openssl.waitForFinished(20000));
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    const auto certificates = QSslCertificate::fromPath(certificatePath);
    ASSERT_EQ(certificates.size(), 1);
    QFile keyFile(keyPath);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly));
    // The key is read as EC to match -newkey ec.
    const QSslKey key(&keyFile, QSsl::Ec);
    ASSERT_FALSE(key.isNull());

    LoopbackServer secure(certificates.first(), key);
    ASSERT_TRUE(secure.listening());
    const QByteArray text = description(QStringLiteral("9.0"));
    secure.set(QStringLiteral("/product/updates.inf"), 200, text);
    secure.set(QStringLiteral("/product/updates.inf.sig"), 200, signer.sign(text));
    UpdateEnvironment e = environment();
    e.descriptionAddress = secure.url(QStringLiteral("/product/updates.inf"));
    ASSERT_TRUE(e.descriptionAddress.startsWith(QStringLiteral("https://")));

    // A certificate nobody vouches for: refused before any request is read.
    EXPECT_EQ(check(e), Outcome::ConnectionError);
    // The server records nothing, since the failed handshake keeps the connection from being
    // handed over.
    EXPECT_TRUE(secure.requests().isEmpty());

    // The same server once its certificate is trusted.
    const QSslConfiguration previous = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = previous;
    trusting.addCaCertificate(certificates.first());
    QSslConfiguration::setDefaultConfiguration(trusting);
    const Outcome trusted = check(e);
    QSslConfiguration::setDefaultConfiguration(previous);
    EXPECT_EQ(trusted, Outcome::UpdateAvailable);
    EXPECT_FALSE(secure.requests().isEmpty());
}

// The maker's tool: a key pair, then a signature the program accepts.
TEST(SignUpdateTool, SignsADescriptionTheProgramAccepts)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not installed (scripts/setup.sh installs it)";
    QTemporaryDir folder;
    // The signing tool is run from the source tree, with no build step.
    const QString tool = QStringLiteral(KELVO_SOURCE_DIR "/tools/sign-update");
    // EXPECT rather than ASSERT: a failing tool run is reported, and the checks that follow still
    // run.
    const auto run = [&](const QStringList& arguments) {
        QProcess process;
        process.start(tool, arguments);
        EXPECT_TRUE(process.waitForFinished(20000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    };
    // keygen writes kelvo-update.key and kelvo-update.pub into the folder.
    run({QStringLiteral("keygen"), folder.path()});
    const QString privateKey = folder.filePath(QStringLiteral("kelvo-update.key"));
    const QString publicKey = folder.filePath(QStringLiteral("kelvo-update.pub"));
    // The private key file must carry no read or write permission for group or others.
    EXPECT_EQ(QFile::permissions(privateKey) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                 QFile::WriteOther),
              QFile::Permissions());
    const QString description = folder.filePath(QStringLiteral("updates.inf"));
    QFile file(description);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // CR LF line ends, as the description is served, so the signature covers those exact bytes.
    file.write("[KELVOVRD]\r\nVersion=2.0.0.0\r\n");
    file.close();
    // sign writes the signature beside the description under the same name plus .sig.
    run({QStringLiteral("sign"), privateKey, description});
    QFile pub(publicKey), text(description), signature(description + QStringLiteral(".sig"));
    ASSERT_TRUE(pub.open(QIODevice::ReadOnly) && text.open(QIODevice::ReadOnly) &&
                signature.open(QIODevice::ReadOnly));
    // The tool's public key, description and signature must pass the program's own check.
    EXPECT_TRUE(verifyUpdateSignature(text.readAll(), signature.readAll(), pub.readAll()));
}

} // namespace
} // namespace kelvo::test
