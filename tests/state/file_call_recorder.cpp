// The C library's file functions, stood in for in this program: each calls the next definition
// (the C library's, or a sanitizer's in front of it) and, while a recording runs, notes the call
// when it succeeded on a file of the recorded folder. A program's own definition of these names
// takes the place of the library's for every caller in the process, as LD_PRELOAD would.
//
// The checked build of the C library's headers wraps some of these names in inline functions
// of its own, which would collide with the definitions here.
#undef _FORTIFY_SOURCE

#include "tests/state/file_call_recorder.h"
#include "tests/state/crash_states.h"

#include <cstdarg>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>

#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindale::test {

namespace {

using Kind = FileCall::Kind;

// Collapses repeated slashes and drops a trailing one, so that "/a//b/" and "/a/b" compare equal.
std::string tidy(const std::string& path)
{
    std::string out;
    for (char c : path)
        if (c != '/' || out.empty() || out.back() != '/')
            out += c;
    if (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return out;
}

class Recorder {
public:
    // nextFile_ is read from now_ and not from the parameter, which has been moved from; this
    // relies on now_ being declared first. With files 0 to 2 in the folder the next one gets 3.
    Recorder(const std::string& folder, FolderImage before)
        : folder_(tidy(folder)), now_(std::move(before)),
          nextFile_(now_.contents.empty() ? 0 : now_.contents.rbegin()->first + 1)
    {
    }

    // The name a path has under the folder; empty for the folder itself; nothing when elsewhere.
    std::optional<std::string> nameOf(int dirfd, const char* path) const
    {
        std::string full = path;
        if (full.empty())
            return std::nullopt;
        if (full.front() != '/') {
            // readlink adds no terminating null, so the buffer starts as zeros and one byte less
            // than its size is offered.
            char base[PATH_MAX] = {};
            if (dirfd == AT_FDCWD) {
                if (!::getcwd(base, sizeof base))
                    return std::nullopt;
            } else if (::readlink(("/proc/self/fd/" + std::to_string(dirfd)).c_str(), base, sizeof base - 1) < 0) {
                return std::nullopt;
            }
            full = std::string(base) + "/" + full;
        }
        full = tidy(full);
        if (full == folder_)
            return std::string();
        // The slash is part of the comparison, so that /tmp/ab/f is not taken for a file of
        // /tmp/a. Paths are compared as text and links are not followed, so the folder has to be
        // given in the form the recorded code uses.
        if (full.compare(0, folder_.size() + 1, folder_ + "/") != 0)
            return std::nullopt;
        return full.substr(folder_.size() + 1);
    }

    void opened(int fd, const std::string& name, bool created, bool truncated)
    {
        // A folder is kept as a descriptor too, because fsync on it is what makes the names in it
        // last. Its open changes nothing on disk and is noted as Other.
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            const std::string shown = (name.empty() ? std::string(".") : name) + "/";
            descriptors_[fd] = {true, -1, name, shown};
            note({.kind = Kind::Other, .text = "open(" + shown + ") = " + std::to_string(fd)});
            return;
        }
        // note() applies the Create to now_, and the look-up of the name below depends on that.
        // The number is used up here, once per file made.
        if (created) {
            note({.kind = Kind::Create,
                  .file = nextFile_++,
                  .folder = parentOf(name),
                  .name = name,
                  .text = "create " + name});
        } else if (!now_.names.count(name)) {
            gap("opened " + name + ", which it did not see made");
            return;
        }
        const int file = now_.names.at(name);
        descriptors_[fd] = {false, file, name, name};
        // A file just made is empty already, so O_TRUNC counts as a change just for one that was
        // there before.
        if (truncated && !created)
            note({.kind = Kind::Truncate, .file = file, .length = 0, .text = "truncate " + name});
    }

    void wrote(int fd, off_t at, const void* data, ssize_t n)
    {
        const auto d = descriptors_.find(fd);
        // Descriptors not in the map belong to files elsewhere, or to ones opened before the
        // recording. A failed write has n = -1 and is dropped; a short one is noted with the n
        // bytes it did write.
        if (d == descriptors_.end() || d->second.folder || n <= 0)
            return;
        note({.kind = Kind::Write,
              .file = d->second.file,
              .offset = static_cast<size_t>(at),
              .bytes = std::string(static_cast<const char*>(data), static_cast<size_t>(n)),
              .text = "write(" + d->second.shown + ", " + std::to_string(n) + " bytes at " + std::to_string(at) + ")"});
    }

    void truncated(int fd, off_t length)
    {
        const auto d = descriptors_.find(fd);
        if (d != descriptors_.end() && !d->second.folder)
            note({.kind = Kind::Truncate,
                  .file = d->second.file,
                  .length = static_cast<size_t>(length),
                  .text = "ftruncate(" + d->second.shown + ", " + std::to_string(length) + ")"});
    }

    void flushed(int fd, const char* how)
    {
        const auto d = descriptors_.find(fd);
        if (d == descriptors_.end())
            return;
        const std::string text = std::string(how) + "(" + d->second.shown + ")";
        if (d->second.folder)
            note({.kind = Kind::FlushFolder, .folder = d->second.name, .text = text});
        else
            note({.kind = Kind::FlushFile, .file = d->second.file, .text = text});
    }

    void renamed(const std::optional<std::string>& from, const std::optional<std::string>& to)
    {
        if (!from && !to)
            return;
        // A rename between two folders changes the names of both, which the model does not know.
        if (!from || !to || from->empty() || to->empty() || !now_.names.count(*from) ||
            parentOf(*from) != parentOf(*to)) {
            gap("a rename from " + from.value_or("elsewhere") + " to " + to.value_or("elsewhere"));
            return;
        }
        note({.kind = Kind::Rename,
              .file = now_.names.at(*from),
              .folder = parentOf(*to),
              .name = *from,
              .newName = *to,
              .text = "rename(" + *from + " -> " + *to + ")"});
    }

    void removed(const std::string& name)
    {
        if (now_.names.count(name))
            note({.kind = Kind::Remove, .folder = parentOf(name), .name = name, .text = "unlink(" + name + ")"});
    }

    void madeFolder(const std::string& name)
    {
        note({.kind = Kind::MakeFolder, .folder = parentOf(name), .name = name, .text = "mkdir(" + name + ")"});
    }

    void closed(int fd)
    {
        const auto d = descriptors_.find(fd);
        if (d == descriptors_.end())
            return;
        note({.kind = Kind::Other, .text = "close(" + d->second.shown + ")"});
        // The system gives descriptor numbers out again, so a stale entry would book the writes of
        // some other file to this one.
        descriptors_.erase(d);
    }

    std::vector<FileCall> calls() const { return calls_; }
    const std::vector<std::string>& gaps() const { return gaps_; }

private:
    struct Descriptor {
        bool folder;
        int file;
        std::string name;  // under the recorded folder
        std::string shown; // in messages: a folder ends in a slash
    };

    void note(FileCall call)
    {
        // Applied before the move below empties call, and with the default fate, as the running
        // program sees its calls whole whatever reached the disk.
        apply(now_, call);
        calls_.push_back(std::move(call));
    }
    void gap(std::string what) { gaps_.push_back(std::move(what)); }

    std::string folder_;
    FolderImage now_; // the folder as the calls so far left it, all of them on disk
    int nextFile_;
    std::map<int, Descriptor> descriptors_;
    std::vector<FileCall> calls_;
    std::vector<std::string> gaps_;
};

Recorder* recording = nullptr;

template <typename F>
F next(const char* name)
{
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

bool exists(int dirfd, const char* path)
{
    struct stat st {};
    return ::fstatat(dirfd, path, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

int openIn(int (*real)(int, const char*, int, mode_t), int dirfd, const char* path, int flags, mode_t mode)
{
    const std::optional<std::string> name = recording ? recording->nameOf(dirfd, path) : std::nullopt;
    // Asked before the real open, since afterwards the file is there in either case. O_CREAT on a
    // file that exists does not make one, so it must not be noted as Create.
    const bool existed = name && exists(dirfd, path);
    const int fd = real(dirfd, path, flags, mode);
    if (name && fd >= 0)
        recording->opened(fd, *name, !existed && (flags & O_CREAT), flags & O_TRUNC);
    return fd;
}

mode_t modeOf(int flags, va_list& rest)
{
    return (flags & (O_CREAT | O_TMPFILE)) ? static_cast<mode_t>(va_arg(rest, int)) : 0;
}

int makeTemporary(int (*real)(char*), char* pattern)
{
    // The call writes the final name over the X's in pattern, so the name can be read just after
    // it succeeds. mkstemp does not open existing files, so created is a plain true.
    const int fd = real(pattern);
    if (fd >= 0 && recording)
        if (const auto name = recording->nameOf(AT_FDCWD, pattern); name && !name->empty())
            recording->opened(fd, *name, true, false);
    return fd;
}

int renameIn(int (*real)(int, const char*, int, const char*, unsigned), int fromDir, const char* from, int toDir,
             const char* to, unsigned flags)
{
    const int result = real(fromDir, from, toDir, to, flags);
    if (result == 0 && recording)
        recording->renamed(recording->nameOf(fromDir, from), recording->nameOf(toDir, to));
    return result;
}

int removeIn(int (*real)(int, const char*, int), int dirfd, const char* path, int flags)
{
    const int result = real(dirfd, path, flags);
    if (result == 0 && recording)
        if (const auto name = recording->nameOf(dirfd, path); name && !name->empty())
            recording->removed(*name);
    return result;
}

template <typename Real, typename... Args>
ssize_t writeAt(Real real, int fd, const void* data, size_t size, std::optional<off_t> at, Args... rest)
{
    // A plain write moves the file position, so it is read first: from position 8, a write of 3
    // bytes would give 11 if asked afterwards. pwrite has its offset in at and leaves the position
    // alone.
    const off_t where = recording && !at ? ::lseek(fd, 0, SEEK_CUR) : at.value_or(0);
    const ssize_t n = real(fd, data, size, rest...);
    if (recording)
        recording->wrote(fd, where, data, n);
    return n;
}

int makeFolderIn(int (*real)(int, const char*, mode_t), int dirfd, const char* path, mode_t mode)
{
    const int result = real(dirfd, path, mode);
    // mkdir fails on a folder that exists, so making the same folder a second time adds no call to
    // the recording.
    if (result == 0 && recording)
        if (const auto name = recording->nameOf(dirfd, path); name && !name->empty())
            recording->madeFolder(*name);
    return result;
}

int flush(int (*real)(int), int fd, const char* how)
{
    const int result = real(fd);
    // A flush that failed is left out, so the model does not count on bytes or names it was meant
    // to secure.
    if (result == 0 && recording)
        recording->flushed(fd, how);
    return result;
}

// Looked up on first use: the C library may be called before this file's globals are made.
int realOpenat(int dirfd, const char* path, int flags, mode_t mode)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat");
    return real(dirfd, path, flags, mode);
}

int realOpenat64(int dirfd, const char* path, int flags, mode_t mode)
{
    static const auto real = next<int (*)(int, const char*, int, ...)>("openat64");
    return real(dirfd, path, flags, mode);
}

int realRenameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
    return real(fromDir, from, toDir, to, flags);
}

int realMkdirat(int dirfd, const char* path, mode_t mode)
{
    static const auto real = next<int (*)(int, const char*, mode_t)>("mkdirat");
    return real(dirfd, path, mode);
}

int realUnlinkat(int dirfd, const char* path, int flags)
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    return real(dirfd, path, flags);
}

} // namespace

Recording recordFileCalls(const std::string& folder, const std::function<void()>& run)
{
    Recording result;
    // Read before recording is set, so the opens and closes of the reading itself are not noted.
    result.before = readTree(folder);
    Recorder recorder(folder, result.before);
    recording = &recorder;
    // Clears the pointer when run() throws as well. Declared after recorder, it is destroyed
    // before it, so the pointer does not outlive its target.
    struct Stop {
        ~Stop() { recording = nullptr; }
    } stop;
    run();
    recording = nullptr;
    // A list with a call missing would give crash states that could not occur and hide ones that
    // could, so no recording is better than a partial one.
    if (!recorder.gaps().empty())
        throw std::logic_error("the recording missed a call: " + recorder.gaps().front());
    result.calls = recorder.calls();
    return result;
}

namespace {

void readInto(FolderImage& image, const std::string& top, const std::string& under)
{
    const std::string path = under.empty() ? top : top + "/" + under;
    DIR* dir = ::opendir(path.c_str());
    if (!dir)
        throw std::runtime_error("cannot list " + path);
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        const std::string relative = under.empty() ? name : under + "/" + name;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (S_ISDIR(st.st_mode)) {
            image.folders.insert(relative);
            readInto(image, top, relative);
        } else if (S_ISREG(st.st_mode)) {
            std::ifstream in(top + "/" + relative, std::ios::binary);
            const int file = static_cast<int>(image.contents.size());
            image.names[relative] = file;
            image.contents[file] = std::string(std::istreambuf_iterator<char>(in), {});
        }
    }
    ::closedir(dir);
}

} // namespace

FolderImage readTree(const std::string& folder)
{
    FolderImage image;
    readInto(image, tidy(folder), "");
    return image;
}

} // namespace brindale::test

using namespace brindale::test;

extern "C" {

// open is openat from the current directory, so both share one path through openIn, where nameOf
// completes a relative path.
int open(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openIn(realOpenat, AT_FDCWD, path, flags, mode);
}

// The 64 variants call their own next definition, which keeps the large-file flag the library adds
// where off_t is 32 bits.
int open64(const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openIn(realOpenat64, AT_FDCWD, path, flags, mode);
}

int openat(int dirfd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openIn(realOpenat, dirfd, path, flags, mode);
}

int openat64(int dirfd, const char* path, int flags, ...)
{
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = modeOf(flags, rest);
    va_end(rest);
    return openIn(realOpenat64, dirfd, path, flags, mode);
}

int mkstemp(char* pattern)
{
    static const auto real = next<int (*)(char*)>("mkstemp");
    return makeTemporary(real, pattern);
}

int mkstemp64(char* pattern)
{
    static const auto real = next<int (*)(char*)>("mkstemp64");
    return makeTemporary(real, pattern);
}

ssize_t write(int fd, const void* data, size_t size)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t)>("write");
    return writeAt(real, fd, data, size, std::nullopt);
}

ssize_t pwrite(int fd, const void* data, size_t size, off_t at)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    // The offset goes in twice: once for the recording and once, as rest, for the real call.
    return writeAt(real, fd, data, size, at, at);
}

ssize_t pwrite64(int fd, const void* data, size_t size, off64_t at)
{
    static const auto real = next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return writeAt(real, fd, data, size, static_cast<off_t>(at), at);
}

// noexcept here and on the calls below that change names repeats how the C library's headers
// declare these functions in C++, which a definition has to match.
int ftruncate(int fd, off_t length) noexcept
{
    static const auto real = next<int (*)(int, off_t)>("ftruncate");
    const int result = real(fd, length);
    if (result == 0 && recording)
        recording->truncated(fd, length);
    return result;
}

int fsync(int fd)
{
    static const auto real = next<int (*)(int)>("fsync");
    return flush(real, fd, "fsync");
}

int fdatasync(int fd)
{
    static const auto real = next<int (*)(int)>("fdatasync");
    // Counts like fsync: the length of a file that has grown is secured by it too, which is what
    // the model needs.
    return flush(real, fd, "fdatasync");
}

int rename(const char* from, const char* to) noexcept
{
    // With flags 0 renameat2 does the same as rename and renameat, so one real function serves the
    // three.
    return renameIn(realRenameat2, AT_FDCWD, from, AT_FDCWD, to, 0);
}

int renameat(int fromDir, const char* from, int toDir, const char* to) noexcept
{
    return renameIn(realRenameat2, fromDir, from, toDir, to, 0);
}

int renameat2(int fromDir, const char* from, int toDir, const char* to, unsigned flags) noexcept
{
    return renameIn(realRenameat2, fromDir, from, toDir, to, flags);
}

int mkdir(const char* path, mode_t mode) noexcept
{
    return makeFolderIn(realMkdirat, AT_FDCWD, path, mode);
}

int mkdirat(int dirfd, const char* path, mode_t mode) noexcept
{
    return makeFolderIn(realMkdirat, dirfd, path, mode);
}

int unlink(const char* path) noexcept
{
    return removeIn(realUnlinkat, AT_FDCWD, path, 0);
}

int unlinkat(int dirfd, const char* path, int flags) noexcept
{
    return removeIn(realUnlinkat, dirfd, path, flags);
}

int close(int fd)
{
    static const auto real = next<int (*)(int)>("close");
    // Told before the real close: once that returns, the number may already belong to another
    // file.
    if (recording)
        recording->closed(fd);
    return real(fd);
}

} // extern "C"
