// A seeded mutation fuzzer over what the game reads from files it did not
// write itself: the preference file, scene files (with every component's
// field reader), text files, the resource manifest, the resource reads
// that the manifest guards, and replay files. Seeds are the shipped files. Mutations are
// byte-level (flips, inserted and deleted runs, copies, cuts) and, for JSON,
// value-level (numbers made huge, negative or fractional, values of the
// wrong type, arrays emptied or nested deep). Each input must load or be
// refused without a crash, a hang or a sanitizer report.
//
// Mutants per target: 200 by default, so every test run (the sanitizer
// build's included) fuzzes briefly; the environment variable
// NW_FUZZ_ITERATIONS asks for more, NW_FUZZ_SEED for other mutants.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/replay.h"
#include "engine/assets/assets.h"
#include "engine/assets/manifest.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/prefs/prefs_storage.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_loader.h"
#include "game/core/game_boot.h"
#include "game/core/locale.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

int Iterations() {
  const char* v = std::getenv("NW_FUZZ_ITERATIONS");
  return v ? std::max(1, std::atoi(v)) : 200;
}

std::uint32_t Seed() {
  const char* v = std::getenv("NW_FUZZ_SEED");
  return v ? std::uint32_t(std::strtoul(v, nullptr, 10)) : 20261225u;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  std::size_t Below(std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_);
  }

  std::string Bytes(std::string s) {
    const int edits = 1 + int(Below(4));
    for (int e = 0; e < edits; ++e) {
      switch (Below(6)) {
        case 0:  // flip a byte
          if (!s.empty()) s[Below(s.size())] ^= char(1 + Below(255));
          break;
        case 1:  // insert a run of one random byte
          s.insert(Below(s.size() + 1), std::string(1 + Below(16), char(Below(256))));
          break;
        case 2: {  // delete a run
          std::size_t at = Below(s.size() + 1);
          s.erase(at, Below(64));
          break;
        }
        case 3: {  // copy a run elsewhere
          std::size_t from = Below(s.size() + 1), len = Below(128);
          std::string run = s.substr(from, len);
          s.insert(Below(s.size() + 1), run);
          break;
        }
        case 4:  // cut the tail
          s.resize(Below(s.size() + 1));
          break;
        default:  // an interesting byte
          if (!s.empty()) s[Below(s.size())] = "\0\xff{}[]\",:-9e\\"[Below(14)];
      }
    }
    return s;
  }

  // One value somewhere in the document replaced by a troublesome one.
  json Values(json doc) {
    const int edits = 1 + int(Below(3));
    for (int e = 0; e < edits; ++e) Replace(doc, 0);
    return doc;
  }

 private:
  json Troublesome() {
    switch (Below(12)) {
      case 0:
        return 1e300;
      case 1:
        return -1e300;
      case 2:
        return std::numeric_limits<std::int64_t>::max();
      case 3:
        return std::numeric_limits<std::int64_t>::min();
      case 4:
        return -1;
      case 5:
        return 0;
      case 6:
        return 0.5;
      case 7:
        return "";
      case 8:
        return json::array();
      case 9:
        return json::object();
      case 10:
        return nullptr;
      default: {
        json deep = json::array();
        for (int i = 0; i < 300; ++i) deep = json::array({deep});
        return deep;
      }
    }
  }
  void Replace(json& j, int depth) {
    if ((j.is_object() || j.is_array()) && !j.empty() && depth < 64 && Below(8) != 0) {
      std::size_t i = Below(j.size());
      auto it = j.begin();
      std::advance(it, std::ptrdiff_t(i));
      Replace(*it, depth + 1);
      return;
    }
    j = Troublesome();
  }

  std::mt19937 rng_;
};

class MutationFuzz : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = eng::SetLogSink([](const std::string&) {});
    game::RegisterComponents(eng::ComponentRegistry::Global());
  }
  void TearDown() override { eng::SetLogSink(previous_); }

  fs::path shipped = NW_ASSETS_DIR;
  Mutator mutate{Seed()};

 private:
  eng::LogSink previous_;
};

TEST_F(MutationFuzz, PreferenceFiles) {
  const std::string seed = R"({"level": 3, "date": 41, "state": 3, "soundvol": 0.7, "musicvol": 1,
                              "survival": 1, "survivalfirst": 1, "beardeadfirst": 0})";
  for (int i = 0; i < Iterations(); ++i) {
    std::string text = i % 2 ? mutate.Bytes(seed) : mutate.Values(json::parse(seed)).dump();
    auto storage = std::make_unique<eng::MemoryPrefsStorage>();
    storage->text = text;
    eng::Prefs prefs(std::move(storage));
    (void)prefs.GetInt("level", 1);
    (void)prefs.GetFloat("soundvol", 1);
    (void)prefs.GetNumber("date");
    prefs.SetInt("level", 4);
    prefs.Flush();
  }
}

TEST_F(MutationFuzz, SceneFilesThroughEveryComponentsFields) {
  std::vector<std::string> seeds;
  for (const auto& e : fs::recursive_directory_iterator(shipped / "Scenes"))
    if (e.path().extension() == ".json") seeds.push_back(ReadFile(e.path()));
  seeds.push_back(ReadFile(shipped / "Prefabs" / "chart.json"));
  ASSERT_FALSE(seeds.empty());
  for (int i = 0; i < Iterations(); ++i) {
    const std::string& seed = seeds[mutate.Below(seeds.size())];
    std::string text;
    if (i % 2) {
      text = mutate.Bytes(seed);
    } else {
      json doc = json::parse(seed, nullptr, false);
      text = doc.is_discarded() ? mutate.Bytes(seed) : mutate.Values(doc).dump();
    }
    // Includes find nothing: each file is fuzzed on its own (the loader's
    // limits on nesting and node count have their own tests).
    eng::SceneLoader loader(eng::ComponentRegistry::Global(),
                            [](const std::string&) -> std::optional<std::string> { return std::nullopt; });
    loader.logErrors = false;
    auto root = loader.LoadText(text, "Scenes/mutant.json");
    (void)root;
  }
}

TEST_F(MutationFuzz, ReplayFiles) {
  // A short replay with every kind of line: the header with preferences,
  // size and time-step changes, presses, moves, releases and commands.
  app::ReplayHeader h;
  h.seed = 99;
  h.prefs = {{"level", 3}, {"soundvol", 0.5}};
  app::ReplayWriter w;
  std::string error;
  ASSERT_TRUE(w.Open("", h, error));
  for (int i = 0; i < 40; ++i) {
    eng::FrameInput in;
    in.width = i < 20 ? 1280 : 1024;
    in.height = 720;
    in.resized = i == 20;
    if (i % 7 == 1) {
      in.pointer.pressed = in.pointer.held = true;
      in.pointer.pos = {float(i * 30), 200};
      in.pointer.events = {{eng::PointerEvent::kDown, in.pointer.pos, i / 60.0},
                           {eng::PointerEvent::kMove, in.pointer.pos + eng::Vec2{5, 0}, i / 60.0 + 0.004}};
    } else if (i % 7 == 2) {
      in.pointer.released = true;
      in.pointer.events = {{eng::PointerEvent::kUp, {float(i * 30), 200}, i / 60.0}};
    }
    if (i == 5) w.Command({"skip"});
    if (i == 30) w.Command({"pick", "0.5", "0.25"});
    w.Frame(in, i % 3 ? 1.0 / 60 : 1.0 / 30);
  }
  w.Finish();
  const std::string seed = w.Text();
  std::vector<std::string> lines;
  for (std::size_t at = 0, eol; (eol = seed.find('\n', at)) != std::string::npos; at = eol + 1)
    lines.push_back(seed.substr(at, eol - at));
  for (int i = 0; i < Iterations(); ++i) {
    std::string text;
    if (i % 2) {
      text = mutate.Bytes(seed);
    } else {
      std::size_t pick = mutate.Below(lines.size());
      for (std::size_t l = 0; l < lines.size(); ++l)
        text += (l == pick ? mutate.Values(json::parse(lines[l])).dump() : lines[l]) + "\n";
    }
    app::Replay r;
    if (!app::ParseReplay(text, r, error)) continue;
    // What reads must play: every frame handed out in order, within its caps.
    app::ReplayPlayer player(r);
    for (long f = 0; f < std::min(r.frameCount, 100000L) && !player.Done(); ++f) {
      for (const auto& c : player.Commands()) ASSERT_FALSE(c.empty());
      double dt = -1;
      eng::FrameInput in = player.Next(dt);
      ASSERT_TRUE(dt >= 0 && dt <= 1);
      ASSERT_TRUE(in.width >= 1 && in.width <= 8192 && in.height >= 1 && in.height <= 8192);
    }
  }
}

TEST_F(MutationFuzz, TextFiles) {
  std::vector<std::string> seeds = {ReadFile(shipped / "Text" / "en.txt"),
                                    ReadFile(shipped / "Text" / "ru.txt")};
  for (int i = 0; i < Iterations(); ++i) {
    game::Locale table = game::Locale::FromText(mutate.Bytes(seeds[std::size_t(i) % seeds.size()]));
    (void)table.Get("mail1");
  }
}

TEST_F(MutationFuzz, ManifestAndTheReadsItGuards) {
  const std::string manifest = ReadFile(shipped / eng::Manifest::kFileName);
  ASSERT_FALSE(manifest.empty());
  for (int i = 0; i < Iterations(); ++i) (void)eng::Manifest::Parse(mutate.Bytes(manifest));

  // Mutants of shipped pictures, clips and fonts in a folder with the shipped
  // manifest: every one that differs is refused before its decoder.
  fs::path root = fs::temp_directory_path() / ("nw_fuzz_" + std::to_string(getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  fs::copy_file(shipped / eng::Manifest::kFileName, root / eng::Manifest::kFileName);
  std::vector<std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(shipped))
    if (e.is_regular_file() && (e.path().extension() == ".png" || e.path().extension() == ".jpg" ||
                                e.path().extension() == ".ogg" || e.path().extension() == ".ttf"))
      files.push_back(e.path().lexically_relative(shipped).generic_string());
  ASSERT_FALSE(files.empty());
  for (int i = 0; i < Iterations() / 4 + 1; ++i) {
    const std::string& file = files[mutate.Below(files.size())];
    std::string original = ReadFile(shipped / file);
    std::string mutant = mutate.Bytes(original);
    fs::create_directories((root / file).parent_path());
    std::ofstream(root / file, std::ios::binary | std::ios::trunc) << mutant;
    eng::Assets assets(root);
    auto bytes = assets.ReadBytes(file);
    EXPECT_EQ(bytes.has_value(), mutant == original) << file;
    if (file.ends_with(".png") || file.ends_with(".jpg")) {
      EXPECT_EQ(assets.LoadImage(file) != nullptr, mutant == original);
    }
  }
  fs::remove_all(root);
}

}  // namespace
