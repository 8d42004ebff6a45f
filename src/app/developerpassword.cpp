/*
 * Makes and checks developer-mode password records. A record comes from deriving a 32-byte
 * PBKDF2-HMAC-SHA256 key from the password's UTF-8 bytes and a fresh 16-byte salt, then joining
 * the scheme, the iteration count and both byte strings in base64 with '$'. Checking splits a
 * record back into these fields, refuses a malformed one, derives the key again from the typed
 * text and compares the two keys.
 */
#include "developerpassword.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QSettings>
#include <QStringList>

namespace kelvo {

namespace {

// The delivered developer password, as a record (the password itself is never stored).
constexpr const char* kDeliveredRecord =
    "pbkdf2-sha256$100000$7B8pzDwcrU4iZFi5fOtQhA==$Y38oh0upiDoNBehGlc7c/81wJTlXVaNBU80SGmTNQkY=";

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr int kKeyLength = 32;
// Caps the iteration count a record may ask for, so a stored record cannot demand an unbounded
// derivation.
constexpr int kMaxIterations = 10'000'000;

QByteArray deriveKey(const QString& password, const QByteArray& salt, int iterations)
{
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyLength);
}

// Compares in a time that does not depend on where the first difference is.
bool sameBytes(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

QString makePasswordRecord(const QString& password, int iterations)
{
    QByteArray salt(16, Qt::Uninitialized);
    // Four 32-bit random words fill the 16 salt bytes.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), salt.size() / 4);
    const QByteArray key = deriveKey(password, salt, iterations);
    // With the default count, a record reads pbkdf2-sha256$100000$, then 24 base64 characters of
    // salt, a '$' and 44 base64 characters of key.
    return QStringLiteral("%1$%2$%3$%4")
        .arg(QLatin1String(kScheme))
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool passwordMatches(const QString& record, const QString& typed)
{
    const QStringList parts = record.split(QLatin1Char('$'));
    // Base64 never contains '$', so a well-formed record splits into exactly four parts.
    if (parts.size() != 4 || parts[0] != QLatin1String(kScheme))
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const auto salt = QByteArray::fromBase64Encoding(parts[2].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    const auto key = QByteArray::fromBase64Encoding(parts[3].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // A base64 error, an empty salt or a key of any length other than 32 bytes makes the record
    // malformed.
    if (!salt || !key || salt.decoded.isEmpty() || key.decoded.size() != kKeyLength)
        return false;
    return sameBytes(deriveKey(typed, salt.decoded, iterations), key.decoded);
}

QString developerPasswordRecord(const QSettings& settings)
{
    const QString stored = settings.value(QLatin1String(kDeveloperPasswordKey)).toString();
    // An empty setting counts as absent, so the delivered record is used.
    return stored.isEmpty() ? QString::fromLatin1(kDeliveredRecord) : stored;
}

void setDeveloperPassword(QSettings& settings, const QString& password)
{
    settings.setValue(QLatin1String(kDeveloperPasswordKey), makePasswordRecord(password));
}

bool checkDeveloperPassword(const QSettings& settings, const QString& typed)
{
    return passwordMatches(developerPasswordRecord(settings), typed);
}

} // namespace kelvo
