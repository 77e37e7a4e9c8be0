#pragma once
#include <string>

// Base of every table record: records are looked up by the text of their key.
class BaseConfig {
public:
    virtual ~BaseConfig() = default;
    virtual std::string GetKey() const = 0;
};
