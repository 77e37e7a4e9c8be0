#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/BaseConfig.h"
#include "core/ConfigReader.h"
#include "core/ConfigResource.h"
#include "engine/Log.h"
#include "engine/TypeName.h"

// A table holding an ordered list of records of one class.
template <class T>
class BaseConfigurationTable : public ConfigResource {
    static_assert(std::is_base_of_v<BaseConfig, T>, "records derive from BaseConfig");

public:
    // In authored order.
    std::vector<T> tableList;

    // The first record whose key equals `key` exactly. Lookups are rare (at
    // start-up and on player actions), so a scan in table order is enough.
    const T* GetConfigInfoByKey(std::string_view key) const {
        if (const T* info = Find(key)) return info;
        std::string message = TableName();
        message += ":没有找到此值:";
        message += key;
        engine::Log::Error(message);
        return nullptr;
    }

    const T* GetConfigInfoByKey(int key) const {
        std::string text = std::to_string(key);
        if (const T* info = Find(text)) return info;
        engine::Log::Error(TableName() + ":没有找到此值:" + text);
        return nullptr;
    }

    void Read(ConfigReader& reader) override { reader.List("tableList", tableList); }

private:
    const T* Find(std::string_view key) const {
        for (const T& info : tableList)
            if (info.GetKey() == key) return &info;
        return nullptr;
    }
    const std::string& TableName() const { return engine::TypeNameOf(typeid(*this)); }
};
