#include "state_file.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindale {

namespace {

std::runtime_error cannotOpen(const std::string& path) { return std::runtime_error("Cannot open file " + path); }
std::runtime_error cannotCreate(const std::string& path) { return std::runtime_error("Cannot create file " + path); }
std::runtime_error readError() { return std::runtime_error("Stream read error"); }
std::runtime_error writeError() { return std::runtime_error("Stream write error"); }

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    if (value && *value)
        return std::string(value);
    return std::nullopt;
}

} // namespace

std::string tempDirectory()
{
    for (const char* name : {"TEMP", "TMP", "TMPDIR"})
        if (auto v = environment(name))
            return *v;
    return "/tmp";
}

std::string stateFilePath(const std::string& directory) { return directory + "/" + kStateFileName; }

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

std::string directoryOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

bool writeAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

std::optional<std::string> readStateFile(const std::string& path)
{
    // O_NONBLOCK: a FIFO planted at the path must not hang the start.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT || errno == ELOOP || errno == ENOTDIR || errno == ENXIO)
            return std::nullopt;
        throw cannotOpen(path);
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0)
        throw cannotOpen(path);
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return std::nullopt;

    std::string bytes;
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw readError();
        }
        if (n == 0)
            break;
        bytes.append(buffer, static_cast<size_t>(n));
        if (bytes.size() > kMaxStateFileSize)
            throw readError();
    }
    return bytes;
}

void writeStateFile(const std::string& path, const std::vector<uint8_t>& image)
{
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISLNK(st.st_mode))
        throw cannotCreate(path); // a directory or device holds the name

    std::string temporary = path + ".XXXXXX";
    Descriptor fd(::mkstemp(temporary.data())); // O_EXCL, mode 0600
    if (fd.get() < 0)
        throw cannotCreate(path);

    const bool written = writeAll(fd.get(), image.data(), image.size()) && ::fsync(fd.get()) == 0 &&
                         ::close(fd.release()) == 0;
    if (!written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        throw writeError();
    }
    // The rename is durable once the directory is on disk too; a failure here loses nothing.
    Descriptor dir(::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        ::fsync(dir.get());
}

} // namespace brindale
