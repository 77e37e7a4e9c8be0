#pragma once
#include <sqlite3.h>

// While alive, the default SQLite file system: the platform's own, with two
// switches that make the disk misbehave for the connections opened meanwhile.
// Lets the tests reproduce a full disk and a read-only file even when they
// run as root (where file permissions do not stop writes).
class FaultyVfs {
public:
    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Every write, truncate and sync fails with SQLITE_FULL.
    void SetDiskFull(bool on) { diskFull_ = on; }
    // Database files opened from now on are opened read-only, as a file
    // without write permission is.
    void SetReadOnly(bool on) { readOnly_ = on; }
    // A folder without write permission: database files are opened
    // read-only and no file can be created in it (no log, no shared index).
    void SetReadOnlyFolder(bool on) { readOnlyFolder_ = on; }

private:
    struct File;
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    // vfs_ comes first, so the address SQLite hands back is the object's.
    static FaultyVfs& Self(sqlite3_vfs* vfs) { return *reinterpret_cast<FaultyVfs*>(vfs); }

    sqlite3_vfs vfs_{};
    sqlite3_vfs* real_ = nullptr;
    bool diskFull_ = false;
    bool readOnly_ = false;
    bool readOnlyFolder_ = false;
};
