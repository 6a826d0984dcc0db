/*
 * Plays a walk through a forest up to a house, interrupted by timed messages, and then loads the
 * level scene; a flag picks a second variant with its own texts and timings. Start looks up the
 * nodes, fills the forest in advance and starts the side routines. After that Update runs
 * Foresting once a frame, and nearly everything follows from its clock, tm: messages, the house,
 * the look upwards and the end of the walk. Speed and look-up angle are eased from move and lup
 * towards the targets moveT and lupT. A press ends it through Leave.
 */
#include "game/intro/intro.h"

#include <cmath>
#include <string>

#include "engine/core/input.h"
#include "engine/core/random.h"
#include "engine/scene/text_mesh.h"
#include "engine/scene/world.h"
#include "engine/text/utf8.h"
#include "game/core/device.h"
#include "game/core/game_boot.h"
#include "game/core/global.h"
#include "game/core/locale.h"
#include "game/core/post_process.h"
#include "game/core/sound.h"
#include "game/core/text_controller.h"
#include "game/core/utils.h"
#include "game/locations/scene_controller.h"

namespace game {

namespace {

float Rnd() { return eng::GlobalRandom().Value(); }

game::Sound* Snd() { return Global::Sound; }

void Play(const std::string& name, float volume = 1) {
  if (Snd()) Snd()->Play(name, false, 0, 0, false, volume);
}
void PlaySegment(const std::string& name, float from, float to) {
  if (Snd()) Snd()->Play(name, false, from, to);
}
bool Playing(const std::string& name) { return Snd() && Snd()->IsPlaying(name); }
void StopCon(const std::string& part) {
  if (Snd()) Snd()->StopCon(part);
}

void Keyword(const char* keyword, bool on) {
  if (Global::PP) Global::PP->SetKeyword(keyword, on);
}

bool Active(const eng::Node* n) { return n && n->ActiveInHierarchy(); }
void SetActive(eng::Node* n, bool on) {
  if (n) n->SetActive(on);
}
void Enable(eng::Camera* c, bool on) {
  if (c) c->enabled = on;
}

// Sort orders follow the forest's travel: whatever was placed later, farther
// ahead, gets a lower order and is drawn behind.
int Order(float z, int offset) { return int(z) * 10 + offset; }

// Children not destroyed yet: a destroyed one stays listed until the end of
// its frame, and the fill runs many steps within one frame.
std::size_t LiveChildren(const eng::Node& n) {
  std::size_t live = 0;
  for (std::size_t i = 0; i < n.ChildCount(); ++i) live += n.Child(i)->Destroyed() ? 0 : 1;
  return live;
}

}  // namespace

eng::Node* Intro::FindInScene(const char* name) const {
  eng::Node* root = GetWorld().SceneRoot();
  for (std::size_t i = 0; i < root->ChildCount(); ++i)
    if (eng::Node* n = Utils::FindChild(root->Child(i), name)) return n;
  return nullptr;
}

// Runs once, before Start uses these fields. A node that is not found leaves its field null, which
// is why later code tests nearly each one before use.
void Intro::FindNodes() {
  ef = FindInScene("Effects");
  forest = Utils::FindChild(ef, "forest");
  grass = Utils::FindChild(ef, "grass");
  tree = Utils::FindChild(ef, "tree");
  house = Utils::FindChild(ef, "scene_house");
  lbg = FindInScene("lbg");
  mail = FindInScene("CameraMail");
  smail = Utils::FindChild(mail, "scene_mail");
  stext = Utils::FindChild(mail, "textintro");
  eng::Node* run = FindInScene("CameraRun");
  mcam = run ? run->Get<eng::Camera>() : nullptr;
  mailcam = mail ? mail->Get<eng::Camera>() : nullptr;
  eng::Node* f1 = Utils::FindChild(lbg, "fog1");
  eng::Node* f2 = Utils::FindChild(lbg, "fog2");
  fog1 = f1 ? f1->Get<eng::Sprite>() : nullptr;
  fog2 = f2 ? f2->Get<eng::Sprite>() : nullptr;
  eng::Node* mon = Utils::FindChild(mail, "label_textmon");
  mc = mon ? mon->Get<TextController>() : nullptr;
}

void Intro::ShowText(eng::Node* label, const char* key) {
  auto* text = label ? label->Get<eng::TextMesh>() : nullptr;
  if (text) text->text = eng::ToUpperUtf8(Locale::Instance().Get(key));
}

void Intro::Start() {
  eng::World& world = GetWorld();
  Device().TargetFps(60);
  Device().KeepAwake(true);
  // The global request is used up here and kept in the member, so the next start plays the intro
  // unless it is set again.
  if (Global::outro) {
    Global::outro = false;
    outro = true;
  } else {
    Global::SoundInit(world);
  }
  if (Snd()) {
    // Must come before the two sounds below, or it would silence them as well.
    Snd()->StopAll();
    Snd()->Play("darkness", false, 0, 0, false, 1, 0.5f);
    Snd()->Play("snd3");
  }

  FindNodes();
  SetActive(Utils::FindChild(house, "haha"), outro);
  Enable(mcam, true);
  if (mcam) mcam->renderToTarget = true;
  if (mailcam) mailcam->renderToTarget = true;
  ShowText(stext, "textintro");
  if (outro) SetActive(FindInScene("Rain"), false);

  for (const char* name : {"label_clickcont", "label_textmail", "label_textdate", "label_textyear"})
    SetActive(Utils::FindChild(mail, name), false);
  if (mc) {
    mc->noinit = true;
    mc->Notnull();
    if (mc->t) mc->t->color = Utils::ycol;
  }
  mes.fill(false);

  // Tree and grass serve as templates: they stay hidden, and Spawn switches on each copy it makes.
  // The house is moved into the forest itself, by PlaceHouse.
  SetActive(tree, false);
  SetActive(grass, false);
  SetActive(house, false);
  // The house is one silhouette with the trees, except its lights.
  if (house && tree)
    if (auto* treeSprite = tree->Get<eng::Sprite>())
      for (std::size_t i = 0; i < house->ChildCount(); ++i) {
        eng::Node* part = house->Child(i);
        auto* s = part->Get<eng::Sprite>();
        if (!s || part->Name().find("light") != std::string::npos) continue;
        s->material = treeSprite->material;
        s->materialName = treeSprite->materialName;
      }

  float aspect = mcam ? mcam->aspect : 16.0f / 9.0f;
  if (lbg) lbg->localScale = {2 * aspect, 2, 2};

  PostProcess::SetLens(0.5f);
  Keyword("NIGHT", true);
  if (Global::PP) {
    Global::PP->SetFloat("_Shift", outro ? 0.1f : 0.25f);
    Global::PP->SetFloat("_Luminance", 0.15f);
    if (outro) Global::PP->SetFloat("_LensRadius", 0.9f);
  }
  move = moveT = 0.15f;

  // The forest is filled before the first frame is seen, at a fixed step:
  // the first frame's time can be long (up to a third of a second), and
  // the fill must neither run the sequence's clock on nor open a message.
  fl = true;
  // With its parent off, smail counts as inactive, so the fill takes the path of a walk with no
  // message open.
  SetActive(mail, false);
  for (int i = 0; i < kFillSteps; ++i) Foresting(kFillStep);
  fl = false;
  // Spawning waits its full interval again after the fill. tm2 is not reset, so the camera's sway
  // continues from where the fill left it.
  tm1 = 0;
  tm = 0;

  SetActive(mail, true);
  SetActive(smail, false);
  Enable(mailcam, true);
  SetActive(stext, !outro);

  if (!outro) world.Routines().Start(Storm().Kind("Storm"));
  auto flicker = [&](eng::Node* n, float speed, float br, float d) {
    if (n) world.Routines().Start(SceneController::Doormotel(n, speed, br, d).Kind("Doormotel"));
  };
  flicker(Utils::FindChild(house, "titlelight"), 1, 1, 4);
  flicker(Utils::FindChild(mail, "light_ind"), 2, 1, 1);
  flicker(Utils::FindChild(mail, "light_screen"), 0.5f, 1.9f, 1);
}

void Intro::Update() {
  // Foresting restarts any sound it finds silent, so one more step after Leave would undo its
  // StopAll.
  if (leaving_) return;
  Foresting(GetWorld().DeltaTime());
}

void Intro::Leave() {
  if (Snd()) Snd()->StopAll();
  leaving_ = true;
  GetWorld().RequestLoad(kLevelScene);
}

void Intro::OpenMessage() {
  if (mailcam) mailcam->clear = eng::ClearMode::Color;
  SetActive(smail, true);
  Enable(mailcam, true);
  Enable(mcam, false);
  Keyword("NIGHT", false);
  // The array holds start and end pairs: message 1 (counted from 0) plays from v[2] to v[3], while
  // its text key ends in "_mes2".
  const std::array<float, 6>& v = outro ? oo : ii;
  PlaySegment("voiceover", v[2 * mm], v[2 * mm + 1]);
  PlaySegment("typing", 0, 2);
  if (mc) {
    std::string key = std::string(outro ? "outro" : "intro") + "_mes" + std::to_string(mm + 1);
    typing_ = GetWorld().Routines().Start(TextController::Texting(mc, key, 0.1f, -1));
  }
}

// Undoes OpenMessage's camera and keyword switches. mm moves on last, because mes[mm] must mark
// the message that is closing.
void Intro::CloseMessage() {
  mes[mm] = true;
  // A message closes on time even while it is still being typed.
  GetWorld().Routines().Stop(typing_);
  typing_ = {};
  SetActive(smail, false);
  Enable(mcam, true);
  Enable(mailcam, false);
  if (mailcam) mailcam->clear = eng::ClearMode::None;
  Keyword("NIGHT", true);
  ++mm;
}

void Intro::Spawn() {
  float aspect = mcam ? mcam->aspect : 16.0f / 9.0f;
  for (int i = 0; i < 10; ++i) {
    // From 0.5 to 3 seconds after house_time only grass is planted.
    bool nearHouse = house_time + 0.5f < tm && tm < house_time + 3;
    bool isGrass = Rnd() < 0.75f || nearHouse;
    eng::Node* tpl = isGrass ? grass : tree;
    // Spread grows with the screen's width: at 16:9 a random value of 0.25 gives x = 6.67, and the
    // plant then leans by twice that in degrees.
    float x = (0.5f - Rnd()) * aspect * 15;
    // Trees keep the path clear.
    if (!isGrass && std::fabs(x) < 2) x = x < 0 ? -2.0f : 2.0f;
    bool flip = Rnd() < 0.5f;
    float scale = isGrass ? Rnd() * 1 + 0.5f : Rnd() * 3 + 0.5f;
    if (!tpl) continue;
    eng::Node* o = GetWorld().Instantiate(*tpl, forest);
    o->SetLocalEuler({0, 0, 2 * x});
    o->SetWorldPosition({x, 0, 10});
    o->localScale = {scale, scale, scale};
    o->SetActive(true);
    if (auto* s = o->Get<eng::Sprite>()) {
      s->flipX = flip;
      // The forest's z falls as it travels. At -3.7 the order is -29, at -4.2 it is -39; plants
      // set within the same whole unit share an order.
      s->order = Order(forest->localPosition.z, 1);
    }
  }
  tm1 = 0;
}

// Reparenting lets Walk carry the house along with the trees, and also makes Foresting's parent
// test fail, so this is not repeated. The order, taken 3 units farther on, puts the house 30 below
// plants set at this moment.
void Intro::PlaceHouse() {
  Play("snd2");
  moveT = 0.05f;
  house->SetParent(forest);
  house->SetWorldPosition({0, 3, 20.5f});
  house->SetActive(true);
  if (auto* g = house->Get<eng::SortGroup>()) g->order = Order(forest->localPosition.z - 3, 1);
}

void Intro::Walk(float dt) {
  // move is the distance per 1/60 second: 0.15 means 9 units a second at any frame rate.
  forest->localPosition.z -= move * dt * 60;
  if (!mcam) return;
  for (std::size_t i = 0; i < forest->ChildCount(); ++i) {
    eng::Node* child = forest->Child(i);
    if (!child->Destroyed() && !IsTargetVisible(*mcam, *child)) GetWorld().Destroy(child);
  }
}

void Intro::Foresting(float dt) {
  // The fill ahead of the start moves the forest only: the sequence's clock
  // stays where it is.
  if (!fl) tm += dt;

  // The upper bound matters: the same label returns at the end as the prompt to continue and must
  // not be hidden then.
  if (!fl && tm > 4 && tm < 5 && Active(stext)) {
    SetActive(stext, false);
    Enable(mailcam, false);
  }

  if (eng::Input().pointer.pressed && !fl && tm > (outro ? 5.0f : 1.0f)) {
    Leave();
    return;
  }

  if (mm < int(mes.size()) && !mes[mm]) {
    // A frame long enough to pass both times opens and closes the message in one step, so mm still
    // advances.
    if (tm > mestime[mm] && !Active(smail)) OpenMessage();
    if (tm > mestime[mm] + 5) CloseMessage();
  }

  tm1 += dt;
  // Counts plain seconds at the full speed of 0.15 and half as fast at 0.075, so the camera's sway
  // slows with the walk.
  tm2 += dt * move / 0.15f;
  move = Utils::Upto(move, moveT, dt);
  lup = Utils::Upto(lup, lupT, dt * 0.5f);

  if (forest) {
    int z = int(forest->WorldPosition().z);
    if (fog1) fog1->order = z * 10 + 50;
    if (fog2) fog2->order = z * 10 + 100;
  }

  if (mcam) {
    float a = tm2 * 12;
    eng::Node* cam = mcam->GetNode();
    cam->SetLocalEuler({std::sin(a) - lup, 2 * std::cos(a / 2), 0});
    eng::Vec3 p = cam->WorldPosition();
    // The height swings 0.1 around 1.75, and rises by 0.5 more once lup reaches 10.
    p.y = std::cos(a) / 10 + 1.25f + lup / 20 + 0.5f;
    cam->SetWorldPosition(p);
  }

  // The limit is tested before a batch of ten, so the forest can exceed kMaxForest by up to ten.
  if (forest && tm1 > 0.1f && moveT > 0 && LiveChildren(*forest) <= std::size_t(kMaxForest)) Spawn();

  if (!outro) {
    if (Active(smail)) {
      StopCon("lt1");
      StopCon("rain");
    } else if (!Playing("rain")) {
      Play("rain", 0.5f);
    }
  }

  if (tm > house_time) {
    if (!Playing("tick")) Play("tick");
  } else if (Active(smail)) {
    StopCon("run");
    StopCon("snd1");
  } else {
    if (!Playing("run")) Play("run", 0.5f);
    if (!Playing("snd1")) Play("snd1");
  }

  if (forest && house && tm > house_time && house->Parent() != forest) PlaceHouse();

  if (tm > house_time + 12 + (outro ? 1 : 0)) {
    // moveT is zeroed just below, so the prompt is set up only once.
    if (moveT != 0) {
      if (!outro) SetActive(stext, true);
      Enable(mailcam, true);
      ShowText(stext, "clickcont");
    }
    moveT = 0;
  }

  // Both targets persist after this one-second window: the view stays raised and the walk creeps
  // on until moveT becomes 0.
  if (house_time + 5 < tm && tm < house_time + 6) {
    lupT = 10;
    moveT = 0.01f;
  } else if (moveT == 0) {
    return;  // the walk has ended
  }

  if (forest) Walk(dt);
}

eng::Routine Intro::Storm() {
  for (;;) {
    bool flashed = false;
    if (Rnd() < 0.25f && !Active(smail) && !leaving_) {
      Play("lt1");
      Keyword("FLASH", true);
      flashed = true;
    }
    co_await eng::Seconds(0.1f);
    if (flashed) Keyword("FLASH", false);
    co_await eng::Seconds(0.5f);
  }
}

// Tests only the node's origin, and only sideways. At depth 10, with a 60 degree view at 16:9, x
// may reach about 10.3 either way. Behind the camera half is negative, so no x passes and Walk
// removes the plant.
bool Intro::IsTargetVisible(const eng::Camera& c, const eng::Node& n) {
  eng::Vec3 v = c.View().TransformPoint(n.WorldPosition());
  float half = v.z * c.aspect * std::tan(c.fov * eng::kDeg2Rad * 0.5f);
  return v.x >= -half && v.x <= half;
}

}  // namespace game
