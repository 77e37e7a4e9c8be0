#pragma once
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/EnumNames.h"

// Reads the fields of one table object (a whole single-record table, or one
// record of a list) out of its JSON object. Records list their fields once,
// `Fields(visitor)`, and this is the visitor that fills them.
//
// Every field named without Optional() is required. The first problem stops
// the reading: Error() then holds one line naming the file, the field and
// what was expected, and later calls do nothing.
class ConfigReader {
public:
    // `object` must outlive the reader. `prefix` is prepended to field names
    // in messages ("tableList[2].").
    ConfigReader(const nlohmann::json& object, std::string file, std::string prefix = {});

    void operator()(std::string_view name, int& out);
    void operator()(std::string_view name, float& out);
    void operator()(std::string_view name, double& out);
    void operator()(std::string_view name, bool& out);
    void operator()(std::string_view name, std::string& out);
    void operator()(std::string_view name, std::vector<int>& out);

    // Enumerations are written by the name of their value ("Diamond").
    template <class E>
        requires std::is_enum_v<E>
    void operator()(std::string_view name, E& out) {
        const nlohmann::json* v = Field(name, "an enumeration name");
        if (!v) return;
        if (v->is_string()) {
            if (auto parsed = EnumParse<E>(v->get_ref<const std::string&>())) {
                out = *parsed;
                return;
            }
        }
        Fail(name, "expected one of " + EnumChoices<E>() + ", got " + Quote(name, *v));
    }

    // A field that may be left out; it then keeps the value it already holds.
    template <class V>
    void Optional(std::string_view name, V& out) {
        if (!Ok()) return;
        if (!Has(name)) {
            seen_.emplace_back(name);
            return;
        }
        (*this)(name, out);
    }

    // A list of records, each read through its own Fields().
    template <class T>
    void List(std::string_view name, std::vector<T>& out) {
        const nlohmann::json* v = Field(name, "a list of records");
        if (!v) return;
        if (!v->is_array()) return Fail(name, "expected a list of records, got " + Shown(*v));
        std::vector<T> items;
        items.reserve(v->size());
        for (size_t i = 0; i < v->size(); ++i) {
            std::string path = std::string(name) + "[" + std::to_string(i) + "]";
            const nlohmann::json& item = (*v)[i];
            if (!item.is_object()) return Fail(path, "expected a record (an object), got " + Shown(item));
            ConfigReader child(item, file_, prefix_ + path + ".");
            child.concealed_ = concealed_;
            T record;
            record.Fields(child);
            child.RejectUnknown();
            if (!child.Ok()) {
                error_ = child.error_;
                return;
            }
            items.push_back(std::move(record));
        }
        out = std::move(items);
    }

    // Marks a key as read elsewhere, so that RejectUnknown() accepts it.
    void Accept(std::string_view name) { seen_.emplace_back(name); }
    // Fails on the first key of the object that no field has claimed: a
    // misspelt optional field would otherwise be dropped without a word.
    void RejectUnknown();

    // Records a problem with a field (the first one wins).
    void Fail(std::string_view name, const std::string& what);

    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // A JSON value as the messages quote it, cut short when long.
    static std::string Shown(const nlohmann::json& value);

    // Messages about the field `name` never quote its value (an access token
    // must not reach the log, whatever the file holds).
    void Conceal(std::string_view name);

private:
    std::string Quote(std::string_view name, const nlohmann::json& value) const;
    bool Has(std::string_view name) const;
    // The field's value, or null after recording it as missing (or after an
    // earlier error).
    const nlohmann::json* Field(std::string_view name, std::string_view expected);

    const nlohmann::json& object_;
    std::string file_;
    std::string prefix_;
    std::vector<std::string> seen_;
    std::vector<std::string> concealed_;
    std::string error_;
};
