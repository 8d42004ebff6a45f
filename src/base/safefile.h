#pragma once
// Files are written safely: the new content goes to a temporary file in the target's
// folder, is flushed to disk, and only then renamed over the target. A failed or
// interrupted write leaves the previous file whole.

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

    // Writes and flushes the temporary file. Throws kelvo::Error with a French message
    // naming the target and the reason (disk full, access refused, ...).
    void prepare(std::string_view bytes);
    // Renames the temporary file over the target. Throws kelvo::Error on failure.
    void commit();

    const std::string& targetPath() const { return target_; }

private:
    void discard();

    std::string target_;
    std::string temporary_;
};

// prepare + commit of one file.
void writeFileAtomically(const std::string& path, std::string_view bytes);

// Whole file as bytes; throws kelvo::Error (French, naming the file) when it cannot be read.
std::string readFileBytes(const std::string& path);

// French text for an errno value ("espace disque insuffisant", ...).
std::string systemErrorText(int errorNumber);

} // namespace kelvo
