/*
 * Checks, with OpenSSL, that the update description carries a valid detached Ed25519 signature,
 * and compares an installer file's SHA-256 digest with an expected one. The small deleters let
 * unique_ptr free each OpenSSL object on every early return. verifyUpdateSignature decodes and
 * size-checks the signature before it loads the key, then verifies the whole message in one call.
 * fileMatchesSha256 relies on fileSha256 returning empty for a file it cannot read.
 */
#include "updatesignature.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace kelvo {

namespace {

constexpr qsizetype kEd25519SignatureSize = 64;

struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct BioFree {
    void operator()(BIO* bio) const { BIO_free(bio); }
};
struct ContextFree {
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};

std::unique_ptr<EVP_PKEY, KeyFree> readPublicKey(const QByteArray& pem)
{
    if (pem.isEmpty())
        return nullptr;
    std::unique_ptr<BIO, BioFree> bio(BIO_new_mem_buf(pem.constData(), static_cast<int>(pem.size())));
    if (!bio)
        return nullptr;
    std::unique_ptr<EVP_PKEY, KeyFree> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    // A well-formed key of another algorithm is refused too, so only an Ed25519 key can reach the
    // verification.
    if (!key || EVP_PKEY_get_id(key.get()) != EVP_PKEY_ED25519)
        return nullptr;
    return key;
}

} // namespace

bool verifyUpdateSignature(const QByteArray& message, const QByteArray& signatureText, const QByteArray& publicKeyPem)
{
    // Trimming accepts blanks and line breaks around the text, and any character outside base64
    // makes decoding fail.
    const auto decoded = QByteArray::fromBase64Encoding(signatureText.trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != kEd25519SignatureSize)
        return false;
    const auto key = readPublicKey(publicKeyPem);
    if (!key)
        return false;
    std::unique_ptr<EVP_MD_CTX, ContextFree> context(EVP_MD_CTX_new());
    // Ed25519 takes no separate digest, so the digest argument is null and EVP_DigestVerify checks
    // the message in one shot.
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    const auto* signature = reinterpret_cast<const unsigned char*>(decoded.decoded.constData());
    const auto* bytes = reinterpret_cast<const unsigned char*>(message.constData());
    // Only a return of 1 means a valid signature; 0 and negative error codes both give false.
    return EVP_DigestVerify(context.get(), signature, static_cast<size_t>(decoded.decoded.size()), bytes,
                            static_cast<size_t>(message.size())) == 1;
}

QString fileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return QString::fromLatin1(hash.result().toHex());
}

bool fileMatchesSha256(const QString& path, const QString& expectedHex)
{
    // For example, 64 upper-case digits are lowered and then compared, while 63 or 65 characters
    // fail before the file is opened.
    const QString expected = expectedHex.trimmed().toLower();
    if (expected.size() != 64)
        return false;
    const QString actual = fileSha256(path);
    return !actual.isEmpty() && actual == expected;
}

} // namespace kelvo
