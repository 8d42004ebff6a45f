#pragma once
// Files are written safely: the new content goes to a temporary file in the target's
// folder, is flushed to disk, and only then renamed over the target. A failed or
// interrupted write leaves the previous file whole.
//
// What is replaced keeps what it was: a symbolic link is followed and its target replaced
// (the link stays a link); a read-only file is not replaced; the temporary files an
// interrupted write of the same target left behind (".NAME.XXXXXX" beside it, our own names
// only) are removed once the target has been replaced.
//
// Reading refuses what is not a regular file (a folder, a pipe, a device never ends or never
// answers) and files larger than any real file of their kind, before reading them.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

// Two-phase write, so that several files can be prepared before any of them replaces its
// target (a project file and its price base are saved as a pair):
//   AtomicFile a(pathA), b(pathB);
//   a.prepare(bytesA); b.prepare(bytesB);   // may throw; nothing replaced yet
//   a.commit(); b.commit();                 // renames
// A prepared file that is never committed is removed by the destructor.
class AtomicFile {
public:
    explicit AtomicFile(std::string targetPath);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // Writes and flushes the temporary file beside the file to replace (the link's target for
    // a symbolic link). Throws kelvo::Error with a French message naming the target and the
    // reason (disk full, access refused, read-only file, not a regular file, ...).
    void prepare(std::string_view bytes);
    // Renames the temporary file over the target, then removes the stale temporaries of
    // that target. Throws kelvo::Error on failure.
    void commit();

    const std::string& targetPath() const { return target_; }

private:
    void discard();

    std::string target_;
    std::string written_; // the file replaced: target_, or the target of the link target_ is
    std::string temporary_;
};

// prepare + commit of one file.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Size limits of the readers: far above any real file of the kind.
inline constexpr std::size_t kDataFileLimit = 64u << 20; // price bases, calculation models, data files
inline constexpr std::size_t kTextFileLimit = 16u << 20; // project files, calculation scripts

// Whole file as bytes; throws kelvo::Error (French, naming the file) when it cannot be read,
// is not a regular file, or is larger than `maxBytes`.
std::string readFileBytes(const std::string& path, std::size_t maxBytes = kDataFileLimit);


// French text for an errno value ("espace disque insuffisant", ...).
std::string systemErrorText(int errorNumber);

} // namespace kelvo
