/*
 * Puts a layer between SQLite and the platform's file system that passes calls on, except where a
 * switch asks for a failure. Open builds a File wrapper around the platform's file, and SQLite
 * then calls the static functions in kMethods, which forward to the wrapped file. The disk-full
 * switch is read at each write, so it also affects files already open, while the read-only
 * switches act only when a file is opened.
 */
#include "FaultyVfs.h"

#include <cstddef>
#include <stdexcept>
#include <type_traits>

struct FaultyVfs::File {
    // Must stay the first member: SQLite only knows a sqlite3_file pointer, and Of casts that same
    // address back to File.
    sqlite3_file base;
    FaultyVfs* owner;
    sqlite3_file* real;  // the platform's file, stored right after this struct

    static File& Of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* Real(sqlite3_file* f) { return Of(f).real; }
    static bool Full(sqlite3_file* f) { return Of(f).owner->diskFull_; }

    static int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
    static int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
        return Real(f)->pMethods->xRead(Real(f), p, n, off);
    }
    static int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
        return Full(f) ? SQLITE_FULL : Real(f)->pMethods->xWrite(Real(f), p, n, off);
    }
    static int Truncate(sqlite3_file* f, sqlite3_int64 size) {
        return Full(f) ? SQLITE_FULL : Real(f)->pMethods->xTruncate(Real(f), size);
    }
    static int Sync(sqlite3_file* f, int flags) {
        return Full(f) ? SQLITE_FULL : Real(f)->pMethods->xSync(Real(f), flags);
    }
    static int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
    static int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
    static int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
    static int CheckReservedLock(sqlite3_file* f, int* out) {
        return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
    }
    static int FileControl(sqlite3_file* f, int op, void* arg) {
        return Real(f)->pMethods->xFileControl(Real(f), op, arg);
    }
    static int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
    static int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
    static int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, p);
    }
    static int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
        return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
    }
    static void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
    static int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }

    // No memory-mapped reads or writes: every write goes through Write.
    static int Fetch(sqlite3_file*, sqlite3_int64, int, void** p) {
        *p = nullptr;
        // A null pointer together with SQLITE_OK makes SQLite fall back to an ordinary xRead.
        return SQLITE_OK;
    }
    static int Unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    static constexpr sqlite3_io_methods kMethods = {
        3,         Close,       Read,   Write,      Truncate, Sync,    FileSize,
        Lock,      Unlock,      CheckReservedLock,  FileControl,       SectorSize,
        DeviceCharacteristics,  ShmMap, ShmLock,    ShmBarrier,        ShmUnmap,
        Fetch,     Unfetch,
    };
};

FaultyVfs::FaultyVfs() {
    // Self casts the sqlite3_vfs pointer straight to this class, which holds only while vfs_ sits
    // at offset 0.
    static_assert(std::is_standard_layout_v<FaultyVfs> && offsetof(FaultyVfs, vfs_) == 0);
    // Null asks for the current default, so this has to run before this object registers itself as
    // the default.
    real_ = sqlite3_vfs_find(nullptr);
    if (!real_) throw std::runtime_error("no default sqlite vfs");
    vfs_ = *real_;
    vfs_.zName = "gw-faulty";
    vfs_.pNext = nullptr;
    // SQLite allocates this many bytes for each file, so the size must cover the wrapper and the
    // platform's own file behind it.
    vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
    vfs_.xOpen = &FaultyVfs::Open;
    // Every other call (delete, access, full path, randomness, time...) goes to
    // the platform's file system, which keeps its own pAppData.
    sqlite3_vfs_register(&vfs_, 1);
}

// Open files keep a pointer to this object, so their connections must be closed first. Registering
// real_ with 1 makes it the default again.
FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&vfs_);
    sqlite3_vfs_register(real_, 1);
}

int FaultyVfs::Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyVfs& self = Self(vfs);
    File& f = File::Of(file);
    // SQLite calls xClose whenever pMethods is set, even after a failed open. Clearing it first
    // keeps the early return below from closing a file that was never opened.
    f.base.pMethods = nullptr;
    f.owner = &self;
    f.real = reinterpret_cast<sqlite3_file*>(&f + 1);
    if ((self.readOnly_ || self.readOnlyFolder_) && (flags & SQLITE_OPEN_MAIN_DB))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    // Temporary files may come without a name and skip this check. A journal that does not exist
    // yet is refused, while an existing one is opened read-only.
    if (self.readOnlyFolder_ && name) {
        int exists = 0;
        self.real_->xAccess(self.real_, name, SQLITE_ACCESS_EXISTS, &exists);
        if (!exists) return SQLITE_CANTOPEN;
        if (!(flags & SQLITE_OPEN_MAIN_DB))
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    int rc = self.real_->xOpen(self.real_, name, f.real, flags, outFlags);
    // Follows the platform's file rather than rc: if a failed open still left methods there,
    // SQLite must call Close to release it.
    if (f.real->pMethods) f.base.pMethods = &File::kMethods;
    return rc;
}
