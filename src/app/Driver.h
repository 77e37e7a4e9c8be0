#pragma once
#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

class GameApp;

// The automation driver: one command per line on the input, one JSON line
// per command on the output. Errors are JSON too, never a crash.
class Driver {
public:
    Driver(GameApp& app, std::istream& in, std::ostream& out);
    int Run();
    // Runs one command line and returns its reply (exposed for tests).
    nlohmann::json Execute(const std::string& line);
    bool quitting() const { return quit_; }
    // The text of one reply line: always valid JSON.
    static std::string Reply(const nlohmann::json& reply);

private:
    nlohmann::json Step(const std::vector<std::string>& args);
    nlohmann::json Wait(const std::vector<std::string>& args);
    nlohmann::json MoveClock(const std::vector<std::string>& args);
    nlohmann::json Restart();
    nlohmann::json Screenshot(const std::vector<std::string>& args);
    nlohmann::json Pixels(const std::vector<std::string>& args);

    GameApp& app_;
    std::istream& in_;
    std::ostream& out_;
    bool quit_ = false;
};
