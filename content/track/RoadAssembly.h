#pragma once
// Roads from the module kit. A chain is laid by the snapping engine: each module is cloned and
// its entry socket snapped onto the previous module's free (exit) socket, which links the two.
// Every chain starts with the two fixed start pieces at the origin; the level record holds
// only the modules after them, as the level file does. Building a road clones every module at its
// stored pose as a direct child of the road object.
#include <string>
#include <vector>

#include "common/CustomLevel.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"

namespace vv {
class Engine;
class GameObject;
class Scene;
} // namespace vv

namespace velvane::content::track {

// A module of a laid chain and the world pose the snapping engine gave it, untouched.
struct ChainPose {
    std::string name;
    vv::Vector3 position;
    vv::Quaternion rotation;
};

// The two fixed start pieces and then the named modules as the chain lays them (names that
// cannot be laid are skipped with a log line). The same names give the same poses to the bit,
// in any process: nothing random or time-dependent enters.
std::vector<ChainPose> layChain(vv::Engine& engine, const std::vector<std::string>& moduleNames);

// The record of the chain: AuthorName "", LevelName "levelName", Date "", Length from
// roadLength, Coins = modules whose name contains "Coin". Unknown names are skipped with a
// log line.
common::CustomLevel assembleChain(vv::Engine& engine, const std::vector<std::string>& moduleNames);

// A root object named roadName, tagged "road", at the origin, holding the two fixed start
// pieces and then the record's modules (clones of their templates, named as the templates,
// at their stored positions and rotations). A name without a template is skipped with a log
// line. The road becomes active once it is complete.
vv::GameObject& buildRoad(vv::Engine& engine, vv::Scene& scene, const common::CustomLevel& level,
                          const std::string& roadName);

// A run-out after the road's end: `pieces` straight modules snapped on after its last module as
// a chain is laid, so a cart rolling on past the finish stays on the road. Part of the built
// scene, not the record; nothing when the last module has no exit socket.
void addRunOut(vv::Engine& engine, vv::GameObject& road, int pieces);

// The builder's distance: minus the x of the last module rounded half to even; 0 without modules.
float roadLength(const common::CustomLevel& level);

} // namespace velvane::content::track
