#pragma once

// Lists the game's shared state (Globals.hpp) as state fields, in the order tools show them,
// and registers its reset.
void registerGameStateFields();
