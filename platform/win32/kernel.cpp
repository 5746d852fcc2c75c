// kernel32: last error, handles, files, folder search, module path, the
// single-instance mutex and sleeping.
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/internal/paths.h"
#include "platform/win32.h"
#include "platform/win32/win32_internal.h"

namespace {

// Kept per thread, so a failure in one thread does not overwrite the code another thread is about
// to read.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Callers that need a different code for the same errno choose it before coming here: CreateFileA
// reports EEXIST as ERROR_FILE_EXISTS and CreateDirectoryA reports ENOENT as ERROR_PATH_NOT_FOUND.
// An errno without a case becomes ERROR_INVALID_PARAMETER.
DWORD ErrorFromErrno(int error) {
    switch (error) {
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return ERROR_ACCESS_DENIED;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case EMFILE:
    case ENFILE: return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC: return ERROR_DISK_FULL;
    case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
    case EBADF: return ERROR_INVALID_HANDLE;
    default: return ERROR_INVALID_PARAMETER;
    }
}

enum class ObjectKind { File, Find, Mutex };

// One record serves all kinds: File and Mutex use fd, Find uses found and next. There is no
// destructor that closes fd, so deleting an object that holds a descriptor must be preceded by
// close(), as CloseHandle does.
struct KernelObject {
    explicit KernelObject(ObjectKind k) : kind(k) {}
    ObjectKind kind;
    // Stays -1 for searches, for unnamed mutexes and for mutexes whose lock another holder has;
    // CloseHandle then has nothing to close.
    int fd = -1;
    std::vector<WIN32_FIND_DATAA> found;
    // Index of the entry FindNextFileA hands out next; equal to found.size() once the search is
    // used up.
    size_t next = 0;
};

// Handles are small numbers that are never reused, so a stale handle can
// only fail, never reach another object.
std::mutex g_objectsLock;
// Allocated once and never freed, so static destructors that still close handles at exit find a
// live map.
std::map<uintptr_t, KernelObject*>& g_objects = *new std::map<uintptr_t, KernelObject*>;
// AddObject adds 4 before use, so the first handle is 0x1004 and null is not handed out.
uintptr_t g_nextHandle = 0x1000;

// Takes ownership of the object until CloseHandle or FindClose removes it. It leaves the last
// error alone, which lets callers set the code first and return the handle straight from here.
HANDLE AddObject(KernelObject* object) {
    std::lock_guard<std::mutex> lock(g_objectsLock);
    g_nextHandle += 4;
    g_objects[g_nextHandle] = object;
    return reinterpret_cast<HANDLE>(g_nextHandle);
}

// The object behind a handle of the given kind (it stays valid while the
// caller uses it: handles are closed by the thread that owns them).
KernelObject* FindObject(HANDLE handle, ObjectKind kind) {
    std::lock_guard<std::mutex> lock(g_objectsLock);
    auto it = g_objects.find(reinterpret_cast<uintptr_t>(handle));
    // A handle of the wrong kind looks the same as an unknown one, so passing a search handle to
    // ReadFile ends in ERROR_INVALID_HANDLE instead of a read on descriptor -1.
    if (it == g_objects.end() || it->second->kind != kind) return nullptr;
    return it->second;
}

// The seconds are shifted from the 1970 epoch to 1601 and then scaled to 100 ns units. For
// example, 0 s and 0 ns gives 116444736000000000, split into high 0x019DB1DE and low 0xD53E8000.
FILETIME ToFileTime(const struct timespec& ts) {
    // 100 ns intervals since 1601-01-01.
    unsigned long long t = (static_cast<unsigned long long>(ts.tv_sec) + 11644473600ull) * 10000000ull +
                           static_cast<unsigned long long>(ts.tv_nsec) / 100u;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(t);
    ft.dwHighDateTime = static_cast<DWORD>(t >> 32);
    return ft;
}

// Returns false when stat fails or the name with its terminator does not fit in cFileName;
// FindFirstFileA then leaves that entry out. stat follows links, so a link is described by its
// target and a dangling one is dropped.
bool FillFindData(const std::string& path, const char* name, WIN32_FIND_DATAA* data) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) return false;
    size_t length = strlen(name);
    if (length >= MAX_PATH) return false;
    memset(data, 0, sizeof *data);
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode)) attributes |= FILE_ATTRIBUTE_DIRECTORY;
    // Only the owner's write bit counts, whoever runs the program.
    if ((st.st_mode & S_IWUSR) == 0) attributes |= FILE_ATTRIBUTE_READONLY;
    // The dot-file convention stands in for the hidden attribute; "." and ".." are exempt because
    // they are ordinary folder entries.
    if (name[0] == '.' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0) attributes |= FILE_ATTRIBUTE_HIDDEN;
    // FILE_ATTRIBUTE_NORMAL is valid only on its own, so it is set when no other attribute
    // applies.
    if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
    data->dwFileAttributes = attributes;
    data->ftCreationTime = ToFileTime(st.st_ctim);
    data->ftLastAccessTime = ToFileTime(st.st_atim);
    data->ftLastWriteTime = ToFileTime(st.st_mtim);
    unsigned long long size = S_ISDIR(st.st_mode) ? 0 : static_cast<unsigned long long>(st.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data->nFileSizeLow = static_cast<DWORD>(size);
    memcpy(data->cFileName, name, length + 1);
    return true;
}

}  // namespace

DWORD GetLastError(void) { return t_lastError; }
void SetLastError(DWORD error) { t_lastError = error; }

// Closes files and mutexes but refuses search handles, which belong to FindClose.
BOOL CloseHandle(HANDLE handle) {
    KernelObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_objectsLock);
        auto it = g_objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it != g_objects.end() && it->second->kind != ObjectKind::Find) {
            object = it->second;
            // Looking up and erasing under one lock means that two calls with the same handle
            // cannot both get the object and delete it twice.
            g_objects.erase(it);
        }
    }
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // For a named mutex that holds its lock, closing the descriptor is also what gives up the
    // flock.
    if (object->fd >= 0) close(object->fd);
    delete object;
    return TRUE;
}

// The unnamed parameters (sharing, security, flags, template) have no effect. The access bits
// choose the open mode, the disposition adds the create and truncate flags, and the result is
// wrapped in a File object.
HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD,
                   HANDLE) {
    if (!path || !path[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    int flags = O_CLOEXEC;
    bool read = (access & GENERIC_READ) != 0;
    bool write = (access & GENERIC_WRITE) != 0;
    if (read && write) flags |= O_RDWR;
    else if (write) flags |= O_WRONLY;
    else flags |= O_RDONLY;
    switch (disposition) {
    case CREATE_NEW: flags |= O_CREAT | O_EXCL; break;
    case CREATE_ALWAYS: flags |= O_CREAT | O_TRUNC; break;
    case OPEN_EXISTING: break;
    case OPEN_ALWAYS: flags |= O_CREAT; break;
    case TRUNCATE_EXISTING:
        // Truncating needs write access, so the call is rejected before the file is touched.
        if (!write) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return INVALID_HANDLE_VALUE;
        }
        flags |= O_TRUNC;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return INVALID_HANDLE_VALUE;
    }
    std::string resolved = platform::ResolvePath(path);
    struct stat before;
    // Must be sampled before open(), since O_CREAT would make the file exist and the
    // ERROR_ALREADY_EXISTS report below would be lost.
    bool existed = stat(resolved.c_str(), &before) == 0;
    // open() would accept a folder for reading, so folders are refused here for every access mode.
    if (existed && S_ISDIR(before.st_mode)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    int fd = open(resolved.c_str(), flags, 0666);
    if (fd < 0) {
        SetLastError(errno == EEXIST ? ERROR_FILE_EXISTS : ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    KernelObject* object = new (std::nothrow) KernelObject(ObjectKind::File);
    if (!object) {
        close(fd);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    object->fd = fd;
    // As on Windows, opening with CREATE_ALWAYS or OPEN_ALWAYS reports a file
    // that was already there.
    SetLastError((existed && (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS)) ? ERROR_ALREADY_EXISTS
                                                                                             : ERROR_SUCCESS);
    return AddObject(object);
}

// Loops until the request is filled or the file ends, so a short count with TRUE means end of
// file. Asking for 100 bytes with 30 left reads 30, then gets 0, and returns TRUE with *read at
// 30.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    if (read) *read = 0;
    KernelObject* object = FindObject(file, ObjectKind::File);
    if (!object || (!buffer && toRead > 0)) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toRead) {
        ssize_t got = ::read(object->fd, static_cast<char*>(buffer) + done, toRead - done);
        if (got < 0) {
            if (errno == EINTR) continue;
            // Bytes that arrived before the failure are still reported, so the caller knows how
            // much of the buffer is filled.
            if (read) *read = done;
            SetLastError(ERROR_READ_FAULT);
            return FALSE;
        }
        if (got == 0) break;
        done += static_cast<DWORD>(got);
    }
    if (read) *read = done;
    return TRUE;
}

// Mirrors ReadFile: a partial write continues from where it stopped, and on failure *written tells
// how many bytes had already gone out.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
    if (written) *written = 0;
    KernelObject* object = FindObject(file, ObjectKind::File);
    if (!object || (!buffer && toWrite > 0)) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD done = 0;
    while (done < toWrite) {
        ssize_t put = ::write(object->fd, static_cast<const char*>(buffer) + done, toWrite - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            if (written) *written = done;
            SetLastError(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
            return FALSE;
        }
        done += static_cast<DWORD>(put);
    }
    if (written) *written = done;
    return TRUE;
}

// Returns the low 32 bits and puts the rest in *sizeHigh: 5368709120 bytes gives high 1 and low
// 1073741824.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    KernelObject* object = FindObject(file, ObjectKind::File);
    struct stat st;
    if (!object || fstat(object->fd, &st) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    unsigned long long size = static_cast<unsigned long long>(st.st_size);
    if (sizeHigh) *sizeHigh = static_cast<DWORD>(size >> 32);
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so the last error is cleared to let
    // callers tell that size from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(size);
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distanceHigh, DWORD method) {
    KernelObject* object = FindObject(file, ObjectKind::File);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_SET_FILE_POINTER;
    }
    // With a high part, the low part goes through DWORD first so that its sign is not extended
    // over the high bits. High -1 with low -10 joins to -10; high 0 with low 0x80000000 gives
    // +2147483648. Without a high part, distance is a plain signed offset.
    long long offset = distanceHigh ? ((static_cast<long long>(*distanceHigh) << 32) |
                                       static_cast<unsigned long long>(static_cast<DWORD>(distance)))
                                    : static_cast<long long>(distance);
    int whence = method == FILE_CURRENT ? SEEK_CUR : method == FILE_END ? SEEK_END : SEEK_SET;
    // An unknown method has fallen through to SEEK_SET above, so it must be turned away before
    // lseek moves the file position.
    if (method > FILE_END) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    off_t result = lseek(object->fd, static_cast<off_t>(offset), whence);
    if (result < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_SET_FILE_POINTER;
    }
    if (distanceHigh) *distanceHigh = static_cast<LONG>(static_cast<unsigned long long>(result) >> 32);
    // As in GetFileSize, a valid low half can equal the failure value, and the cleared last error
    // tells them apart.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(result);
}

BOOL FlushFileBuffers(HANDLE file) {
    KernelObject* object = FindObject(file, ObjectKind::File);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return fsync(object->fd) == 0 ? TRUE : FALSE;
}

// Creates only the last folder of the path. A missing parent gives ERROR_PATH_NOT_FOUND, an
// existing folder ERROR_ALREADY_EXISTS.
BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    if (!path || !path[0]) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::string resolved = platform::ResolvePath(path);
    if (mkdir(resolved.c_str(), 0777) != 0) {
        SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : ErrorFromErrno(errno));
        return FALSE;
    }
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

HANDLE FindFirstFileA(LPCSTR pattern, LPWIN32_FIND_DATAA data) {
    if (!pattern || !pattern[0] || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string converted(pattern);
    for (char& c : converted) {
        if (c == '\\') c = '/';
    }
    size_t slash = converted.rfind('/');
    std::string last = slash == std::string::npos ? converted : converted.substr(slash + 1);
    std::vector<WIN32_FIND_DATAA> found;
    if (last.find_first_of("*?") != std::string::npos) {
        std::string folder = slash == std::string::npos ? "." : platform::ResolvePath(converted.substr(0, slash + 1).c_str());
        std::vector<std::string> names;
        if (DIR* dir = opendir(folder.c_str())) {
            // FNM_CASEFOLD makes the match ignore case, as Windows does. readdir also yields "."
            // and "..", so "*" returns them too.
            while (dirent* entry = readdir(dir)) {
                if (fnmatch(last.c_str(), entry->d_name, FNM_CASEFOLD) == 0) names.push_back(entry->d_name);
            }
            closedir(dir);
        }
        // readdir gives no fixed order; sorting by byte value makes the results repeatable, with
        // uppercase ASCII before lowercase.
        std::sort(names.begin(), names.end());
        if (!folder.empty() && folder.back() != '/') folder += '/';
        for (const std::string& name : names) {
            WIN32_FIND_DATAA entry;
            if (FillFindData(folder + name, name.c_str(), &entry)) found.push_back(entry);
        }
    } else if (!last.empty()) {
        // Without wildcards this is a lookup of one path, and the reported name comes from the
        // resolved path, not from the caller's pattern. A pattern ending in a slash has an empty
        // last part, skips both branches and finds nothing.
        std::string resolved = platform::ResolvePath(pattern);
        size_t cut = resolved.rfind('/');
        std::string name = cut == std::string::npos ? resolved : resolved.substr(cut + 1);
        WIN32_FIND_DATAA entry;
        if (FillFindData(resolved, name.c_str(), &entry)) found.push_back(entry);
    }
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    KernelObject* object = new (std::nothrow) KernelObject(ObjectKind::Find);
    if (!object) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return INVALID_HANDLE_VALUE;
    }
    *data = found[0];
    // The swap empties the local list, so the first entry has to be copied to the caller before
    // it.
    object->found.swap(found);
    // Entry 0 has already been returned, so FindNextFileA starts at 1.
    object->next = 1;
    SetLastError(ERROR_SUCCESS);
    return AddObject(object);
}

BOOL FindNextFileA(HANDLE find, LPWIN32_FIND_DATAA data) {
    KernelObject* object = FindObject(find, ObjectKind::Find);
    if (!object || !data) {
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->next >= object->found.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *data = object->found[object->next++];
    return TRUE;
}

// The counterpart of CloseHandle for searches: it accepts only Find objects, which have no
// descriptor to close.
BOOL FindClose(HANDLE find) {
    KernelObject* object = nullptr;
    {
        std::lock_guard<std::mutex> lock(g_objectsLock);
        auto it = g_objects.find(reinterpret_cast<uintptr_t>(find));
        if (it != g_objects.end() && it->second->kind == ObjectKind::Find) {
            object = it->second;
            g_objects.erase(it);
        }
    }
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    delete object;
    return TRUE;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
    if (module != nullptr || !fileName || size == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    char path[4096];
    // readlink does not terminate its result, so one byte is held back for the terminator added
    // below.
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) {
        fileName[0] = '\0';
        SetLastError(ERROR_FILE_NOT_FOUND);
        return 0;
    }
    path[length] = '\0';
    for (ssize_t i = 0; i < length; ++i) {
        // Callers get Windows separators; FindFirstFileA turns them back into slashes.
        if (path[i] == '/') path[i] = '\\';
    }
    // As on Windows: a path that does not fit is cut, terminated, and
    // reported by the full size and ERROR_INSUFFICIENT_BUFFER.
    if (static_cast<DWORD>(length) >= size) {
        memcpy(fileName, path, size - 1);
        fileName[size - 1] = '\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    memcpy(fileName, path, static_cast<size_t>(length) + 1);
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(length);
}

// Only the address of the static matters. Any name at all is reported as not found.
HMODULE GetModuleHandleA(LPCSTR moduleName) {
    // The program is the only module; any non-null value names it.
    static char s_module;
    if (moduleName) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<HMODULE>(&s_module);
}

// A named mutex is an flock on a per-user lock file, which the system drops when the process ends,
// so a crash leaves no stale lock. The initial-owner argument is ignored. An unnamed mutex is a
// bare handle with no lock behind it.
HANDLE CreateMutexA(LPSECURITY_ATTRIBUTES, BOOL, LPCSTR name) {
    KernelObject* object = new (std::nothrow) KernelObject(ObjectKind::Mutex);
    if (!object) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (!name || !name[0]) {
        SetLastError(ERROR_SUCCESS);
        return AddObject(object);
    }
    std::string path = platform::win32::RuntimePath(name, ".lock");
    if (path.empty()) {
        delete object;
        SetLastError(ERROR_INVALID_NAME);
        return nullptr;
    }
    // O_NOFOLLOW refuses a link in place of the lock file, and the checks below accept only a
    // regular file owned by this user.
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st;
    if (fd < 0 || fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != getuid()) {
        // Saved at once because close() may overwrite errno.
        int error = errno;
        if (fd >= 0) close(fd);
        delete object;
        SetLastError(fd < 0 ? ErrorFromErrno(error) : ERROR_ACCESS_DENIED);
        return nullptr;
    }
    // LOCK_NB makes a held lock fail with EWOULDBLOCK instead of waiting. flock belongs to the
    // open file, so a second call with the same name in this process is refused as well.
    while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        int error = errno;
        close(fd);
        if (error == EWOULDBLOCK) {
            // Held by another instance: a handle, but not the lock.
            SetLastError(ERROR_ALREADY_EXISTS);
            // The object keeps fd at -1, so closing this handle cannot disturb the holder's lock.
            return AddObject(object);
        }
        delete object;
        SetLastError(ErrorFromErrno(error));
        return nullptr;
    }
    // From here the lock lives as long as the handle does.
    object->fd = fd;
    SetLastError(ERROR_SUCCESS);
    return AddObject(object);
}

// Checks only that the handle is a mutex, so it also succeeds for one that came with
// ERROR_ALREADY_EXISTS.
BOOL ReleaseMutex(HANDLE mutex) {
    if (!FindObject(mutex, ObjectKind::Mutex)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // The lock stands for the instance, not for a critical section, so it is
    // kept until the handle is closed or the process ends.
    return TRUE;
}

// Zero gives up the processor without waiting. Otherwise the time is split into seconds and
// nanoseconds: 1500 becomes 1 s and 500000000 ns, which keeps tv_nsec below the one billion that
// nanosleep requires.
void Sleep(DWORD milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    struct timespec request;
    request.tv_sec = milliseconds / 1000;
    request.tv_nsec = static_cast<long>(milliseconds % 1000) * 1000000L;
    // Receives the unslept time when a signal interrupts; sleeping on with it keeps signals from
    // shortening the wait.
    struct timespec remaining;
    while (nanosleep(&request, &remaining) != 0 && errno == EINTR) request = remaining;
}
