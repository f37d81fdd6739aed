#pragma once
// Why a free socket of a moving piece does not fit a socket elsewhere, in one line for a
// player or a log: a missing joint, the kind that refuses, a socket already linked (and to
// what), the same piece or group, or too far (distance and limit, world units). Empty when it
// fits.
#include <string>

namespace velvane::snapping {

class SnapSocket;

std::string explainFit(SnapSocket& moving, SnapSocket& stationary, float maxDistance);

} // namespace velvane::snapping
