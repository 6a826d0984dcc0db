// Which scenes keep their pictures, and loading a scene's pictures before it
// shows.
//
// A room's backdrop alone is megabytes of texture, so not every scene seen
// keeps its pictures: those the player can see next do. That is the current
// scene, the scenes its doors lead to (the forest's turns lead on through the
// passage or out to the clearing) and the scene a security camera shows; the
// overlay (phone, map, viewer) is kept by not being a scene. A hidden scene
// outside that set drops its pictures (except protected objects') and the
// resources nothing holds are released; once the player moves on, so do the
// scenes the move left out of reach.
//
// The pictures of the scene a fade leads to are loaded while the screen goes
// dark, a slice of the decoding a frame, and the fade holds at full colour
// until they are all in: the scene never shows with a picture missing. A
// picture still on its way (the web build's later packages) is waited for, a
// missing one is not; the hold gives up after kMostWait seconds, and what
// comes later then loads on sight as before.
#pragma once

#include <cstddef>
#include <functional>

namespace game {
class SceneController;
}

namespace game::scene_pictures {

// Decoded pixels a frame may spend on loading ahead: a backdrop and some
// sprites, so a scene is in after a few frames of its fade.
constexpr std::size_t kFrameBudget = std::size_t(8) << 20;
// Seconds a fade holds at full colour for pictures on their way.
constexpr float kMostWait = 10;

// s may show next: it is the current scene, one its doors lead to, or the one
// a camera shows.
bool Reachable(const SceneController& s);
// Loads pictures of s's objects (both sides, hidden objects too) not loaded
// yet, decoding up to budget bytes of pixels; true when nothing is left that
// could load now (all in, or missing for good).
bool LoadAhead(SceneController& s, std::size_t budget = kFrameBudget);
// Drops the pictures of s's unprotected objects that load again from their
// resource, then releases the resources nobody holds.
void Drop(SceneController& s);
// Drops the pictures of every hidden scene that is not reachable.
void ReleaseUnreachable();
// For a fade to target: each call loads a slice; true once target's pictures
// are in or kMostWait seconds of the world's time have passed since the first
// call. Null target: always true.
std::function<bool()> Ahead(SceneController* target);

}  // namespace game::scene_pictures
