/*
 * Defines one hint record and lists its columns for a visitor. Fields hands over each member
 * itself under its column name, so a visitor can read or fill it.
 */
#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class TipGuideConfigInfo : public BaseConfig {
public:
    int ID = 0;
    GuideType TipGuideType = GuideType::None;
    std::string IconStr;
    std::string Desc;

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("TipGuideType", TipGuideType);
        v("IconStr", IconStr);
        v("Desc", Desc);
    }
};

// Hints shown by the tip gift.
class TipGuideConfig : public BaseConfigurationTable<TipGuideConfigInfo> {};
