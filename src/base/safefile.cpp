/*
 * Writes files atomically and reads them with a size limit, reporting each failure as an Error
 * with a French message. AtomicFile::prepare follows links to the real target and refuses a target
 * that is not a regular file or is read-only. It then writes the bytes to a hidden mkstemp file
 * beside the target and syncs it. commit renames that file over the target, removes stale
 * temporaries and syncs the folder. discard, which the destructor also runs, deletes an
 * uncommitted temporary. readFileBytes checks type and size before reading to end of file.
 */
#include "safefile.h"

#include "error.h"
#include "text.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace kelvo {

namespace {

std::string cannotWrite(const std::string& path, const std::string& reason)
{
    return "Impossible d'enregistrer le fichier \"" + shownInMessage(path) + "\" : " + reason + ".";
}

std::string cannotWrite(const std::string& path, int errorNumber)
{
    return cannotWrite(path, systemErrorText(errorNumber));
}

std::string cannotRead(const std::string& path, const std::string& reason)
{
    return "Le fichier \"" + shownInMessage(path) + "\" n'a pas pu être lu : " + reason + ".";
}

std::string notRegularReason(mode_t mode)
{
    if (S_ISDIR(mode))
        return "c'est un dossier, pas un fichier";
    if (S_ISFIFO(mode) || S_ISSOCK(mode))
        return "c'est un tube ou une prise de communication, pas un fichier ordinaire";
    return "c'est un périphérique, pas un fichier ordinaire";
}

std::string megabytes(std::size_t bytes)
{
    // Whole megabytes, rounded down: 10485760 bytes gives "10 Mo".
    return std::to_string(bytes >> 20) + " Mo";
}

// The file a write replaces: symbolic links followed to their target (which may not exist
// yet); relative links are relative to the link's folder.
std::string followLinks(const std::string& path)
{
    fs::path current(path);
    // Forty hops bound a cycle of links; past that, the write fails with the ELOOP message.
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code error;
        const fs::file_status status = fs::symlink_status(current, error);
        if (error || !fs::is_symlink(status))
            return current.string();
        const fs::path link = fs::read_symlink(current, error);
        if (error)
            return current.string();
        // A relative link target is resolved against the link's folder; e.g. /data/a pointing to b
        // gives /data/b.
        current = link.is_absolute() ? link : current.parent_path() / link;
    }
    throw Error(cannotWrite(path, ELOOP));
}

fs::path folderOf(const std::string& path)
{
    fs::path folder = fs::path(path).parent_path();
    // A bare file name has an empty parent, which here means the current folder.
    return folder.empty() ? fs::path(".") : folder;
}

// The temporary names prepare() gives: "." + the target's name + "." + six characters of
// mkstemp's alphabet.
bool isTemporaryNameOf(const std::string& name, const std::string& targetFileName)
{
    // For target "x.txt", prefix is 7, the length up to and including the second dot. Accepted
    // names are ".x.txt." followed by 6 letters or digits, 13 characters in all.
    const std::size_t prefix = targetFileName.size() + 2;
    if (targetFileName.empty() || name.size() != prefix + 6 || name[0] != '.' ||
        name.compare(1, targetFileName.size(), targetFileName) != 0 || name[prefix - 1] != '.')
        return false;
    for (std::size_t i = prefix; i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Stale temporaries of `target` (left by an interrupted write) in its folder: regular files
// with our own temporary names only.
void removeStaleTemporaries(const std::string& target)
{
    const fs::path folder = folderOf(target);
    const std::string name = fs::path(target).filename().string();
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        if (!isTemporaryNameOf(entry->d_name, name))
            continue;
        const fs::path stale = folder / entry->d_name;
        struct stat info {};
        // lstat, not stat, is used so that a link bearing a temporary's name is left alone rather
        // than followed.
        if (::lstat(stale.c_str(), &info) == 0 && S_ISREG(info.st_mode))
            ::unlink(stale.c_str());
    }
    ::closedir(listing);
}

} // namespace

std::string systemErrorText(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
        return "espace disque insuffisant";
    case EACCES:
    case EPERM:
        return "accès refusé";
    case EROFS:
        return "le support est en lecture seule";
    case ENOENT:
        return "dossier ou fichier introuvable";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "le chemin désigne un dossier";
    case ENAMETOOLONG:
        return "nom de fichier trop long";
    case EFBIG:
        return "fichier trop volumineux";
    case EIO:
        return "erreur d'entrée-sortie";
    case EBUSY:
    case ETXTBSY:
        return "fichier verrouillé";
    case ELOOP:
        return "trop de liens symboliques en chaîne";
    case ENOMEM:
        return "mémoire insuffisante";
    default:
        return std::strerror(errorNumber);
    }
}

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    // An empty temporary_ means nothing is pending, so a repeated discard, or the destructor after
    // a commit, does nothing.
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void AtomicFile::prepare(std::string_view bytes)
{
    discard();
    // written_ is where the rename lands: the final target of any links. The link itself therefore
    // stays in place.
    written_ = followLinks(target_);
    struct stat existing {};
    const bool replacing = ::stat(written_.c_str(), &existing) == 0;
    if (replacing && !S_ISREG(existing.st_mode))
        throw Error(cannotWrite(target_, notRegularReason(existing.st_mode)));
    // Judged by its permissions too, not only by what this process may do: an administrator
    // could write over a file its owner marked read-only.
    if (replacing && ((existing.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(written_.c_str(), W_OK) != 0))
        throw Error(cannotWrite(target_, "le fichier est en lecture seule ; il n'a pas été remplacé"));
    const fs::path target(written_);
    // The temporary sits in the target's own folder, so the later rename stays within one file
    // system.
    std::string pattern = (folderOf(written_) / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw Error(cannotWrite(target_, errno));
    temporary_ = pattern;

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // write may store fewer bytes than asked, so the loop continues from where it stopped, and
        // an interrupted call is retried.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            int saved = errno;
            ::close(fd);
            discard();
            throw Error(cannotWrite(target_, saved));
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    // Keep the permissions an existing file had; a new file gets the usual 0644 less umask.
    if (replacing) {
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        // umask can only be read by setting it, so it is set to 0 and restored at once; e.g. umask
        // 022 gives mode 0644.
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // Syncing here puts the data on disk before commit's rename makes it the target.
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        int saved = errno;
        discard();
        throw Error(cannotWrite(target_, saved));
    }
}

void AtomicFile::commit()
{
    if (temporary_.empty())
        throw Error(cannotWrite(target_, EINVAL));
    // rename replaces an existing target in one step. On failure, the temporary is deleted and the
    // target is left as it was.
    if (::rename(temporary_.c_str(), written_.c_str()) != 0) {
        int saved = errno;
        discard();
        throw Error(cannotWrite(target_, saved));
    }
    // Cleared first, so neither discard nor the destructor unlinks the name that now holds the
    // target.
    temporary_.clear();
    removeStaleTemporaries(written_);
    // Make the rename itself durable.
    int dirFd = ::open(folderOf(written_).c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void writeFileAtomically(const std::string& path, std::string_view bytes)
{
    AtomicFile file(path);
    file.prepare(bytes);
    file.commit();
}

std::string readFileBytes(const std::string& path, std::size_t maxBytes)
{
    // Not blocking: a named pipe without a writer would keep the open waiting for ever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int saved = errno;
        throw Error(cannotRead(path, systemErrorText(saved)));
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        throw Error(cannotRead(path, systemErrorText(errno)));
    if (!S_ISREG(info.st_mode))
        throw Error(cannotRead(path, notRegularReason(info.st_mode)));
    const auto tooLarge = [&] {
        return Error(cannotRead(path, "il dépasse " + megabytes(maxBytes) + ", taille qu'aucun fichier de ce genre n'atteint"));
    };
    // The fstat size is checked first, so an oversized file is refused before any memory is
    // reserved.
    if (static_cast<unsigned long long>(info.st_size) > maxBytes)
        throw tooLarge();
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::string content;
    content.resize(static_cast<std::size_t>(info.st_size));
    std::size_t filled = 0;
    while (true) {
        // The size can change while the file is read (a file still being written, /proc).
        if (filled == content.size()) {
            if (content.size() > maxBytes)
                throw tooLarge();
            // The buffer doubles, to at least 4096 bytes, but never past maxBytes + 1, so one
            // extra byte is enough to detect an oversized file. For example, a file with st_size 0
            // and a larger maxBytes starts at 4096.
            content.resize(std::min<std::size_t>(maxBytes + 1, std::max<std::size_t>(content.size() * 2, 4096)));
        }
        const ssize_t got = ::read(fd, content.data() + filled, content.size() - filled);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw Error(cannotRead(path, systemErrorText(errno)));
        }
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    // The buffer is cut to the bytes actually read. A file that grew past maxBytes during the read
    // is refused.
    content.resize(filled);
    if (content.size() > maxBytes)
        throw tooLarge();
    return content;
}

} // namespace kelvo
