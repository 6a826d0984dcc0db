// The reckless player: it puts the light on wherever it goes and walks into
// whatever shows itself. It wanders through every open room, the toy-train
// room too, clears the alarms it finds (so the bears waiting behind them come
// out) and stands its ground before a bear. With ":forest" it walks into the
// forest passage instead and stays there.
#include <algorithm>
#include <set>

#include "players/walker.h"

namespace players {

namespace {

class Reckless : public Walker {
 public:
  explicit Reckless(bool forest) : forest_(forest) { onceOnly_ = true; }

 protected:
  Act Night() override {
    const std::string here = Scene();
    if (forest_) {
      if (here == "room_prohod") return Act::Wait(0.5);
      if (auto a = Toward("room_prohod")) return *a;
      return Act::Wait(0.2);
    }
    if (IsRoom(here) || here == "room_izba") {
      if (Dark() && !HasAlarm(here))
        if (auto a = TapIfSeen("switch_off_lamp")) return *a;
    }
    // Before a bear it stays where it is.
    for (const auto& b : Get("bears"))
      if (b.value("visible", false)) return Act::Wait(0.2);
    if (HasAlarm(here)) {
      // The hatch shut and the phone's code as it stands: a digit hidden in
      // the room is not looked for, so a code with one stays unsolved.
      if (seen()["phone_code"].is_string()) {
        std::string code = seen()["phone_code"].get<std::string>();
        std::string entry = seen().value("phone_entry", "");
        if (code.find('?') == std::string::npos && Now() - typedAt_ > 0.25) {
          std::size_t at =
              code.compare(0, entry.size(), entry) == 0 && entry.size() < code.size() ? entry.size() : 0;
          typedAt_ = Now();
          if (auto a = TapIfSeen(std::string("cell_num") + code[at])) return *a;
        }
        return Act::Wait(0.2);
      }
      if (!Back()) return Turn();
      if (auto p = Find("luk"); p && Now() - hatchAt_ > 3) {
        hatchAt_ = Now();
        return Act::Hold(*p, 2.4, "luk");
      }
    }
    // Wander: a few seconds in each open room, then the next.
    std::vector<std::string> rooms;
    for (const auto& r : Get("openrooms"))
      if (IsRoom(r.get<std::string>()) && std::find(rooms.begin(), rooms.end(), r) == rooms.end())
        rooms.push_back(r.get<std::string>());
    if (std::find(rooms.begin(), rooms.end(), "room_2") != rooms.end()) rooms.push_back("toy_train");
    if (rooms.empty()) return Act::Wait(0.5);
    const std::string& goal = rooms[next_ % rooms.size()];
    if (here == goal) {
      if (arrivedAt_ < 0) arrivedAt_ = Now();
      if (Now() - arrivedAt_ > (goal == "toy_train" ? 20 : 4)) {
        ++next_;
        arrivedAt_ = -1;
      }
      return Act::Wait(0.2);
    }
    arrivedAt_ = -1;
    if (auto a = Toward(goal)) return *a;
    return Act::Wait(0.2);
  }

 private:
  bool forest_;
  std::size_t next_ = 0;
  double arrivedAt_ = -1, typedAt_ = -10, hatchAt_ = -10;
};

}  // namespace

std::unique_ptr<Player> MakeReckless(bool forest) { return std::make_unique<Reckless>(forest); }

}  // namespace players
