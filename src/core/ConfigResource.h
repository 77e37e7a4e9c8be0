#pragma once

class ConfigReader;

// One table resource: what a file under Config holds. ConfigManager keeps
// them by the name of their class and hands them out read-only.
class ConfigResource {
public:
    virtual ~ConfigResource() = default;

    // Fills the table from its file. Problems are recorded in the reader.
    virtual void Read(ConfigReader& reader) = 0;
};
