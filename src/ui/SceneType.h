#pragma once
#include <array>

#include "core/EnumNames.h"

// Which set of forms the interface shows; the game state picks it.
enum class SceneType {
    None = 0,
    Loading = 1,
    Login = 2,
    Main = 3,
    Battle = 4,
};

template <>
struct EnumTraits<SceneType> {
    static constexpr std::array<EnumEntry<SceneType>, 5> entries{{
        {SceneType::None, "None"},
        {SceneType::Loading, "Loading"},
        {SceneType::Login, "Login"},
        {SceneType::Main, "Main"},
        {SceneType::Battle, "Battle"},
    }};
};
