#pragma once
// Proof that an update comes from the maker: the description is signed with the maker's
// Ed25519 key (a detached signature, base64 text), and names the SHA-256 digest of the
// installer it announces.

#include <QByteArray>
#include <QString>

namespace kelvo {

// True when `signatureText` (the base64 of a 64-byte Ed25519 signature, blanks around it
// allowed) signs exactly `message` with the key of `publicKeyPem` (a PEM "PUBLIC KEY").
// Any fault in the key, the signature or its encoding gives false.
bool verifyUpdateSignature(const QByteArray& message, const QByteArray& signatureText, const QByteArray& publicKeyPem);

// Lower-case hexadecimal SHA-256 of a file's bytes; empty when it cannot be read.
QString fileSha256(const QString& path);

// True when the file's digest equals `expectedHex` (64 hexadecimal digits, any letter case).
bool fileMatchesSha256(const QString& path, const QString& expectedHex);

} // namespace kelvo
