#pragma once
#include "core/BaseMonBehaviour.h"

// The behaviour on a list row: knows how to show one data element.
template <class T>
class ListView_Child : public BaseMonBehaviour {
public:
    T info{};

    virtual void RefreshInfo(T info) = 0;
};
