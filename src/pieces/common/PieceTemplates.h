#pragma once

#include <string>
#include <string_view>

#include "engine/art/Placeholder.h"

namespace game {

// World units across one board cell; a piece's picture fills its cell.
inline constexpr float PIECE_SIZE = 68.0f;

// Registers a template builder for every name of the three piece tables (SpawnStringBlock,
// SpawnStringEffect, SpawnStringGamePlaying) and the placeholder look of every picture that has
// no art file yet. Once per Runtime: later calls do nothing, and a name some other part already
// registered keeps that builder. The pools' spawns call it themselves when a name is unknown.
//
// What each template holds today: chips and pieces a sprite renderer (simple chips show the chip
// art, specials the colour's chip with the special's badge); crush-like effects a particle burst
// with a ParticleEffect that sends it back when spent; the collected-block effect its
// GetBlockEffect; the board-edge glow its AnimationBoardLine; every other effect a sprite
// renderer. The chip and block behaviours are added to these builders by their own code.
void RegisterPieceTemplates();

// The art of a chip colour 0-5 ("chip_red" .. "chip_purple"); "chip_none" for anything else.
std::string ChipArtName(int colour);

// The placeholder look of a chip colour: six shapes as well as six colours, so colour-blind
// players tell them apart; a grey box for anything else.
engine::PlaceholderLook ChipColourLook(int colour);

}  // namespace game
