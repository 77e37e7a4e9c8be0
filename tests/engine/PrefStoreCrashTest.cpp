// The store is killed in the middle of its work, again and again: after each
// kill the file must open, pass SQLite's integrity check and hold every value
// of the last frame the writer reported committed, all of one frame.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/PrefStore.h"

namespace fs = std::filesystem;
using engine::PrefStore;

namespace {

const std::string kWriter = std::string(GW_BINARY_DIR) + "/tools/store-writer/gw-store-writer";
constexpr int kKeys = 40;
constexpr int kRuns = 150;

// The values gw-store-writer gives its 40 keys in frame `f`.
std::string KeyName(int k) { return k == 0 ? "frame" : "key" + std::to_string(k); }

void ExpectFrame(const PrefStore& store, long long f) {
    for (int k = 0; k < kKeys; ++k) {
        const std::string key = KeyName(k);
        switch (k % 3) {
            case 0:
                EXPECT_EQ(store.GetInt(key, -1), k == 0 ? f : f * 100 + k) << key << " in frame " << f;
                break;
            case 1:
                EXPECT_EQ(store.GetFloat(key, -1), static_cast<float>(f % 100000) + static_cast<float>(k) / 64.0f)
                    << key << " in frame " << f;
                break;
            default: {
                std::string text = "f" + std::to_string(f) + "k" + std::to_string(k);
                text.append(static_cast<std::size_t>((f * 7 + k) % 300), 'x');
                EXPECT_EQ(store.GetString(key, ""), text) << key << " in frame " << f;
            }
        }
    }
}

struct WriterRun {
    std::string output;  // everything the writer printed
    int status = 0;
};

// Starts the writer on `path`, kills it with SIGKILL after `delay`: counted
// from its first committed frame when `inFlow`, else from the start (a slow
// start, as under the sanitizers, must not turn flow kills into start-up kills).
WriterRun RunAndKill(const std::string& path, std::chrono::microseconds delay, bool inFlow) {
    int out[2];
    if (::pipe(out) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::close(out[0]);
        ::close(out[1]);
        ::execl(kWriter.c_str(), kWriter.c_str(), path.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(out[1]);
    WriterRun run;
    if (inFlow) {
        // Wait (at most 20 s) for the first line the writer prints.
        pollfd pfd{out[0], POLLIN, 0};
        char c;
        while (run.output.find('\n') == std::string::npos && ::poll(&pfd, 1, 20'000) > 0 &&
               ::read(out[0], &c, 1) == 1)
            run.output.push_back(c);
    }
    std::this_thread::sleep_for(delay);
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &run.status, 0);
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;) run.output.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    return run;
}

// The last complete line of the writer's output, or -1.
long long LastReported(const std::string& output) {
    const auto end = output.rfind('\n');
    if (end == std::string::npos) return -1;
    const auto before = end == 0 ? std::string::npos : output.rfind('\n', end - 1);
    const auto begin = before == std::string::npos ? 0 : before + 1;
    return std::stoll(output.substr(begin, end - begin));
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &s, nullptr) == SQLITE_OK) {
            while (sqlite3_step(s) == SQLITE_ROW) result += reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        } else {
            result = sqlite3_errmsg(db);
        }
        sqlite3_finalize(s);
    } else {
        result = sqlite3_errmsg(db);
    }
    sqlite3_close(db);
    return result;
}

TEST(PrefStoreCrash, AKilledWriterLeavesTheLastCommittedFrameWhole) {
    ASSERT_TRUE(fs::exists(kWriter)) << kWriter << " is missing: build the gw-store-writer target";
    struct ScratchDir {
        fs::path dir = fs::temp_directory_path() / ("gw-prefstore-crash-" + std::to_string(::getpid()));
        ScratchDir() {
            fs::remove_all(dir);
            fs::create_directories(dir);
        }
        ~ScratchDir() {
            std::error_code ec;
            fs::remove_all(dir, ec);
        }
    } scratch;
    const fs::path& dir = scratch.dir;
    const std::string path = (dir / "prefs.db").string();

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    // Mostly kills in full flow, some right at start-up (while the store opens
    // and recovers the log of the previous kill).
    std::uniform_int_distribution<int> flowDelay(2'000, 40'000);
    std::uniform_int_distribution<int> startDelay(0, 3'000);

    long long reported = 0;
    int runsThatWrote = 0;
    for (int run = 0; run < kRuns && !HasFailure(); ++run) {
        SCOPED_TRACE("run " + std::to_string(run));
        const auto delay = std::chrono::microseconds(run % 5 == 0 ? startDelay(rng) : flowDelay(rng));
        const WriterRun r = RunAndKill(path, delay, run % 5 != 0);
        ASSERT_TRUE(WIFSIGNALED(r.status) && WTERMSIG(r.status) == SIGKILL)
            << "the writer ended on its own, status " << r.status << ", output " << r.output;
        const long long last = LastReported(r.output);
        if (last > reported) {
            reported = last;
            ++runsThatWrote;
        }

        if (!fs::exists(path)) continue;  // killed before it created the file
        EXPECT_EQ(IntegrityCheck(path), "ok");

        engine::LogCapture log;
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
        // The reported frame is on disk; the one after it may be too (killed
        // between its commit and its line).
        const long long frame = store.GetInt("frame", 0);
        EXPECT_GE(frame, reported);
        EXPECT_LE(frame, reported + 1);
        if (frame > 0) ExpectFrame(store, frame);
    }
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find("corrupt"), std::string::npos) << e.path();
    // The kills must have landed while frames were being written.
    EXPECT_GE(runsThatWrote, kRuns / 2);
    EXPECT_GT(reported, kRuns * 10);
}

}  // namespace
