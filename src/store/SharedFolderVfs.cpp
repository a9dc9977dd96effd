#include "SharedFolderVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

sqlite3_vfs g_vfs;
sqlite3_vfs* g_base = nullptr;

bool IsJournal(const char* path) {
    constexpr char kSuffix[] = "-journal";
    constexpr size_t kLength = sizeof kSuffix - 1;
    const size_t length = std::strlen(path);
    return length > kLength && std::strcmp(path + length - kLength, kSuffix) == 0;
}

int Delete(sqlite3_vfs*, const char* path, int syncFolder) {
    const int result = g_base->xDelete(g_base, path, syncFolder);
    if (result == SQLITE_OK || result == SQLITE_IOERR_DELETE_NOENT || !path || !IsJournal(path))
        return result;
    const int fd = ::open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0)
        return result;
    const bool emptied = ::ftruncate(fd, 0) == 0 && ::fsync(fd) == 0;
    ::close(fd);
    return emptied ? SQLITE_OK : result;
}

} // namespace

const char* SharedFolderVfs::Name() {
    static const char* const name = [] {
        // the default file access (unix) in all but its deletion; its methods
        // find what they need through pAppData, which is copied with them
        g_base = sqlite3_vfs_find(nullptr);
        g_vfs = *g_base;
        g_vfs.zName = "ravlen-shared-folder";
        g_vfs.pNext = nullptr;
        g_vfs.xDelete = Delete;
        sqlite3_vfs_register(&g_vfs, 0);
        return g_vfs.zName;
    }();
    return name;
}
