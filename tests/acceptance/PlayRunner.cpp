// Plays one script against the game's automation driver.
//
// Script lines:
//   > COMMAND            send a driver command; its JSON reply becomes "the reply"
//   ? POINTER OP VALUE   check the reply: POINTER is a JSON pointer ("/curState"),
//                        OP one of == != < <= > >= contains, VALUE a JSON value
//   ? POINTER exists     / ? POINTER missing
//   > tap @PATH          find PATH, then tap the centre of its screen rectangle
//                        ("tap X Y", through the real raycast) as a person would;
//                        the reply is the tap's, with the find reply under "found"
//   ! error              the reply must be an error
//   # comment, blank lines ignored
//   #! window            (first line) play in a window instead of headless
// Each run gets a fresh save folder; "restart" in a script keeps it.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

struct Game {
    pid_t pid = -1;
    FILE* in = nullptr;   // to the game
    FILE* out = nullptr;  // from the game
};

Game Launch(const std::string& exe, const std::string& dataDir, const std::string& assets, bool window) {
    int toGame[2], fromGame[2];
    if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
        perror("pipe");
        std::exit(2);
    }
    pid_t pid = fork();
    if (pid == 0) {
        dup2(toGame[0], 0);
        dup2(fromGame[1], 1);
        close(toGame[1]);
        close(fromGame[0]);
        if (window)
            execl(exe.c_str(), exe.c_str(), "--driver", "--seed", "7", "--data-dir", dataDir.c_str(), "--assets",
                  assets.c_str(), static_cast<char*>(nullptr));
        else
            execl(exe.c_str(), exe.c_str(), "--headless", "--driver", "--seed", "7", "--data-dir", dataDir.c_str(),
                  "--assets", assets.c_str(), static_cast<char*>(nullptr));
        perror("exec");
        _exit(127);
    }
    close(toGame[0]);
    close(fromGame[1]);
    return {pid, fdopen(toGame[1], "w"), fdopen(fromGame[0], "r")};
}

bool Compare(const json& got, const std::string& op, const json& want) {
    if (op == "==") return got == want;
    if (op == "!=") return got != want;
    if (op == "contains") {
        if (got.is_string() && want.is_string()) return got.get<std::string>().find(want.get<std::string>()) != std::string::npos;
        if (got.is_array())
            for (const auto& e : got)
                if (e == want) return true;
        return false;
    }
    if (!got.is_number() || !want.is_number()) return false;
    double a = got.get<double>(), b = want.get<double>();
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    if (op == ">=") return a >= b;
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: gw_play_runner GAME SCRIPT ASSETS\n";
        return 2;
    }
    signal(SIGPIPE, SIG_IGN);
    std::ifstream script(argv[2]);
    if (!script) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }
    auto dataDir = std::filesystem::temp_directory_path() / ("gw_play_" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // A script whose first line is "#! window" plays in a window (run it under Xvfb).
    std::string first;
    std::getline(script, first);
    bool window = first.rfind("#! window", 0) == 0;
    script.clear();
    script.seekg(0);
    Game game = Launch(argv[1], dataDir.string(), argv[3], window);

    json reply;
    int lineNo = 0, failures = 0;
    for (std::string line; std::getline(script, line);) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        auto fail = [&](const std::string& why) {
            std::cerr << argv[2] << ":" << lineNo << ": " << why << "\n  reply: " << reply.dump() << "\n";
            ++failures;
        };
        if (line.rfind("> ", 0) == 0) {
            // One command to the game; false when the game did not answer with JSON.
            auto send = [&](const std::string& cmd) {
                std::fprintf(game.in, "%s\n", cmd.c_str());
                std::fflush(game.in);
                char* buf = nullptr;
                size_t cap = 0;
                if (getline(&buf, &cap, game.out) < 0) {
                    free(buf);
                    fail("the game ended before answering '" + cmd + "'");
                    return false;
                }
                std::string text(buf);
                free(buf);
                try {
                    reply = json::parse(text);
                } catch (const std::exception& e) {
                    fail("reply is not JSON: " + text);
                    return false;
                }
                std::cout << "> " << cmd << "\n" << reply.dump().substr(0, 400) << "\n";
                return true;
            };
            std::string cmd = line.substr(2);
            if (cmd.rfind("tap @", 0) == 0) {
                if (!send("find " + cmd.substr(5))) break;
                const json found = reply;
                const json rect = found.value("screen", json());
                if (!found.value("found", false) || !rect.is_array() || rect.size() != 4) {
                    fail("'" + cmd.substr(5) + "' cannot be placed on the screen");
                    continue;
                }
                if (!found.value("onScreen", false)) fail("'" + cmd.substr(5) + "' is not on the screen");
                const double x = (rect[0].get<double>() + rect[2].get<double>()) / 2;
                const double y = (rect[1].get<double>() + rect[3].get<double>()) / 2;
                if (!send("tap " + std::to_string(x) + " " + std::to_string(y))) break;
                reply["found"] = found;
                continue;
            }
            if (!send(cmd)) break;
        } else if (line.rfind("! error", 0) == 0) {
            if (!reply.contains("error")) fail("expected an error reply");
        } else if (line.rfind("? ", 0) == 0) {
            std::istringstream s(line.substr(2));
            std::string pointer, op, rest;
            s >> pointer >> op;
            std::getline(s, rest);
            json::json_pointer ptr(pointer);
            bool present = reply.contains(ptr);
            if (op == "exists") {
                if (!present) fail(pointer + " is missing");
            } else if (op == "missing") {
                if (present) fail(pointer + " should be missing");
            } else if (!present) {
                fail(pointer + " is missing");
            } else {
                json want;
                try {
                    want = json::parse(rest);
                } catch (...) {
                    fail("bad expected value '" + rest + "'");
                    continue;
                }
                if (!Compare(reply[ptr], op, want))
                    fail(pointer + " " + op + " " + want.dump() + " does not hold (got " + reply[ptr].dump() + ")");
            }
        } else {
            fail("cannot read script line: " + line);
        }
    }
    std::fclose(game.in);
    int status = 0;
    waitpid(game.pid, &status, 0);
    std::fclose(game.out);
    std::filesystem::remove_all(dataDir);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "the game exited abnormally (status " << status << ")\n";
        ++failures;
    }
    if (failures) std::cerr << failures << " check(s) failed\n";
    return failures ? 1 : 0;
}
