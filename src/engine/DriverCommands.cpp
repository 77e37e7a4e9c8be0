#include "engine/DriverCommands.h"

#include <map>

namespace engine {
namespace {
struct Entry {
    std::string usage;
    DriverCommands::Handler handler;
};
std::map<std::string, Entry>& Table() {
    static std::map<std::string, Entry> t;
    return t;
}
}  // namespace

bool DriverCommands::Add(const std::string& name, std::string usage, Handler handler) {
    Table()[name] = {std::move(usage), std::move(handler)};
    return true;
}

const DriverCommands::Handler* DriverCommands::Find(const std::string& name) {
    auto it = Table().find(name);
    return it == Table().end() ? nullptr : &it->second.handler;
}

std::vector<std::string> DriverCommands::Usages() {
    std::vector<std::string> out;
    for (const auto& [n, e] : Table()) out.push_back(e.usage);
    return out;
}

}  // namespace engine
