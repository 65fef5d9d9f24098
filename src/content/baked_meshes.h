#pragma once
// The navigation meshes of the content's levels, baked when the game is built (tools/bake_meshes.cpp writes
// the source that defines this, in the build tree). Give them to the engine's navigation, and a level loads
// without baking; see BakedMesh.

#include <span>

#include "platform/engine/navigation.h"

namespace hunt::content {

std::span<const BakedMesh> bakedMeshes();

}  // namespace hunt::content
