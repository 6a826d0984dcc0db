/*
 * Picks a player by exact, case-sensitive name and passes its ownership to the caller.
 */
#include "players/player.h"

namespace players {

// Repeat any parameter change here, or linking fails.
std::unique_ptr<Player> MakeCareful(const std::string& mode);
std::unique_ptr<Player> MakeReckless(bool forest);

std::unique_ptr<Player> MakePlayer(const std::string& name, std::string& error) {
  if (name == "careful") return MakeCareful("story");
  if (name == "careful:survival") return MakeCareful("survival");
  if (name == "reckless") return MakeReckless(false);
  if (name == "reckless:forest") return MakeReckless(true);
  // A match leaves error untouched, so test the pointer instead.
  error = "--player takes careful, careful:survival, reckless or reckless:forest";
  return nullptr;
}

}  // namespace players
