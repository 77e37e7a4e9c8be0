// "diamonds +N": the automation driver gives the player N diamonds, as the
// development panel's "100宝石" button does, so that scripts can shop.
#include <charconv>
#include <string>

#include "economy/PlayerManager.h"
#include "engine/DriverCommands.h"

namespace {

const char* kUsage = "diamonds +N";

nlohmann::json DiamondsCommand(const std::vector<std::string>& args) {
    if (args.size() != 1 || args[0].size() < 2 || args[0][0] != '+')
        throw engine::DriverError(std::string("usage: ") + kUsage);
    int n = 0;
    const char* first = args[0].data() + 1;
    const char* last = args[0].data() + args[0].size();
    auto [end, ec] = std::from_chars(first, last, n);
    if (ec != std::errc() || end != last || n <= 0)
        throw engine::DriverError("diamonds: '" + args[0] + "' is not a positive whole number after '+'");
    PlayerManager& player = PlayerManager::Instance();
    player.AddDiamond(n);
    return {{"ok", true}, {"diamonds", player.Diamond()}};
}

[[maybe_unused]] const bool kRegistered = engine::DriverCommands::Add("diamonds", kUsage, DiamondsCommand);

}  // namespace
