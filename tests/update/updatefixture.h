#pragma once
// The surroundings of an update test: a loopback server, a throw-away maker's key, a
// temporary folder for the downloads and an environment that points at them.

#include "loopbackserver.h"
#include "testsigner.h"

#include "update/updateenvironment.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QTemporaryDir>

namespace kelvo::test {

class UpdateFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        ASSERT_TRUE(downloads.isValid());
        ASSERT_TRUE(program.isValid());
    }

    UpdateEnvironment environment() const
    {
        UpdateEnvironment e;
        e.descriptionAddress = server.url(QStringLiteral("/product/updates.inf"));
        e.publicKey = signer.publicKeyPem();
        e.temporaryFolder = downloads.path() + QLatin1Char('/');
        e.programFolder = program.path() + QLatin1Char('/');
        e.runningVersion = QStringLiteral("1.0.0.1");
        return e;
    }

    // Serves a description and its signature by the maker's key.
    void publish(const QByteArray& description)
    {
        server.set(QStringLiteral("/product/updates.inf"), 200, description);
        server.set(QStringLiteral("/product/updates.inf.sig"), 200, signer.sign(description));
    }

    // A description of the application's section.
    static QByteArray description(const QString& version, const QString& file = QString(),
                                  const QByteArray& sha256 = QByteArray())
    {
        return "[KELVOVRD]\r\nVersion=" + version.toUtf8() + "\r\nFile=" + file.toUtf8() + "\r\nSHA256=" + sha256 +
               "\r\n";
    }

    static QByteArray sha256(const QByteArray& bytes)
    {
        return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
    }

    bool downloaded(const QString& name) const { return QDir(downloads.path()).exists(name); }

    LoopbackServer server;
    TestSigner signer;
    QTemporaryDir downloads;
    QTemporaryDir program;
};

} // namespace kelvo::test
