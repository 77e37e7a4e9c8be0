/*
 * Defines one popup text record. Fields passes each member under its column name, in a fixed
 * order, to whatever visitor the caller supplies.
 */
#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class TipNewConfigInfo : public BaseConfig {
public:
    int ID = 0;
    std::string Title;
    std::string Desc;

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("Title", Title);
        v("Desc", Desc);
    }
};

// Texts of the new-feature popup.
class TipNewConfig : public BaseConfigurationTable<TipNewConfigInfo> {};
