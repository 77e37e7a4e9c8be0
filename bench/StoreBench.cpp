// The end-of-frame store commit: 40 changed keys through PrefStore against
// raw SQLite doing the same 40 writes in one transaction on a file with the
// same settings (WAL, synchronous=NORMAL, same table). BM_StoreCommitRatio
// runs both in the same loop and reports prefstore/raw in its "ratio" counter.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/PrefStore.h"

namespace {

namespace fs = std::filesystem;
constexpr int kKeys = 40;

// A store file of its own, removed afterwards.
class BenchFile {
public:
    explicit BenchFile(const char* name)
        : path_((fs::temp_directory_path() / ("gw-bench-" + std::to_string(::getpid()) + "-" + name + ".db")).string()) {
        Remove();
    }
    ~BenchFile() { Remove(); }
    const std::string& path() const { return path_; }

private:
    void Remove() const {
        std::error_code ec;
        for (const char* side : {"", "-wal", "-shm"}) fs::remove(path_ + side, ec);
    }
    std::string path_;
};

// One frame's values: a third integers, a third floats, a third gold-like
// texts, all derived from the frame number so every key changes every frame.
class Frame {
public:
    Frame() {
        for (int k = 0; k < kKeys; ++k) names_.push_back("WorkShop_" + std::to_string(k) + "_value");
    }
    int Kind(int k) const { return k % 3; }
    const std::string& Name(int k) const { return names_[k]; }
    int Int(int64_t f, int k) const { return static_cast<int>(f * 41 + k); }
    float Float(int64_t f, int k) const { return static_cast<float>(f % 100000) + static_cast<float>(k) / 64.0f; }
    std::string_view Text(int64_t f, int k) {
        const auto end = std::to_chars(text_, text_ + sizeof text_, (f + 1) * 1'000'003'457LL + k).ptr;
        return {text_, static_cast<std::size_t>(end - text_)};
    }

    void WriteTo(engine::PrefStore& store, int64_t f) {
        for (int k = 0; k < kKeys; ++k) {
            switch (Kind(k)) {
                case 0: store.SetInt(Name(k), Int(f, k)); break;
                case 1: store.SetFloat(Name(k), Float(f, k)); break;
                default: store.SetString(Name(k), Text(f, k));
            }
        }
    }

private:
    std::vector<std::string> names_;
    char text_[24];
};

// The baseline: what any SQLite user would write for the same commit.
class RawStore {
public:
    explicit RawStore(const std::string& path) {
        if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open");
        Exec("PRAGMA journal_mode=WAL");
        Exec("PRAGMA synchronous=NORMAL");
        Exec("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) "
             "WITHOUT ROWID");
        sqlite3_prepare_v2(db_, "BEGIN", -1, &begin_, nullptr);
        sqlite3_prepare_v2(db_, "COMMIT", -1, &commit_, nullptr);
        sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO prefs(key, kind, value) VALUES(?1, ?2, ?3)", -1, &upsert_,
                           nullptr);
    }
    ~RawStore() {
        sqlite3_finalize(begin_);
        sqlite3_finalize(commit_);
        sqlite3_finalize(upsert_);
        sqlite3_close(db_);
    }

    void CommitFrame(Frame& frame, int64_t f) {
        Step(begin_);
        for (int k = 0; k < kKeys; ++k) {
            const std::string& name = frame.Name(k);
            sqlite3_bind_text(upsert_, 1, name.data(), static_cast<int>(name.size()), SQLITE_STATIC);
            sqlite3_bind_int(upsert_, 2, frame.Kind(k));
            switch (frame.Kind(k)) {
                case 0: sqlite3_bind_int(upsert_, 3, frame.Int(f, k)); break;
                case 1: sqlite3_bind_double(upsert_, 3, frame.Float(f, k)); break;
                default: {
                    const std::string_view t = frame.Text(f, k);
                    sqlite3_bind_text(upsert_, 3, t.data(), static_cast<int>(t.size()), SQLITE_STATIC);
                }
            }
            Step(upsert_);
        }
        Step(commit_);
    }

private:
    void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    static void Step(sqlite3_stmt* s) {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) throw std::runtime_error("step");
    }

    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
};

void BM_PrefStoreCommit40(benchmark::State& state) {
    BenchFile file("prefstore");
    engine::PrefStore store(file.path());
    Frame frame;
    int64_t f = 0;
    for (auto _ : state) {
        frame.WriteTo(store, ++f);
        if (!store.Commit()) state.SkipWithError("commit failed");
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PrefStoreCommit40)->Unit(benchmark::kMicrosecond);

void BM_RawSqliteCommit40(benchmark::State& state) {
    BenchFile file("raw");
    RawStore raw(file.path());
    Frame frame;
    int64_t f = 0;
    for (auto _ : state) raw.CommitFrame(frame, ++f);
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_RawSqliteCommit40)->Unit(benchmark::kMicrosecond);

// Both in one loop, alternating, so that the ratio compares the same moments
// of a shared machine.
void BM_StoreCommitRatio(benchmark::State& state) {
    BenchFile prefFile("ratio-prefstore");
    BenchFile rawFile("ratio-raw");
    engine::PrefStore store(prefFile.path());
    RawStore raw(rawFile.path());
    Frame frame;
    int64_t f = 0;
    std::chrono::nanoseconds prefTime{0}, rawTime{0};
    for (auto _ : state) {
        ++f;
        const auto t0 = std::chrono::steady_clock::now();
        frame.WriteTo(store, f);
        store.Commit();
        const auto t1 = std::chrono::steady_clock::now();
        raw.CommitFrame(frame, f);
        const auto t2 = std::chrono::steady_clock::now();
        prefTime += t1 - t0;
        rawTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["prefstore_us"] = static_cast<double>(prefTime.count()) / n / 1000.0;
    state.counters["raw_us"] = static_cast<double>(rawTime.count()) / n / 1000.0;
    state.counters["ratio"] = rawTime.count() ? static_cast<double>(prefTime.count()) / static_cast<double>(rawTime.count()) : 0;
}
BENCHMARK(BM_StoreCommitRatio)->Unit(benchmark::kMicrosecond);

// A frame in which nothing changed: the same 40 values set again, then the
// commit, which must find nothing to do.
void BM_PrefStoreCommitUnchanged(benchmark::State& state) {
    BenchFile file("unchanged");
    engine::PrefStore store(file.path());
    Frame frame;
    frame.WriteTo(store, 1);
    store.Commit();
    for (auto _ : state) {
        frame.WriteTo(store, 1);
        benchmark::DoNotOptimize(store.Commit());
    }
    state.SetItemsProcessed(state.iterations() * kKeys);
}
BENCHMARK(BM_PrefStoreCommitUnchanged)->Unit(benchmark::kMicrosecond);

}  // namespace
