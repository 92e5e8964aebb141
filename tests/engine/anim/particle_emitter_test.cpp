// The particle simulation: births by rate and burst, the emission switch, ageing, motion
// and the looks over life, and repeatable randomness.
#include "tests/engine/anim/anim_fixture.h"

#include "engine/anim/particle_emitter.h"

using namespace engine;
using animtest::AnimTest;

namespace {

// Runs particle emitters on the fixture's frame clock and checks their live count and particle
// state. Make hands out an emitter with zero rate and a 10 s lifetime, so births come only from
// what a case sets up, and in short runs they simply add up. Cases set the fields before causing
// births through Frame, Frames or Emit, then read particleCount or particles.
class EmitterTest : public AnimTest {
 protected:
  // An emitter with nothing random and nothing born unless a case asks.
  ParticleEmitter* Make(const char* name = "Sparkles") {
    SceneObject* o = SceneObject::Create(name);
    auto* e = o->AddComponent<ParticleEmitter>();
    e->rate = 0;
    e->lifetime = 10;
    return e;
  }
};

TEST_F(EmitterTest, BurstsFireOncePerCycle) {
  ParticleEmitter* e = Make();
  e->duration = 1;
  // Each burst is a time within the cycle and a count. One that falls exactly on a frame's end
  // fires in that frame: the 0.5 s burst shows in the second count, 5 + 3 = 8, and the restart at
  // 1 s in the fourth, 8 + 5 = 13.
  e->bursts = {{0, 5}, {0.5f, 3}};
  std::vector<int> counts;
  for (int i = 0; i < 9; ++i) {
    Frame(0.25f);
    counts.push_back(e->particleCount());
  }
  // The cycle restarts at 1 s and 2 s: each repeat fires both bursts again.
  EXPECT_EQ(counts, (std::vector<int>{5, 8, 8, 13, 13, 16, 16, 21, 21}));

  ParticleEmitter* once = Make("Once");
  once->duration = 0.5f;
  once->loop = false;
  once->bursts = {{0, 4}};
  // Six frames cover 1.5 s, three times the duration, so a repeating cycle would have added more
  // than 4.
  Frames(6, 0.25f);
  EXPECT_EQ(once->particleCount(), 4);
  EXPECT_FALSE(once->emitting) << "a cycle that does not loop switches emission off at its end";
  once->Play();
  // Play starts the cycle afresh: its time-0 burst fires again and joins the first four, still far
  // from their 10 s lifetime.
  Frame(0.25f);
  EXPECT_EQ(once->particleCount(), 8);
}

TEST_F(EmitterTest, EmissionSwitchRateAndManualEmit) {
  ParticleEmitter* e = Make();
  e->rate = 10;
  e->lifetime = 0.5f;
  Frames(4, 0.25f);  // 2.5 births a frame, the fractions carried over
  // Ten are born in all, and those of the first two frames have reached 0.5 s. Two neighbouring
  // frames bear 5 together, whichever of them rounds up.
  EXPECT_EQ(e->particleCount(), 5) << "two frames' worth alive: older ones are gone";
  e->Stop();
  Frame(0.25f);
  EXPECT_GT(e->particleCount(), 0) << "stopping leaves the living ones";
  Frame(0.25f);
  EXPECT_EQ(e->particleCount(), 0);
  e->Emit(7);
  EXPECT_EQ(e->particleCount(), 7) << "Emit works with emission off";
  e->Clear();
  EXPECT_EQ(e->particleCount(), 0);
  e->maxParticles = 3;
  e->Emit(10);
  EXPECT_EQ(e->particleCount(), 3);
}

TEST_F(EmitterTest, ParticlesAgeMoveAndChangeOverLife) {
  ParticleEmitter* e = Make();
  e->transform()->SetPosition({1, 2, 0});
  e->lifetime = 1;
  e->startSpeed = 4;
  e->direction = {1, 0};
  e->gravity = {0, -8};
  e->startSize = 1;
  e->endSize = 0;
  e->colorOverLife = Gradient::TwoColors(Color::White(), Color(0, 0, 0, 0));
  e->Emit(1);
  const Particle& born = e->particles()[0];
  EXPECT_EQ(born.position, Vec3(1, 2, 0));
  EXPECT_FLOAT_EQ(born.size, 1);

  e->transform()->SetPosition({5, 5, 0});  // world space: the particle stays put
  Frame(0.25f);
  Frame(0.25f);
  const Particle& p = e->particles()[0];
  EXPECT_FLOAT_EQ(p.age, 0.5f);
  EXPECT_FLOAT_EQ(p.position.x, 1 + 4 * 0.5f);
  EXPECT_FLOAT_EQ(p.velocity.y, -4);
  // Only the direction of the fall is checked, since the height depends on whether velocity or
  // position is stepped first: two steps give 0.5 or 1.5.
  EXPECT_LT(p.position.y, 2);
  EXPECT_FLOAT_EQ(p.size, 0.5f);
  EXPECT_NEAR(p.color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.5f, 1e-5f);
  Frame(0.25f);
  EXPECT_EQ(e->particleCount(), 1);
  Frame(0.25f);
  EXPECT_EQ(e->particleCount(), 0) << "gone once its age reaches its lifetime";
}

TEST_F(EmitterTest, SameSeedSameParticles) {
  auto spray = [this](const char* name, int seed) {
    ParticleEmitter* e = Make(name);
    e->startSpeed = 3;
    e->speedSpread = 1;
    e->spreadAngle = 90;
    e->shapeRadius = 0.5f;
    e->lifetimeSpread = 0.5f;
    // Seeding has to come before Emit, which draws the random values.
    e->SetSeed(seed);
    e->Emit(20);
    return e;
  };
  ParticleEmitter* a = spray("A", 7);
  ParticleEmitter* b = spray("B", 7);
  ParticleEmitter* c = spray("C", 8);
  Frames(3, 0.1f);
  bool same = true, differs = false;
  for (int i = 0; i < 20; ++i) {
    // Lifetimes near 10 s outlast the 0.3 s run, so all 20 indexes stay valid in each emitter.
    const Particle &pa = a->particles()[i], &pb = b->particles()[i], &pc = c->particles()[i];
    same = same && pa.position == pb.position && pa.lifetime == pb.lifetime;
    differs = differs || pa.position != pc.position;
    // Within the cone: 90 degrees around straight up.
    EXPECT_GE(pa.velocity.y, std::abs(pa.velocity.x) - 1e-4f);
    float speed = glm::length(pa.velocity);
    EXPECT_TRUE(speed >= 2 - 1e-4f && speed <= 4 + 1e-4f) << speed;
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(differs);
}

TEST_F(EmitterTest, LocalSpaceParticlesFollowTheEmitter) {
  ParticleEmitter* e = Make();
  e->simulateInLocalSpace = true;
  e->startSpeed = 0;
  e->Emit(1);
  e->transform()->SetPosition({3, 0, 0});
  // The particle was born before the move and has no speed, so only the emitter can carry it to x
  // = 3.
  Frame(0.25f);
  EXPECT_EQ(e->particles()[0].position, Vec3(3, 0, 0));
}

TEST_F(EmitterTest, LoadsFromAuthoredData) {
  Load(R"({"objects": [{"name": "Win", "components": [{"type": "ParticleEmitter",
    "rate": 0, "bursts": [{"time": 0, "count": 12}], "lifetime": 2, "gravity": [0, -9.8],
    "colorOverLife": {"colors": [{"color": "#FFD700", "time": 0}, {"color": "#FFFFFF", "time": 1}],
                      "alphas": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}}]}]})");
  auto* e = SceneManager::Find("Win")->GetComponent<ParticleEmitter>();
  ASSERT_NE(e, nullptr);
  // One frame is enough for the time-0 burst, and with a rate of 0 the 12 come from it alone.
  Frame(0.25f);
  EXPECT_EQ(e->particleCount(), 12);
  EXPECT_FLOAT_EQ(e->gravity.y, -9.8f);
}

}  // namespace
