// Damaged and hostile files handed to kelvovrd-cli, one table: special files, files far too
// large, a model whose procedures expand without end, a price base of 5000 articles, a project
// whose price base is another project's, symbolic links, read-only files, numbers beyond
// reason, project files that are no project files. Each case gives its exit code, its message,
// and which files changed: every other file of its folder (and of its application folder)
// keeps its bytes, and no command hangs (each runs under a time limit).

#include "clirunner.h"

#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

namespace {

// A small model folder that is copied into "appli" before every case; its petite-base.dpg serves
// as a price base read straight from the source tree.
const std::string kModel = std::string(KELVO_SOURCE_DIR) + "/tests/calc/fixtures/petit-modele";

class HostileFiles : public Cli {
protected:
    fs::path at(const std::string& relative) const { return dir_ / relative; }
    std::string path(const std::string& relative) const { return at(relative).string(); }

    // Write does not create folders, so the parent folders are made first; an ofstream on a
    // missing folder would write nothing.
    std::string put(const std::string& relative, const std::string& bytes)
    {
        fs::create_directories(at(relative).parent_path());
        return write(relative, bytes);
    }

    // A building project naming its price base `base` as stored (absolute or relative).
    static std::string projectText(const std::string& base, const std::string& lineEnd = "\r\n")
    {
        // The project names its base in the DPGF line of [HEAD]. Passing "\r" as lineEnd builds a
        // file whose lines end with a bare carriage return.
        return "[HEAD]" + lineEnd + "TYPPROJ=B" + lineEnd + "DPGF=" + base + lineEnd + "[GLOBALS]" + lineEnd +
               "PROJET=Essai hostile" + lineEnd + "[VARIABLES]" + lineEnd + "V50=1000" + lineEnd + "[STATUS]" +
               lineEnd + "V50=2" + lineEnd;
    }

    static std::string smallBase() { return slurp(kModel + "/petite-base.dpg"); }

    // The small base with its articles replaced by `count` articles of quantity 1.
    static std::string baseWithArticles(int count)
    {
        // Each id is "01" followed by five zero-padded digits, so k = 42 gives "0100042". Each
        // formula is "1", which gives a quantity of 1.
        std::string base = smallBase();
        std::string items;
        for (int k = 1; k <= count; ++k) {
            char id[16];
            std::snprintf(id, sizeof id, "01%05d", k);
            items += std::string("<item><id>") + id + "</id><titre>Article</titre><unite>u</unite><description/>"
                     "<formule_origine>1</formule_origine><prix_complementaire>0</prix_complementaire></item>\n";
        }
        // The value 10 is the length of "<articles>". Everything between that tag and
        // "</articles>" is replaced, so both tags must be present in the small base.
        const std::size_t from = base.find("<articles>") + 10;
        base.replace(from, base.find("</articles>") - from, items);
        return base;
    }

    static std::string replaced(std::string text, const std::string& what, const std::string& by)
    {
        // A missing pattern records a failure and leaves the text as it was, so a changed fixture
        // shows up as a failure instead of silently testing the plain base.
        const std::size_t at = text.find(what);
        EXPECT_NE(at, std::string::npos) << what;
        if (at != std::string::npos)
            text.replace(at, what.size(), by);
        return text;
    }

    // Every file under the folder: its bytes, "-> target" for a link, "(dossier)" for a folder.
    std::map<std::string, std::string> snapshot() const
    {
        std::map<std::string, std::string> files;
        // Paths are relative to the scratch folder. Out.txt and err.txt are skipped because every
        // run rewrites them.
        for (auto it = fs::recursive_directory_iterator(dir_); it != fs::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().lexically_relative(dir_).string(); // links not followed
            if (name == "out.txt" || name == "err.txt")
                continue;
            // Links are tested first because is_directory and is_regular_file follow links: a link
            // is recorded by its target path, not by the target's bytes. Other special files, such
            // as named pipes, are never opened, since reading a pipe with no writer would block.
            if (it->is_symlink())
                files[name] = "-> " + fs::read_symlink(it->path()).string();
            else if (it->is_directory())
                files[name] = "(dossier)";
            else if (it->is_regular_file())
                files[name] = slurp(it->path());
            else
                files[name] = "(spécial)";
        }
        return files;
    }

    static std::set<std::string> differences(const std::map<std::string, std::string>& before,
                                             const std::map<std::string, std::string>& after)
    {
        // A file counts as changed if it has gone, if its recorded content differs, or if it is
        // new. A file replaced with identical bytes does not count.
        std::set<std::string> changed;
        for (const auto& [name, bytes] : before)
            if (!after.count(name) || after.at(name) != bytes)
                changed.insert(name);
        for (const auto& [name, bytes] : after)
            if (!before.count(name))
                changed.insert(name);
        return changed;
    }
};

// Each entry describes one case: a name for the trace, the files it creates and the command to
// run, the exit code, the texts expected on standard error, the exact set of files allowed to
// change, and an optional extra check.
struct HostileCase {
    const char* name;
    // Writes the case's files; gives the command line after "--appdir appli".
    std::function<std::string()> prepare;
    int exitCode;
    std::vector<std::string> messages = {}; // each found on standard error
    std::set<std::string> changed = {};     // files that change (created, replaced, removed)
    std::function<void(const Outcome&)> check = nullptr; // more about the outcome
};

TEST_F(HostileFiles, EachGivesItsMessageExitCodeAndLeavesOtherFilesUnchanged)
{
    // This text must never appear on standard error, in any case.
    const std::vector<std::string> misleading = {" | "};
    const std::string project = "projet/Essai.am";
    // The usual pair: Essai.am naming its own Essai.dpg beside it.
    const auto usualPair = [&] {
        put(project, projectText(path("projet/Essai.dpg")));
        put("projet/Essai.dpg", smallBase());
    };
    const auto unreadableProject = [&](const std::string& bytes) {
        // The bytes are copied into the lambda because the outer parameter is gone by the time
        // prepare is called.
        return [&, bytes] {
            put("projet/Abime.am", bytes);
            return "calc " + path("projet/Abime.am");
        };
    };
    // Said of a file that is no project, the price-base question would mislead.
    const auto noQuestion = [](const Outcome& o) { EXPECT_EQ(o.err.find("Voulez-vous"), std::string::npos) << o.err; };
    const std::string cannotRead = "Erreur : Le fichier de projet \"";

    const std::vector<HostileCase> cases = {
        // ---- Special files: refused at once, whatever reads them.
        {"base /dev/zero", [] { return "calc --base /dev/zero"; }, 1,
         {"Erreur : Le fichier \"/dev/zero\" n'a pas pu être lu : c'est un périphérique, pas un fichier ordinaire."}},
        {"projet /dev/zero", [] { return "calc /dev/zero"; }, 1, {"\"/dev/zero\"", "c'est un périphérique"}},
        {"set /dev/zero", [] { return "set /dev/zero V5=1"; }, 1, {"\"/dev/zero\"", "c'est un périphérique"}},
        {"script /dev/zero", [] { return "script /dev/zero"; }, 1, {"\"/dev/zero\"", "c'est un périphérique"}},
        {"new sur /dev/zero",
         [&] { return "new --kind B --base /dev/zero --out " + path("projet/Nouveau.am"); }, 1,
         {"\"/dev/zero\"", "c'est un périphérique"}},
        {"projet tube nommé",
         [&] {
             fs::create_directories(at("projet"));
             // The pipe is made in prepare, before the snapshot, so the snapshot records it as
             // special without ever opening it.
             EXPECT_EQ(::mkfifo(path("projet/Tube.am").c_str(), 0644), 0);
             return "calc " + path("projet/Tube.am");
         },
         1, {"Tube.am\" n'a pas pu être lu : c'est un tube"}},
        {"base tube nommé",
         [&] {
             fs::create_directories(at("projet"));
             EXPECT_EQ(::mkfifo(path("projet/Tube.dpg").c_str(), 0644), 0);
             return "calc --base " + path("projet/Tube.dpg");
         },
         1, {"Tube.dpg\" n'a pas pu être lu : c'est un tube"}},
        {"projet dossier",
         [&] {
             // A folder whose name looks like a project file.
             fs::create_directories(at("projet/Dossier.am"));
             return "calc " + path("projet/Dossier.am");
         },
         1, {"Dossier.am\" n'a pas pu être lu : c'est un dossier, pas un fichier."}},
        // ---- Larger than any real file (sparse: nothing is written to disk).
        {"projet de 17 Mo",
         [&] {
             put("projet/Gros.am", projectText("Gros.dpg"));
             // 17u << 20 is 17,825,792 bytes, one megabyte above the 16 Mo limit that the message
             // names.
             fs::resize_file(at("projet/Gros.am"), 17u << 20);
             return "calc " + path("projet/Gros.am");
         },
         1, {"Gros.am\" n'a pas pu être lu : il dépasse 16 Mo"}},
        {"base de 65 Mo",
         [&] {
             put("projet/Gros.dpg", smallBase());
             // 65u << 20 is 68,157,440 bytes, above the 64 Mo allowed for a price base.
             fs::resize_file(at("projet/Gros.dpg"), 65u << 20);
             return "calc --base " + path("projet/Gros.dpg");
         },
         1, {"Gros.dpg\" n'a pas pu être lu : il dépasse 64 Mo"}},
        {"script de 17 Mo",
         [&] {
             // A script gets the same 16 Mo limit as a project.
             put("Gros.pas", "begin V1 := 1; end.");
             fs::resize_file(at("Gros.pas"), 17u << 20);
             return "script " + path("Gros.pas");
         },
         1, {"Gros.pas\" n'a pas pu être lu : il dépasse 16 Mo"}},
        // ---- Procedures calling each other four times, 29 deep: 4^28 copies unbounded.
        {"procédures sans fin",
         [&] {
             std::string procedures = "<procedure><name>BOUCLE01</name><pas>V1 := V1 + 1; </pas></procedure>\n";
             for (int k = 2; k <= 29; ++k) {
                 char previous[16], name[16];
                 // The name carries its semicolon, so for k = 2 the body is "BOUCLE01; BOUCLE01;
                 // BOUCLE01; BOUCLE01;".
                 std::snprintf(previous, sizeof previous, "BOUCLE%02d;", k - 1);
                 std::snprintf(name, sizeof name, "BOUCLE%02d", k);
                 procedures += std::string("<procedure><name>") + name + "</name><pas>" + previous + " " + previous +
                               " " + previous + " " + previous + "</pas></procedure>\n";
             }
             // The procedures go right after the opening tag of the model's initV2.xml, and the
             // result is written over the copy in appli, which is the folder passed with --appdir.
             put("appli/initV2.xml", replaced(slurp(kModel + "/initV2.xml"), "<procedures_calcul>",
                                              "<procedures_calcul>" + procedures));
             return "calc --base " + kModel + "/petite-base.dpg";
         },
         1,
         {"Erreur : Le modèle de calcul n'est pas chargé : le développement de la procédure BOUCLE",
          " dépasse 16 Mo", "n'a pas pu être lu"}},
        // ---- 5000 articles: read with a warning; the file is never rewritten with 2000.
        {"5000 articles, set en place",
         [&] {
             // The project names the 5000-article base beside it. Set must refuse with exit 1 and
             // leave both files untouched, since the changed set is empty.
             put("projet/Grand.am", projectText(path("projet/Grand.dpg")));
             put("projet/Grand.dpg", baseWithArticles(5000));
             return "set " + path("projet/Grand.am") + " V5=3";
         },
         1,
         {"Attention : Le fichier " + path("projet/Grand.dpg") +
              " contient 5000 articles : seuls les 2000 premiers articles sont lus.",
          "l'enregistrer à sa place effacerait les 3000 autres", "« Enregistrer sous »"}},
        {"5000 articles, calcul",
         [&] {
             // Calc only reads, so it succeeds with the same warning.
             put("projet/Grand.dpg", baseWithArticles(5000));
             return "calc --base " + path("projet/Grand.dpg");
         },
         0, {"seuls les 2000 premiers articles sont lus"}},
        {"5000 articles, nouveau projet sous un autre nom",
         [&] {
             put("projet/Grand.dpg", baseWithArticles(5000));
             // The new project and its own base are the only files written; Grand.dpg keeps its
             // 5000 articles.
             return "new --kind B --base " + path("projet/Grand.dpg") + " --out " + path("projet/Neuf.am");
         },
         0, {"seuls les 2000 premiers articles sont lus"}, {"projet/Neuf.am", "projet/Neuf.dpg"}},
        // ---- Another project's price base: never written; the project gets its own.
        {"base dans un autre dossier",
         [&] {
             // The relative path "../autre/A.dpg" is resolved from the project's folder. Only the
             // project and a new projet/Essai.dpg may change; autre/A.dpg and autre/A.am must stay
             // as they were.
             put(project, projectText("../autre/A.dpg"));
             put("autre/A.dpg", smallBase());
             put("autre/A.am", projectText("A.dpg"));
             return "set " + path(project) + " V5=3";
         },
         0,
         {"La base de prix de ce projet était \"" + path("autre/A.dpg") + "\"",
          "le projet a maintenant sa propre base \"" + path("projet/Essai.dpg") + "\"", "n'a pas été modifié."},
         {project, "projet/Essai.dpg"},
         [&](const Outcome&) {
             // The DPGF line now names the new base by its absolute path and keeps the CRLF line
             // end.
             EXPECT_NE(slurp(at(project)).find("DPGF=" + path("projet/Essai.dpg") + "\r\n"), std::string::npos);
         }},
        {"copie de A.am en B.am dans le même dossier",
         [&] {
             put("projet/A.am", projectText(path("projet/A.dpg")));
             put("projet/A.dpg", smallBase());
             // B.am is A.am's twin and still names A.dpg. Set on B.am creates B.dpg and leaves
             // A.am and A.dpg alone.
             put("projet/B.am", projectText(path("projet/A.dpg")));
             return "set " + path("projet/B.am") + " V5=3";
         },
         0, {"sa propre base \"" + path("projet/B.dpg") + "\""}, {"projet/B.am", "projet/B.dpg"}},
        {"base étrangère et sa propre base déjà là",
         [&] {
             put("projet/A.dpg", smallBase());
             put("projet/B.am", projectText(path("projet/A.dpg")));
             // A different B.dpg is already there, so neither base may be replaced: exit 1 and no
             // file changes.
             put("projet/B.dpg", "<dpgf/>");
             return "set " + path("projet/B.am") + " V5=3";
         },
         1, {"qui n'est pas la sienne", "existe déjà : aucun des deux n'est remplacé"}},
        // ---- The safe writer keeps what it replaces.
        {"base par lien symbolique",
         [&] {
             put(project, projectText(path("projet/Essai.dpg")));
             put("vraie/Cible.dpg", smallBase());
             // The link target is relative to the link's own folder. Set writes through the link:
             // the target's bytes change, while the snapshot entry for the link, which is its
             // target path, does not.
             fs::create_symlink("../vraie/Cible.dpg", at("projet/Essai.dpg"));
             return "set " + path(project) + " V5=3";
         },
         0, {}, {project, "vraie/Cible.dpg"},
         [&](const Outcome&) { EXPECT_TRUE(fs::is_symlink(at("projet/Essai.dpg"))); }},
        {"base en lecture seule",
         [&] {
             usualPair();
             // The project is not rewritten either, since the changed set is empty, so a refused
             // base also stops the project from being saved.
             fs::permissions(at("projet/Essai.dpg"), fs::perms::owner_read | fs::perms::group_read);
             return "set " + path(project) + " V5=3";
         },
         1, {"Essai.dpg\" : le fichier est en lecture seule ; il n'a pas été remplacé."}},
        {"projet en lecture seule",
         [&] {
             usualPair();
             // With the project read-only, the base is left unchanged as well.
             fs::permissions(at(project), fs::perms::owner_read);
             return "set " + path(project) + " V5=3";
         },
         1, {"Essai.am\" : le fichier est en lecture seule"}},
        {"temporaires d'une sauvegarde interrompue",
         [&] {
             usualPair();
             // The two leftovers made of a dot, a file of this project and a six-character suffix
             // must be removed. The one for another file and the one with a longer suffix must
             // stay.
             put("projet/.Essai.am.k9Zq2W", "[HEAD]\r\nTYP");
             put("projet/.Essai.dpg.Ab3dE5", "<dpgf><proj");
             put("projet/.Autre.am.Ab3dE5", "pas à nous");
             put("projet/.Essai.am.a-garder", "pas un nom temporaire");
             return "set " + path(project) + " V5=3";
         },
         0, {}, {project, "projet/Essai.dpg", "projet/.Essai.am.k9Zq2W", "projet/.Essai.dpg.Ab3dE5"}},
        // ---- Numbers beyond reason.
        {"prix de 1e308",
         [&] {
             // A price of 1e308 is rejected when it is read, with a message that quotes the value
             // and names its element.
             put("projet/Prix.dpg", replaced(smallBase(), "<pu>12.00</pu>", "<pu>1e308</pu>"));
             return "calc --base " + path("projet/Prix.dpg");
         },
         1, {"contient un nombre non valide : \"1e308\" (élément <pu>", "dépasse mille milliards"}},
        {"coefficient de 1e13",
         [&] {
             // Negative values beyond the limit are refused in the same way.
             put("projet/Coef.dpg", replaced(smallBase(), "<formule_coef>1.0000</formule_coef>",
                                            "<formule_coef>-1e13</formule_coef>"));
             return "calc --base " + path("projet/Coef.dpg");
         },
         1, {"contient un nombre non valide : \"-1e13\" (élément <formule_coef>"}},
        {"montant au-delà des doubles",
         [&] {
             // 1e306 units at 800.00: the amount is no number; it counts 0, the totals stay numbers.
             put("projet/Deborde.dpg", replaced(smallBase(), "<formule_origine>V70</formule_origine>",
                                                "<formule_origine>1e306</formule_origine>"));
             return "calc --base " + path("projet/Deborde.dpg") + " --json";
         },
         0, {}, {},
         [](const Outcome& o) {
             // The JSON must still hold totals, and no amount may come out as null or infinite.
             EXPECT_NE(o.out.find("\"total\""), std::string::npos);
             EXPECT_EQ(o.out.find("null"), std::string::npos) << o.out.substr(0, 400);
             EXPECT_EQ(o.out.find("inf"), std::string::npos);
         }},
        {"formule qui déborde",
         [&] {
             // Each factor is a valid double, but the product overflows while the formula is
             // evaluated. This is reported as a calculation error with exit 1.
             put("projet/Deborde.dpg", replaced(smallBase(), "<formule_origine>1</formule_origine>",
                                                "<formule_origine>1e300*1e300</formule_origine>"));
             return "calc --base " + path("projet/Deborde.dpg") + " --json";
         },
         1, {"Erreur dans le calcul des liens", "Dépassement de capacité"}, {},
         [](const Outcome& o) { EXPECT_EQ(o.out.find("null"), std::string::npos) << o.out.substr(0, 400); }},
        // ---- Project files that are no project files say so, naming the file.
        {"projet vide", unreadableProject(""), 1, {cannotRead, "Abime.am\" ne peut pas être lu : il est vide."}, {}, noQuestion},
        {"projet binaire", unreadableProject(std::string("\x7F" "ELF\x02\x01\x01\0\0\0[HEAD]", 15)), 1,
         {cannotRead, "il contient des données binaires"}, {}, noQuestion},
        {"projet UTF-16", unreadableProject(std::string("\xFF\xFE[\0H\0E\0A\0D\0]\0", 14)), 1,
         {cannotRead, "il est enregistré en UTF-16 ; enregistrez-le en ANSI"}, {}, noQuestion},
        {"projet sans [HEAD]", unreadableProject("[GLOBALS]\r\nPROJET=x\r\n"), 1,
         {cannotRead, "il n'a pas d'en-tête [HEAD]"}, {}, noQuestion},
        {"projet aux fins de ligne CR",
         [&] {
             // With bare carriage returns as line ends, the project must still be read, and its
             // name must head the output.
             put("projet/Mac.am", projectText("Mac.dpg", "\r"));
             put("projet/Mac.dpg", smallBase());
             return "calc " + path("projet/Mac.am");
         },
         0, {}, {},
         [](const Outcome& o) { EXPECT_EQ(o.out.rfind("Projet : Essai hostile", 0), 0u) << o.out.substr(0, 200); }},
        {"base dans un dossier absent",
         [&] {
             // A Windows path whose folder does not exist here. The message names both the folder
             // and the base.
             put("projet/Perdu.am", projectText("C:\\Chantiers\\Perdu.dpg"));
             return "calc " + path("projet/Perdu.am");
         },
         1, {"Le dossier \"C:\\Chantiers\" de la base de prix \"C:\\Chantiers\\Perdu.dpg\" n'existe pas."}},
        {"chemin de 600 caractères",
         [&] {
             // Three nested folders of 200 characters each. The message must shorten the path: the
             // first 40 characters of the scratch folder, then an ellipsis, then the tail that
             // ends in c/Absent.am, with standard error under 400 bytes.
             const std::string deep = std::string(200, 'a') + "/" + std::string(200, 'b') + "/" + std::string(200, 'c');
             fs::create_directories(at(deep));
             return "calc " + path(deep + "/Absent.am");
         },
         1, {"Erreur : Le fichier " + path("").substr(0, 40), "…", "c/Absent.am n'existe pas\n"}, {},
         [](const Outcome& o) { EXPECT_LT(o.err.size(), 400u) << o.err; }},
        // ---- Application files: the results are printed, then exit 1.
        {"indices.xml abîmé",
         [&] {
             // A truncated XML file in appli. The results are still printed, with "Total" on
             // standard output, before exit 1.
             put("appli/indices.xml", "<indices><tp01><item>");
             return "calc --base " + kModel + "/petite-base.dpg";
         },
         1, {"indices.xml\" n'a pas pu être lu"}, {},
         [](const Outcome& o) { EXPECT_NE(o.out.find("Total"), std::string::npos) << o.out; }},
        {"Voirie.lst sans ligne valide",
         [&] {
             // The length is given explicitly because a string literal would stop at its first NUL
             // byte.
             put("appli/Voirie.lst", std::string("\0\0\0\0", 4));
             return "calc --base " + kModel + "/petite-base.dpg";
         },
         1, {"Voirie.lst\" ne contient aucun élément de voirie valide"}, {},
         [](const Outcome& o) { EXPECT_NE(o.out.find("Total"), std::string::npos) << o.out; }},
        // ---- A script saved as "Unicode" by Notepad is read as such.
        {"script UTF-16",
         [&] {
             const std::string text = "begin R3 := 40 + 2; V1 := 7; end.";
             // A UTF-16 little-endian byte order mark, after which each ASCII character is
             // followed by a zero byte, so "b" becomes "b\0".
             std::string utf16 = "\xFF\xFE";
             for (char c : text)
                 utf16 += std::string{c, '\0'};
             put("Unicode.pas", utf16);
             return "script " + path("Unicode.pas");
         },
         0, {}, {},
         [](const Outcome& o) { EXPECT_EQ(o.out, "R3=42\nV1=7\n"); }},
    };

    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an empty folder holding a fresh copy of the model in appli. This
        // removes pipes, links and read-only files left by the case before.
        fs::remove_all(dir_);
        fs::create_directories(at("appli"));
        for (const auto& entry : fs::directory_iterator(kModel))
            fs::copy_file(entry.path(), at("appli") / entry.path().filename());
        // Prepare runs before the snapshot, so only the command's own writes are counted as
        // changes.
        const std::string arguments = c.prepare();
        const auto before = snapshot();
        // A command that hangs is stopped after 60 seconds and fails the exit-code check instead
        // of stalling the suite.
        const Outcome o = run("--appdir " + path("appli") + " " + arguments, "timeout 60");
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        for (const std::string& message : c.messages)
            EXPECT_NE(o.err.find(message), std::string::npos) << "attendu : " << message << "\nobtenu : " << o.err;
        for (const std::string& wrong : misleading)
            EXPECT_EQ(o.err.find(wrong), std::string::npos) << o.err;
        // The sets must match exactly: an unlisted file that changes and a listed file that stays
        // the same both fail.
        EXPECT_EQ(differences(before, snapshot()), c.changed) << o.out << o.err;
        if (c.check)
            c.check(o);
    }
}

// Running out of memory inside a command (here a 15 MB project of a million keys read under a
// small address-space limit) is reported, exit 1, instead of aborting the program.
TEST_F(HostileFiles, RunningOutOfMemoryIsReported)
{
    std::string text = "[HEAD]\r\nTYPPROJ=B\r\nDPGF=Absente.dpg\r\n[VARIABLES]\r\n";
    // Line k is "K" followed by k, "=", k and CRLF. A million such lines come to about 15 MB,
    // under the 16 Mo size limit, so the file is read and not refused for its size.
    for (int k = 0; k < 1000000; ++k)
        text += "K" + std::to_string(k) + "=" + std::to_string(k) + "\r\n";
    const std::string project = write("Memoire.am", text);
    const auto before = snapshot();
    // 125,829,120 bytes is 120 MiB of address space for the command, too little to hold the
    // million keys.
    const Outcome o = run("--appdir " + kModel + " calc " + project, "timeout 60 prlimit --as=125829120");
    EXPECT_EQ(o.exitCode, 1);
    EXPECT_EQ(o.err, "Erreur : mémoire insuffisante : la commande calc est abandonnée.\n");
    // Nothing may be written, not even a partly saved file.
    EXPECT_EQ(differences(before, snapshot()), std::set<std::string>{});
}

} // namespace
