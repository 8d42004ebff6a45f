/*
 * Reads and writes the project file. readIni checks the raw bytes, turns them into UTF-8 and
 * parses them; readProjectHeader and readProjectBody each call it, so each read opens and checks
 * the file again. Missing or unreadable keys fall back to defaults or zero instead of failing, and
 * only readIni's checks throw. projectFileBytes builds the text in UTF-8 and converts it to
 * Windows-1252 once, at the end.
 */
#include "projectfile.h"

#include "calc/roadprofiles.h"

#include "base/encoding.h"
#include "base/error.h"
#include "base/numbers.h"
#include "base/safefile.h"
#include "base/text.h"
#include "inifile.h"

#include <cctype>
#include <cmath>
#include <climits>
#include <cmath>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

namespace kelvo {

namespace {

constexpr double kLargestRoadDimension = 1e12;

// Files from Windows are Windows-1252; a file someone saved in UTF-8 is taken as it is.
std::string decodeFileText(const std::string& bytes)
{
    std::string_view text(bytes);
    // When the file starts with this three-byte marker, the marker is removed and the rest is kept
    // without any conversion.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        return std::string(text.substr(3));
    // Valid UTF-8 is kept as it is, and anything else is converted from Windows-1252; plain ASCII
    // counts as valid UTF-8 and passes unchanged.
    return isValidUtf8(text) ? bytes : cp1252ToUtf8(text);
}

// A project file the user can be told about: what it is, if it is not an initialisation text
// with a header.
IniFile readIni(const std::string& path)
{
    const std::string bytes = readFileBytes(path, kTextFileLimit);
    const auto refuse = [&](const std::string& why) {
        return Error("Le fichier de projet \"" + shownInMessage(path) + "\" ne peut pas être lu : " + why + ".");
    };
    // A file holding only spaces, tabs and line ends counts as empty, as does a zero-byte file.
    if (bytes.find_first_not_of(" \t\r\n") == std::string::npos)
        throw refuse("il est vide");
    // This runs before the NUL test because UTF-16 text contains zero bytes; the order gives the
    // user this message instead of the binary one.
    if (hasUtf16ByteOrderMark(bytes))
        throw refuse("il est enregistré en UTF-16 ; enregistrez-le en ANSI (Windows-1252) ou en UTF-8");
    if (bytes.find('\0') != std::string::npos)
        throw refuse("il contient des données binaires, ce n'est pas un fichier de projet");
    IniFile ini = IniFile::parse(decodeFileText(bytes));
    // [HEAD] is the only section required here; every key in it may be missing and then takes its
    // default in readProjectHeader.
    if (!ini.hasSection("HEAD"))
        throw refuse("il n'a pas d'en-tête [HEAD], ce n'est pas un fichier de projet Kelvo VRD");
    return ini;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Zero for a missing key, a text that is not an integer, or a value outside 32 bits. A bad entry
// therefore reads like an absent one, and absent is how projectFileBytes stores a zero.
std::int32_t integerOrZero(const std::optional<std::string>& text)
{
    if (!text)
        return 0;
    auto value = parseInteger(*text);
    if (!value || *value < INT32_MIN || *value > INT32_MAX)
        return 0;
    return static_cast<std::int32_t>(*value);
}

std::string_view trimControls(std::string_view s)
{
    // Bytes 9 to 32 count as blank: tab, the line ends, space and the other control characters in
    // that range.
    auto blank = [](char c) { return static_cast<unsigned char>(c) >= 9 && static_cast<unsigned char>(c) <= 32; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Fields are split on '|' and trimmed, padded with empty fields up to seven, and any field beyond
// the seventh is ignored. For example, "3|PROFIL2|F|T|2.5" gives ID 3, width 2.5, length 0 and an
// empty image.
RoadElementRow parseRoadElement(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = text.find('|', start);
        // For the last field, bar is npos, so substr takes the rest of the text.
        pieces.emplace_back(trimControls(std::string_view(text).substr(start, bar - start)));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    pieces.resize(std::max<std::size_t>(pieces.size(), 7));
    RoadElementRow row;
    auto id = parseInteger(pieces[0]);
    row.ID = id && *id >= INT_MIN && *id <= INT_MAX ? static_cast<int>(*id) : 0;
    row.PROFIL = pieces[1];
    row.FAMI = pieces[2];
    row.TYPE = pieces[3];
    // Not a number, or a size no estimate reaches (beyond a million million): 0, as a text
    // that is not a number reads.
    auto number = [](const std::string& piece) {
        auto value = parseDecimal(piece);
        // The empty check makes a missing field 0 whatever parseDecimal returns for an empty text.
        return value && !piece.empty() && std::fabs(*value) <= kLargestRoadDimension ? *value : 0.0;
    };
    row.LARG = number(pieces[4]);
    row.LONG = number(pieces[5]);
    row.IMAGE = pieces[6];
    return row;
}

} // namespace

std::optional<FileFacts> fileFacts(const std::string& path)
{
    // Flags 0 make statx follow a symbolic link, so the facts describe its target.
    struct statx info {};
    if (::statx(AT_FDCWD, path.c_str(), 0, STATX_BTIME | STATX_MTIME | STATX_SIZE, &info) != 0)
        return std::nullopt;
    FileFacts facts;
    facts.size = static_cast<long long>(info.stx_size);
    facts.modified = info.stx_mtime.tv_sec;
    // File systems that keep no birth time give the last write.
    facts.created = (info.stx_mask & STATX_BTIME) ? info.stx_btime.tv_sec : info.stx_mtime.tv_sec;
    return facts;
}

std::string formatDateTime(long long secondsSinceEpoch)
{
    std::time_t t = static_cast<std::time_t>(secondsSinceEpoch);
    std::tm local{};
    ::localtime_r(&t, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%d/%m/%Y %H:%M:%S", &local);
    return buffer;
}

long long currentTime() { return static_cast<long long>(std::time(nullptr)); }

// Every line gets CR LF, the last one included, and a CR already before an LF is not doubled.
// Lines a and b become a CR LF b CR LF, which is stored as 610D0A620D0A; an empty comment stays
// empty.
std::string encodeComment(const std::string& utf8Lines)
{
    if (utf8Lines.empty())
        return {};
    std::string text;
    std::size_t start = 0;
    while (true) {
        std::size_t end = utf8Lines.find('\n', start);
        std::string_view line = std::string_view(utf8Lines).substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        text += line;
        text += "\r\n";
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string bytes = utf8ToCp1252(text);
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

std::string decodeComment(const std::string& hex)
{
    std::string bytes;
    // Digits are read in pairs. A trailing odd digit is ignored, and the first pair that is not
    // hexadecimal ends decoding, keeping the bytes before it.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        int high = hexDigit(hex[i]);
        int low = hexDigit(hex[i + 1]);
        if (high < 0 || low < 0)
            break;
        bytes += static_cast<char>(high * 16 + low);
    }
    std::string text = isValidUtf8(bytes) ? bytes : cp1252ToUtf8(bytes);
    // Lines as a memo shows them: CR LF or LF separators, the final line end dropped.
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly followed by an LF is dropped; a lone CR stays in the text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        lines += text[i];
    }
    // Only one final LF is removed, which undoes the end encodeComment adds to the last line:
    // 610D0A620D0A decodes back to a LF b.
    if (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    return lines;
}

ProjectHeader readProjectHeader(const std::string& path)
{
    IniFile ini = readIni(path);
    // When the file cannot be examined, the times are zero and the default dates show the epoch in
    // local time.
    const FileFacts times = fileFacts(path).value_or(FileFacts{});
    ProjectHeader header;
    header.TypeProjet = ini.value("HEAD", "TYPPROJ").value_or("L");
    header.DateModif = ini.value("HEAD", "LASTMODIF").value_or(formatDateTime(times.modified));
    header.DateCreation = ini.value("HEAD", "DATECREATE").value_or(formatDateTime(times.created));
    header.CheminBase = ini.value("HEAD", "DPGF").value_or("");
    header.Nom = ini.value("GLOBALS", "PROJET").value_or("Nouveau Projet");
    header.Phase = ini.value("GLOBALS", "PHASE").value_or("Phase N°1");
    header.Commentaire = decodeComment(ini.value("GLOBALS", "COMMENTAIRE").value_or(""));
    // A discount that is missing, unreadable or not finite reads as 0.
    const std::optional<double> discount = parseDecimal(ini.value("GLOBALS", "RABAIS").value_or(""));
    header.Rabais = discount && std::isfinite(*discount) ? *discount : 0.0;
    header.Actualiser = integerOrZero(ini.value("GLOBALS", "ACTUALISER")) != 0;
    return header;
}

ProjectBody readProjectBody(const std::string& path, bool printVarMode, const std::string& projectKind)
{
    ProjectBody body;
    IniFile ini = readIni(path);
    for (int n = 1; n <= kProjectVariableCount; ++n) {
        const std::string key = "V" + std::to_string(n);
        if (printVarMode) {
            // In PRINT_VAR mode variable n holds n and every state stays 0; road elements are
            // still read.
            body.Valeur[n - 1] = n;
        } else {
            body.Valeur[n - 1] = integerOrZero(ini.value("VARIABLES", key));
            std::int32_t state = integerOrZero(ini.value("STATUS", key));
            // States outside 0 to 255 become 0 instead of wrapping when cast to a byte.
            body.Etat[n - 1] = static_cast<std::uint8_t>(state >= 0 && state <= 255 ? state : 0);
        }
        if (projectKind == "V") {
            // Keys are tried by position, PROFID1 to PROFID5000, and elements are appended in that
            // order. DernierIdVoirie ends as the ID stored under the highest key present.
            auto element = ini.value("VOIRIES", "PROFID" + std::to_string(n));
            if (element && !element->empty()) {
                body.voiries.push_back(parseRoadElement(*element));
                body.DernierIdVoirie = body.voiries.back().ID;
            }
        }
    }
    return body;
}

std::string projectFileBytes(const ProjectFileContent& content)
{
    IniFile ini;
    const ProjectHeader& h = content.header;
    ini.set("HEAD", "TYPPROJ", h.TypeProjet);
    ini.set("HEAD", "VERSION", content.version);
    ini.set("HEAD", "LASTMODIF", content.lastModif);
    ini.set("HEAD", "DPGF", h.CheminBase);
    ini.set("GLOBALS", "PROJET", h.Nom);
    ini.set("GLOBALS", "PHASE", h.Phase);
    ini.set("GLOBALS", "COMMENTAIRE", encodeComment(h.Commentaire));
    ini.set("GLOBALS", "RABAIS", formatShortest(std::isfinite(h.Rabais) ? h.Rabais : 0.0));
    ini.set("GLOBALS", "ACTUALISER", h.Actualiser ? "1" : "0");
    if (content.body) {
        const ProjectBody& body = *content.body;
        // Only non-zero values and states are written; integerOrZero reads an absent key as 0, so
        // every variable survives a write and read.
        for (int n = 1; n <= kProjectVariableCount; ++n)
            if (body.Valeur[n - 1] != 0)
                ini.set("VARIABLES", "V" + std::to_string(n), std::to_string(body.Valeur[n - 1]));
        for (int n = 1; n <= kProjectVariableCount; ++n)
            if (body.Etat[n - 1] != 0)
                ini.set("STATUS", "V" + std::to_string(n), std::to_string(body.Etat[n - 1]));
        // Road elements are keyed by their own ID, not by their position in the vector.
        if (h.TypeProjet == "V")
            for (const RoadElementRow& row : body.voiries)
                ini.set("VOIRIES", "PROFID" + std::to_string(row.ID), formatRoadElement(row));
    }
    // The whole text is built in UTF-8 and converted here in one step, so every header text ends
    // up in Windows-1252.
    return utf8ToCp1252(ini.toText());
}

} // namespace kelvo
