#pragma once
// "Watch the proof" on a community ride. The HUD's button "WatchProof" (shown when the carrier
// knows where the pool serves the ridden level's proof) fetches it, capped at a recording's
// size. A shared level's recording restarts the ride as its replay: the ride's recorder puts the
// proof's random state and clocks back, each frame runs for its recorded seconds
// (Engine::setFramePace) with its recorded touches queued before it (scaled to this screen), the
// profile values and weather the proof rode with are set for it, and the ride stores nothing
// (the session's Shown); the player's values come back when it ends or the scene goes.
// "ProofTime" shows "Proof: 19.9 s" (the proof's frames) while it plays. Logs
//   proof: watching ADDRESS, F frames
//   proof: won the shared level after F frames | proof: the shared level not won after F frames
// A missing, oversized or unreadable proof shows "ProofMessage", logs why, and changes nothing.
namespace vv {
class GameObject;
class Scene;
}

namespace velvane::content::scenes {

// The watcher in the scene, its button, label and message under the ride's HUD.
void addProofWatch(vv::Scene& scene, vv::GameObject& hud);

} // namespace velvane::content::scenes
