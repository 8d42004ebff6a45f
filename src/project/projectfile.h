#pragma once
// The project file (".am"): a Windows-style initialisation text in Windows-1252 holding the
// header, the values and states of the non-zero variables and the road elements.
//
//   [HEAD]      TYPPROJ, VERSION, LASTMODIF, DPGF (DATECREATE is read, never written)
//   [GLOBALS]   PROJET, PHASE, COMMENTAIRE (hexadecimal of the Windows-1252 bytes, CR LF lines),
//               RABAIS (discount in percent, "." decimals), ACTUALISER (1 when the displayed
//               total is actualised by the indices, else 0); readers that do not know these two
//               keys skip them, and files without them read as 0
//   [VARIABLES] V<n>=value, non-zero values only
//   [STATUS]    V<n>=state, non-zero states only
//   [VOIRIES]   PROFID<id>=id|profil|famille|type|largeur|longueur|image (road projects)

#include "calc/roadelement.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelvo {

inline constexpr int kProjectVariableCount = 5000;

struct ProjectHeader {
    std::string TypeProjet = "L"; // a file without kind behaves as a building project
    std::string DateCreation;
    std::string DateModif;
    std::string CheminBase;
    std::string Nom = "Nouveau Projet";
    std::string Phase = "Phase N°1";
    std::string Commentaire; // lines separated by "\n"
    double Rabais = 0.0;     // discount of the displayed total, in percent
    bool Actualiser = false; // displayed total actualised by the TP01 / TP09 indices
};

struct ProjectBody {
    std::array<std::int32_t, kProjectVariableCount> Valeur{}; // variable n at [n - 1]
    std::array<std::uint8_t, kProjectVariableCount> Etat{};
    std::vector<RoadElementRow> voiries; // road projects only, in identifier order
    int DernierIdVoirie = 0;              // identifier of the element read last
};

struct ProjectFileContent {
    ProjectHeader header;
    std::string version;   // the program's version, four numbers
    std::string lastModif; // "dd/mm/yyyy hh:nn:ss"
    const ProjectBody* body = nullptr;
};

// Reads the header. Missing keys take their defaults; the two dates default to the file's
// creation and last-write times. Throws kelvo::Error naming the file and saying why when it
// cannot be read or is no project file: not a regular file, larger than 16 MB, empty, UTF-16,
// binary, or without a [HEAD] section (CR-only line ends are read).
ProjectHeader readProjectHeader(const std::string& path);

// Reads values, states and, for a road project (kind "V"), the road elements.
// In PRINT_VAR mode every variable gets its own number and states are not read.
ProjectBody readProjectBody(const std::string& path, bool printVarMode, const std::string& projectKind);

// The whole file, as Windows-1252 bytes with CR LF line ends.
std::string projectFileBytes(const ProjectFileContent& content);

// The comment as stored: every byte of its Windows-1252 text (each line ended by CR LF) as
// two upper-case hexadecimal digits. Decoding stops at the first non-hexadecimal character.
std::string encodeComment(const std::string& utf8Lines);
std::string decodeComment(const std::string& hex);

// Size and times of a file (seconds since the epoch; the creation time is the last write on file
// systems that keep none). nullopt when there is no such file.
struct FileFacts {
    long long size = 0;
    long long created = 0;
    long long modified = 0;
};
std::optional<FileFacts> fileFacts(const std::string& path);

// "dd/mm/yyyy hh:nn:ss" in local time.
std::string formatDateTime(long long secondsSinceEpoch);
long long currentTime();

} // namespace kelvo
