#pragma once
#include <string>

#include "core/BaseConfigurationTable.h"
#include "core/ConfigEnums.h"

class WorkShopConfigInfo : public BaseConfig {
public:
    int ID = 0;
    int FactoryID = 0;
    double GrindRate = 0;  // base of the cost formulas
    int UnlockTime = 0;  // minutes
    std::string FinishPrefab;  // template path of the product item
    std::string ClearnessPrefab;  // template path shown when the workshop unlocks

    std::string GetKey() const override;

    template <class V>
    void Fields(V& v) {
        v("ID", ID);
        v("FactoryID", FactoryID);
        v("GrindRate", GrindRate);
        v("UnlockTime", UnlockTime);
        v("FinishPrefab", FinishPrefab);
        v("ClearnessPrefab", ClearnessPrefab);
    }
};

// Workshops by id.
class WorkShopConfig : public BaseConfigurationTable<WorkShopConfigInfo> {};
