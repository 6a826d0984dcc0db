// What every player here shares: the way through the menus, the letter and
// the result screens, the plan of the grounds a person learns on the first
// night (which door of which yard leads where), and walking from one place
// to another by tapping doors and turning between sides.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>

#include "players/player.h"

namespace players {

// Where a room's door is: the yard scene and its side.
struct Yard {
  std::string scene;
  bool back = false;
};

bool IsYard(const std::string& scene);
// A room a bear or an alarm can be in, with a yard door of its own.
bool IsRoom(const std::string& scene);
std::optional<Yard> YardOf(const std::string& room);
// The door that leads out of a room into its yard.
std::string ExitOf(const std::string& room);

class Walker : public Player {
 public:
  Act Next(const Senses& senses) final;

 protected:
  // What to do while a night runs and the view is still.
  virtual Act Night() = 0;
  // A night begins: what was kept in mind of the last one is forgotten.
  virtual void NewNight() {}
  // The phone is wanted up (for its honey button); otherwise, up with nothing
  // to type on it, it is put down, out of the way of the room.
  virtual bool WantsPhone() const { return false; }
  // In the forest passage on the way to `target`: the way out (or to the
  // hut) is the player's own to find; by default it waits.
  virtual Act InForest(const std::string& target) {
    (void)target;
    return Act::Wait(0.5);
  }
  // When each sound was last heard, also while the view was busy.
  std::map<std::string, double> heardAt_;
  // "story" or "survival": the menu door this player takes.
  std::string mode_ = "story";

  // The next step towards the scene (and, in the yard, the side); nothing
  // once there.
  std::optional<Act> Toward(const std::string& scene, bool back = false);
  std::optional<Act> TapIfSeen(const std::string& name);
  Act Turn() const;  // a fling across the screen turns to the other side
  bool Sees(const std::string& name) const { return Find(name).has_value(); }
  std::optional<Point> Find(const std::string& name) const { return senses_->eyes->Find(name); }
  bool Heard(const std::string& sound, double minVolume = 0) const;

  std::string Scene() const;
  bool Back() const { return seen().value("back", false); }
  bool Dark() const { return seen().value("dark", false); }
  double Now() const { return seen().value("time", 0.0); }
  int Night_() const { return seen().value("night", 0); }
  int Honey() const { return seen().value("honey", 0); }
  const nlohmann::json& seen() const { return senses_->seen; }
  // A field of what is seen, or null (no items) when it is not there.
  const nlohmann::json& Get(const char* key) const;
  bool HasAlarm(const std::string& room) const;

  const Senses* senses_ = nullptr;
  bool storyDone_ = false;   // the last night was won: the outro plays, then the menu
  int ends_ = 0, wins_ = 0;  // result screens seen, and the wins among them
  bool onceOnly_ = false;    // done after the first result

 private:
  double screenSince_ = -1;
  std::string screen_;
  double lastLetterTap_ = -10, phoneDownAt_ = -10, loadedAt_ = 0;
  std::string loaded_;
  bool outroSeen_ = false;
};

}  // namespace players
