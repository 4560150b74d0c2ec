// The render-data components as designers write them and as effects behave over frames: materials from
// content, particle bursts, emission, lifetimes, gravity and determinism, and trails that follow and fade.
#include <gtest/gtest.h>

#include "engine/core/GameObject.hpp"
#include "engine/services/Random.hpp"
#include "engine/core/Scene.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/MeshRenderer.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/TextLabel.hpp"
#include "engine/render/TrailRenderer.hpp"
#include "support/TestContent.hpp"

namespace {

using Engine::Vector3;

// Loads components from JSON written for the test, or adds them in code, and steps a runtime to
// watch them change. The content tests check that good data arrives in the fields and that bad
// data throws a ContentError with a telling message. The simulation tests turn times into frame
// counts at 60 frames a second, often with one frame to spare for rounding, so changing a lifetime
// or rate means recomputing the counts and expected sizes beside it.
TEST(MeshRendererContent, MaterialsLoadFromTemplatesWithTheirColourFloatsAndTiling) {
    TestSupport::TempContent content;
    content.Write("templates/Road.json", R"({"name": "Road", "components": [
        {"type": "MeshRenderer", "primitive": "Plane", "sortingOrder": -2, "lit": false,
         "materials": [{"color": "#FF000080", "floats": {"_time": 2.5, "_Checker": 0.2}, "tiling": [2, 40]}, {}]},
        {"type": "TextLabel", "text": "x2", "size": 1.5, "faceCamera": false}]})");
    Engine::Runtime rt;
    Engine::GameObject& road = rt.GetScene().Instantiate("Road");
    auto* r = road.GetComponent<Engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->primitive, Engine::PrimitiveType::Plane);
    EXPECT_EQ(r->sortingOrder, -2);
    EXPECT_FALSE(r->lit);
    ASSERT_EQ(r->materials.size(), 2u);
    // The last two digits of #FF000080 are the alpha: hexadecimal 80 is 128, and 128 / 255 is
    // about 0.502.
    EXPECT_NEAR(r->MainColor().a, 128.0f / 255.0f, 1e-3f);
    EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat("_time"), 2.5f);
    // A name the material does not have yields the fallback passed as second argument.
    EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat("_missing", -1.0f), -1.0f);
    EXPECT_EQ(r->GetMaterial().tiling, Engine::Vector2(2, 40));
    // The empty object in the template must give the same material as one made in code with its
    // defaults.
    EXPECT_EQ(r->materials[1], Engine::Material{});
    // Game code animates a float: the name is kept once, in its place.
    r->GetMaterial().SetFloat("_time", 3.0f);
    // The template named two floats, _time and _Checker; had SetFloat appended instead of
    // overwriting, there would be three.
    EXPECT_EQ(r->GetMaterial().floats.size(), 2u);
    EXPECT_FLOAT_EQ(r->GetMaterial().GetFloat("_time"), 3.0f);
    auto* label = road.GetComponent<Engine::TextLabel>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "x2");
    EXPECT_FALSE(label->faceCamera);
}

TEST(MeshRendererContent, BadRenderDataIsNamedWithItsPath) {
    struct Case {
        const char* component;
        const char* expected;
    };
    // The expected strings are fragments of the message, not all of it, so wording around them may
    // change. The misspelt key is also checked for its full JSON path.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "primitive": "Cone"})", "unknown value 'Cone'"},
        {R"({"type": "MeshRenderer", "materials": [{"colour": "#FFFFFF"}]})", "/components/0/materials/0/colour: unknown key 'colour' of a material"},
        {R"({"type": "MeshRenderer", "materials": [{"tiling": [0, 3]}]})", "tiling must be between 1 and 128"},
        {R"({"type": "MeshRenderer", "materials": [{"floats": [1, 2]}]})", "expected an object of named floats"},
        {R"({"type": "MeshRenderer", "materials": ["red"]})", "expected a material"},
        {R"({"type": "TextLabel", "size": 0})", "size must be a positive number"},
        {R"({"type": "ParticleSystem", "lifetime": 0})", "lifetime must be positive"},
        {R"({"type": "ParticleSystem", "maxParticles": 100000})", "maxParticles must be between 1 and 4096"},
        {R"({"type": "TrailRenderer", "time": -1})", "time must be positive"},
    };
    for (const Case& c : cases) {
        TestSupport::TempContent content;
        // The component under test is the only one in its template, which is why the expected path
        // begins with /components/0.
        content.Write("templates/Bad.json", std::string(R"({"name": "Bad", "components": [)") + c.component + "]}");
        Engine::Runtime rt;
        // Instantiate must throw. If it returns, ADD_FAILURE records the case and the loop goes on
        // to the next; an exception of another type is not caught here and ends the test.
        try {
            rt.GetScene().Instantiate("Bad");
            ADD_FAILURE() << c.component << " loaded";
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.component << "\n" << e.what();
        }
    }
}

// A particle system on its own object in a fresh runtime.
struct Particles {
    // Must stay above obj, whose initialiser already uses the runtime to create the object.
    Engine::Runtime rt;
    Engine::GameObject& obj = rt.GetScene().CreateGameObject("Sparks");
    Engine::ParticleSystem* ps = nullptr;
    // Takes a plain function pointer, so a lambda passed here cannot capture; settings have to be
    // written as constants inside it.
    explicit Particles(void (*setup)(Engine::ParticleSystem&)) {
        auto& p = obj.AddComponent<Engine::ParticleSystem>();
        // The component starts playing when it is added, before the test's settings are in place.
        // Stopping and clearing it removes what that first play sent out, so counts start from
        // zero.
        p.Stop();
        p.Clear();
        setup(p);
        ps = &p;
    }
    void Frames(int n) { TestSupport::StepFrames(rt, n); }
};

TEST(ParticleSystemSim, BurstEmissionLifetimeAndStop) {
    Particles s([](Engine::ParticleSystem& p) {
        p.burstCount = 5;
        p.emissionRate = 30.0f;
        p.lifetime = 0.5f;
    });
    s.ps->Play();
    EXPECT_TRUE(s.ps->IsPlaying());
    // The burst is there as soon as Play returns, before a frame has run.
    EXPECT_EQ(s.ps->Particles().size(), 5u);
    s.Frames(60);   // one second: the burst died after half of it; 30 per second keep 15 alive
    EXPECT_NEAR(static_cast<double>(s.ps->Particles().size()), 15.0, 1.0);
    // Stop ends emission but leaves the flying particles alone, hence not playing yet still alive.
    // The last of them live half a second, 30 frames, and the 31st allows for rounding.
    s.ps->Stop();
    EXPECT_FALSE(s.ps->IsPlaying());
    EXPECT_TRUE(s.ps->IsAlive());
    s.Frames(31);
    EXPECT_TRUE(s.ps->Particles().empty());
    EXPECT_FALSE(s.ps->IsAlive());
}

// An idle system leaves the frame's walk; Play and Emit bring it back, so what they send out flies, emits
// on and dies as it would have had the system never slept.
TEST(ParticleSystemSim, AnIdleSystemSleepsAndPlayOrEmitWakesIt) {
    struct Case {
        const char* name;
        void (*wake)(Engine::ParticleSystem&);
        // For Play, the burst is gone by then and 20 a second times 0.25 s leaves 5. For Emit, the
        // three particles have died and nothing replaces them.
        size_t aliveAfterHalfASecond;   // lifetime 0.25 s, no gravity
    };
    const Case cases[] = {
        {"Play: the burst, then 20 a second", [](Engine::ParticleSystem& p) { p.Play(); }, 5u},
        {"Emit on a stopped system", [](Engine::ParticleSystem& p) { p.Emit(3); }, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Particles s([](Engine::ParticleSystem& p) {
            p.burstCount = 4;
            p.emissionRate = 20.0f;
            p.lifetime = 0.25f;
        });
        s.Frames(3);
        EXPECT_TRUE(s.ps->UpdatesAsleep());
        c.wake(*s.ps);
        EXPECT_FALSE(s.ps->UpdatesAsleep());
        // Copied, because the position in the list changes as the particle flies.
        const Vector3 start = s.ps->Particles().at(0).position;
        // Six frames are a tenth of a second, well within the lifetime of 0.25 s, so the first
        // particle is still the one measured above. With the 24 frames further down they make the
        // half second of the case table.
        s.Frames(6);
        ASSERT_FALSE(s.ps->Particles().empty());
        EXPECT_GT(glm::distance(s.ps->Particles().at(0).position, start), 0.1f);   // it flies
        s.Frames(24);
        EXPECT_EQ(s.ps->Particles().size(), c.aliveAfterHalfASecond);
        s.ps->Stop();
        // 16 frames are about 0.27 s, just past the lifetime, so the last particle sent out before
        // Stop has died as well.
        s.Frames(16);
        EXPECT_FALSE(s.ps->IsAlive());
        EXPECT_TRUE(s.ps->UpdatesAsleep());
    }
}

TEST(ParticleSystemSim, ANonLoopingCycleEndsAfterItsDurationAndTheCapHolds) {
    Particles s([](Engine::ParticleSystem& p) {
        p.looping = false;
        p.duration = 0.5f;
        p.emissionRate = 1000.0f;
        p.maxParticles = 50;
        p.lifetime = 10.0f;
    });
    s.ps->Play();
    s.Frames(20);
    // A third of a second at 1000 a second would give some 333 particles, and with a lifetime of
    // 10 s none has died, so the 50 comes from the cap.
    EXPECT_EQ(s.ps->Particles().size(), 50u);
    s.Frames(20);
    // 40 frames, about 0.67 s, exceed the duration of 0.5 s. Playing ends with the cycle, even
    // though the particles have seconds left to live.
    EXPECT_FALSE(s.ps->IsPlaying());
}

TEST(ParticleSystemSim, GravityPullsDownAndAPausedGameFreezesTheEffect) {
    Particles s([](Engine::ParticleSystem& p) {
        p.burstCount = 1;
        p.emissionRate = 0.0f;
        p.startSpeed = 0.0f;
        p.gravity = 10.0f;
        p.lifetime = 5.0f;
    });
    s.ps->Play();
    s.Frames(30);
    // A copy, so it keeps the position from before the pause for the exact comparison below. With
    // no start speed, gravity alone moved it: 0.5 * 10 * 0.5 * 0.5 is 1.25 down, and the tolerance
    // covers stepping in frames.
    const Engine::Particle p = s.ps->Particles().at(0);
    EXPECT_NEAR(p.position.y, -0.5f * 10.0f * 0.25f, 0.1f);   // half a second of free fall
    Engine::Time::SetTimeScale(0.0f);
    s.Frames(30);
    EXPECT_EQ(s.ps->Particles().at(0).position, p.position);
    // The scale is set through a static call rather than on this runtime, so the test puts it back
    // before it ends.
    Engine::Time::SetTimeScale(1.0f);
}

TEST(ParticleSystemSim, TheSameSeedGivesTheSameParticlesAndEachPlayDrawsOnceFromTheSharedGenerator) {
    auto run = [](uint64_t seed) {
        // Seeding comes before the system is created, because adding the component already draws
        // from the generator.
        Engine::Random::InitState(seed);
        Particles s([](Engine::ParticleSystem& p) {
            p.burstCount = 20;
            p.spreadAngle = 60.0f;
            p.radius = 0.5f;
        });
        s.ps->Play();
        s.Frames(10);
        std::vector<Vector3> out;
        for (const auto& p : s.ps->Particles()) out.push_back(p.position);
        // The next bits show how far the shared generator has advanced, which the check at the end
        // of the test uses.
        return std::make_pair(out, Engine::Random::NextBits());
    };
    auto [a, nextA] = run(42);
    auto [b, nextB] = run(42);
    auto [c, nextC] = run(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    (void)nextB;
    (void)nextC;
    // The game's next random number does not depend on how many particles flew: one draw for the play on
    // awake, one for the test's own Play.
    Engine::Random::InitState(42);
    // These two discarded draws stand for the two plays. The third must equal what followed the
    // run, so the 20 particles took nothing more from the shared generator.
    Engine::Random::NextBits();
    Engine::Random::NextBits();
    EXPECT_EQ(nextA, Engine::Random::NextBits());
}

TEST(TrailRendererSim, KeepsPointsWhileMovingAndForgetsThemAfterItsTime) {
    Engine::Runtime rt;
    auto& obj = rt.GetScene().CreateGameObject("Hand");
    auto& trail = obj.AddComponent<Engine::TrailRenderer>();
    trail.time = 0.5f;
    trail.minVertexDistance = 0.1f;
    TestSupport::StepFrames(rt, 1);
    EXPECT_EQ(trail.Points().size(), 1u);
    TestSupport::StepFrames(rt, 5);   // standing still adds nothing
    EXPECT_EQ(trail.Points().size(), 1u);
    // Each move of 0.5 exceeds the minimum distance of 0.1 and adds a point: 10 plus the first
    // make 11. The whole stretch since the start takes 16 frames, about 0.27 s, so no point has
    // reached its half second yet.
    for (int i = 0; i < 10; ++i) {
        obj.transform().Translate({0, 0, 0.5f});
        TestSupport::StepFrames(rt, 1);
    }
    EXPECT_EQ(trail.Points().size(), 11u);
    // New points go to the back; ten moves of 0.5 put the newest at z 5, with an age of zero.
    EXPECT_EQ(trail.Points().back().position, Vector3(0, 0, 5));
    EXPECT_FLOAT_EQ(trail.AgeFraction(trail.Points().back().time), 0.0f);
    EXPECT_FLOAT_EQ(trail.WidthAt(0.0f), trail.startWidth);
    EXPECT_FLOAT_EQ(trail.WidthAt(1.0f), trail.endWidth);
    // With emission off no points are added, and 31 frames outlast the half second that the newest
    // one has left.
    trail.emitting = false;
    TestSupport::StepFrames(rt, 31);
    EXPECT_TRUE(trail.Points().empty());
}

}  // namespace
