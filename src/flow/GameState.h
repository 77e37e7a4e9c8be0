#pragma once
#include "core/EnumNames.h"

// Phases of the game. Battle is the playing state; Login and Main are passed
// through at once; GameOver is never entered.
enum class GameState { None = 0, Loading = 1, Login = 2, Main = 3, Battle = 4, GameOver = 5 };

template <>
struct EnumTraits<GameState> {
    static constexpr std::array<EnumEntry<GameState>, 6> entries = {{{GameState::None, "None"},
                                                                      {GameState::Loading, "Loading"},
                                                                      {GameState::Login, "Login"},
                                                                      {GameState::Main, "Main"},
                                                                      {GameState::Battle, "Battle"},
                                                                      {GameState::GameOver, "GameOver"}}};
};
