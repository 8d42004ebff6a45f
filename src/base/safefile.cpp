#include "safefile.h"

#include "error.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace kelvo {

namespace {

std::string cannotWrite(const std::string& path, int errorNumber)
{
    return "Impossible d'enregistrer le fichier \"" + path + "\" : " + systemErrorText(errorNumber) + ".";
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
    default:
        return std::strerror(errorNumber);
    }
}

AtomicFile::AtomicFile(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFile::~AtomicFile() { discard(); }

void AtomicFile::discard()
{
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        temporary_.clear();
    }
}

void AtomicFile::prepare(std::string_view bytes)
{
    discard();
    std::filesystem::path target(target_);
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw Error(cannotWrite(target_, errno));
    temporary_ = pattern;

    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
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
    struct stat existing {};
    if (::stat(target_.c_str(), &existing) == 0) {
        ::fchmod(fd, existing.st_mode & 07777);
    } else {
        mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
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
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        int saved = errno;
        discard();
        throw Error(cannotWrite(target_, saved));
    }
    temporary_.clear();
    // Make the rename itself durable.
    std::filesystem::path folder = std::filesystem::path(target_).parent_path();
    int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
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

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        int saved = errno;
        throw Error("Impossible de lire le fichier \"" + path + "\" : " + systemErrorText(saved ? saved : ENOENT) + ".");
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        throw Error("Impossible de lire le fichier \"" + path + "\" : " + systemErrorText(EIO) + ".");
    return content.str();
}

} // namespace kelvo
