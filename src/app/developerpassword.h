#pragma once
// The developer-mode password is a setting, kept only as a salted PBKDF2-HMAC-SHA256 record:
//   pbkdf2-sha256$<iterations>$<salt, base64>$<derived key, base64>
// read from the key "Developpeur/MotDePasse" of the program's settings (organisation "KELVO",
// application "KELVOVRD"); without that key the delivered record applies. The typed text is
// compared exactly: same characters, same letter case, no trimming.

#include <QString>

class QSettings;

namespace kelvo {

inline constexpr const char* kDeveloperPasswordKey = "Developpeur/MotDePasse";

// A new record for `password` with a fresh random salt.
QString makePasswordRecord(const QString& password, int iterations = 100000);

// True when `typed` is the password of `record`. A malformed record matches nothing.
bool passwordMatches(const QString& record, const QString& typed);

// The record in force: the setting, or the delivered one.
QString developerPasswordRecord(const QSettings& settings);
void setDeveloperPassword(QSettings& settings, const QString& password);
bool checkDeveloperPassword(const QSettings& settings, const QString& typed);

} // namespace kelvo
