#include "engine/physics/PhysicsWorld.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "engine/content/Layers.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Hooks.hpp"
#include "engine/services/Log.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/Transform.hpp"
#include "engine/physics/AabbTree.hpp"
#include "engine/physics/BroadPhase.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Rigidbody.hpp"
#include "engine/physics/Shape.hpp"

namespace Engine {

namespace {

// A collider as the world saw it at its last refresh.
struct Proxy {
    Collider* collider = nullptr;   // set while registered; a registered collider is never freed
    Transform* transform = nullptr; // the collider's own, fixed for its life
    uint64_t id = 0;
    uint64_t chainKey = 0;          // parents and body version `body` was found with
    uint64_t bodyVersion = 0;
    Shape shape;
    // Any body's death changes the version, so while chain and version match this body is alive.
    Rigidbody* body = nullptr;
    int layer = 0;
    bool trigger = false;
    bool valid = false;             // finite shape
    bool cached = false;            // matrix and inputs below made `shape`
    Matrix4 matrix{0.0f};
    Collider::ShapeInputs inputs{};
    // The step whose sweep starts from the place kept in Impl::from: the collider has moved since the
    // step before it.
    uint64_t movedAt = 0;
    uint64_t changedAt = 0;         // the step whose refresh found a new shape
    bool sweptBounds = false;       // `bounds` hold the whole move, not just its end
    Bounds bounds;                  // what the broad phase and the still trees know it by
    // Where it is kept: among the awake (re-read and paired every step) or in a still tree (touched
    // only when it changes), or nowhere while its shape is not finite.
    enum class Place : uint8_t { None, Awake, Still } place = Place::None;
    bool queued = false;            // its object moved or it changed since it was last re-read
    bool stillBody = false;         // which still tree: with a body or without
    BroadPhase::Handle awakeHandle = 0;
    uint32_t awakeIndex = 0;
    uint32_t bodiedIndex = kNotListed;   // in Impl::bodied while it has a body
    uint32_t nearSlot = kNotListed;      // in Impl::nears while awake and paired with the still trees
    static constexpr uint32_t kNotListed = ~0u;
};

bool KeyLess(uint64_t a1, uint64_t b1, uint64_t a2, uint64_t b2) { return a1 < a2 || (a1 == a2 && b1 < b2); }

// A trigger pair that overlapped at the last step. Ids order the pair; Refs survive their colliders.
struct PairRecord {
    uint64_t a = 0, b = 0;
    uint32_t ha = 0, hb = 0;   // the proxies' handles, while their ids still match
    Ref<Collider> ca, cb;
};
// A trigger candidate of this step: overlapping at its end, or moving relative to each other.
struct PairKey {
    uint64_t a, b;
    uint32_t ha, hb;
    bool overlaps;
    bool moved;
};
// One enter or exit of this step, delivered in the order the colliders met: by the fraction of the step
// at which it happened; at the same moment, exits of pairs that overlapped before the step, then enters,
// then exits of pairs met within the step; then by pair.
struct TriggerEvent {
    enum class Kind : uint8_t { Exit, Enter, EnterPassing, ExitPassing };
    float at;
    Kind kind;
    uint32_t index;   // into the exits, the kept pairs or the pairs passed through, by kind
    uint64_t a, b;
    int Rank() const { return kind == Kind::Exit ? 0 : kind == Kind::ExitPassing ? 2 : 1; }
    bool operator<(const TriggerEvent& o) const {
        if (at != o.at) return at < o.at;
        if (Rank() != o.Rank()) return Rank() < o.Rank();
        return KeyLess(a, b, o.a, o.b);
    }
};

bool RayHitsBounds(const Vector3& o, const Vector3& d, float maxDistance, const Bounds& b) {
    float tmin = 0.0f, tmax = maxDistance;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < 1e-12f) {
            if (o[i] < b.min[i] || o[i] > b.max[i]) return false;
            continue;
        }
        float inv = 1.0f / d[i];
        float t1 = (b.min[i] - o[i]) * inv, t2 = (b.max[i] - o[i]) * inv;
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

std::string NameOf(const Component& c) { return c.TypeName() + " on '" + c.gameObject().Name() + "'"; }

}  // namespace

struct PhysicsWorld::Impl {
    explicit Impl(Runtime& r) : rt(r) {
        std::fill(std::begin(layerMasks), std::end(layerMasks), ~0u);
        // The project's layer table: a world starts with its ignored pairs (code may change them later).
        for (const auto& [a, b] : Layers::IgnoredPairs()) {
            layerMasks[a] &= ~(1u << b);
            layerMasks[b] &= ~(1u << a);
        }
    }

    Runtime& rt;
    Runtime::SystemId system = 0;
    // Colliders that moved or changed lately sit in `awake`, a sort-and-sweep list re-read every step;
    // the rest stand in two trees (without and with a body) that change only when one of them does.
    // A step pairs the awake with each other and queries the trees with each awake one's box, so still
    // colliders cost nothing, however many there are.
    BroadPhase awake;
    std::vector<uint32_t> awakeOwner;        // awake handle -> proxy
    std::vector<uint32_t> awakeList;         // the awake proxies
    AabbTree still[2];                       // [0] without a body, [1] with one
    std::vector<std::pair<uint32_t, Bounds>> settling[2];
    uint64_t stillVersion = 1;               // changes whenever a still tree does
    struct Near {
        Bounds grown;
        uint64_t version = 0;                // stillVersion when `found` was made
        bool body = false;                   // whether the tree without bodies was asked too
        std::vector<uint32_t> found;
    };
    static constexpr float kNearMargin = 1.0f;
    std::vector<Near> nears;
    std::vector<uint32_t> freeNear;
    std::vector<uint32_t> queued;            // woken since the last step (see Proxy::queued)
    std::vector<uint32_t> bodied;            // proxies with a body, for body changes and push-outs
    std::vector<uint32_t> freeHandles;
    size_t registered = 0;
    uint64_t bodyVersion = 0;                // Rigidbody::Version() at the last step
    bool wakeAll = false;                    // layer rules changed: every pair is judged again
    bool continuous = true;
    std::vector<Proxy> proxies;              // indexed by proxy handle
    // Where each moved collider's shape stood at the last step (see Proxy::movedAt); kept apart from the
    // proxies, since most of a road never moves and should not pay for it in every step's walk.
    std::vector<Shape> from;
    std::vector<uint32_t> fresh;   // registered since the last refresh
    std::vector<Rigidbody*> bodies;          // registration order; a registered body is never freed
    uint64_t nextId = 1;
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    uint32_t layerMasks[32];
    bool queriesHitTriggers = true;
    BroadPhaseMode mode = BroadPhaseMode::SortAndSweep;
    bool stepping = false;
    uint64_t stepNumber = 1;                 // of the coming (or running) step
    Stats stats;

    std::vector<PairRecord> previous;        // sorted by (a, b)
    // Scratch, kept to avoid allocating every step.
    std::vector<BroadPhase::Pair> candidates, awakePairs;
    std::vector<std::pair<uint32_t, uint32_t>> contacts, triggerCandidates;
    std::vector<PairKey> current;
    std::vector<PairRecord> nextPrevious, exits, passed;
    std::vector<TriggerEvent> events;
    std::vector<Rigidbody*> pushed;

    // ---- where proxies are kept ----

    static BroadPhase::Group GroupOf(const Proxy& p) {
        return !p.valid ? BroadPhase::Group::Off : p.body ? BroadPhase::Group::Body : BroadPhase::Group::Fixed;
    }

    void Queue(uint32_t h) {
        Proxy& p = proxies[h];
        if (!p.collider || p.queued) return;
        p.queued = true;
        queued.push_back(h);
    }

    void LeaveStill(Proxy& p) {
        if (p.place != Proxy::Place::Still) return;
        ++stillVersion;
        still[p.stillBody].Remove(static_cast<uint32_t>(&p - proxies.data()));
        p.place = Proxy::Place::None;
    }

    // Into the awake list, to be re-read and paired in every step until it stays unchanged for one.
    void Wake(uint32_t h) {
        Proxy& p = proxies[h];
        if (p.place == Proxy::Place::Awake) return;
        LeaveStill(p);
        p.place = Proxy::Place::Awake;
        p.awakeHandle = awake.Add(p.bounds, GroupOf(p));
        if (p.awakeHandle >= awakeOwner.size()) awakeOwner.resize(p.awakeHandle + 1);
        awakeOwner[p.awakeHandle] = h;
        p.awakeIndex = static_cast<uint32_t>(awakeList.size());
        awakeList.push_back(h);
    }

    void LeaveAwake(Proxy& p) {
        if (p.place != Proxy::Place::Awake) return;
        ForgetNear(p);
        awake.Remove(p.awakeHandle);
        uint32_t last = awakeList.back();
        awakeList[p.awakeIndex] = last;
        proxies[last].awakeIndex = p.awakeIndex;
        awakeList.pop_back();
        p.place = Proxy::Place::None;
    }

    // Out of the awake list into its still tree (or nowhere, while its shape is not finite); the trees
    // take them all at once at the end of SettleUnchanged.
    void Settle(uint32_t h) {
        Proxy& p = proxies[h];
        LeaveAwake(p);
        if (!p.valid) return;
        p.stillBody = p.body != nullptr;
        p.place = Proxy::Place::Still;
        settling[p.stillBody].emplace_back(h, p.bounds);
    }

    void SetBounds(uint32_t h, const Bounds& b) {
        Proxy& p = proxies[h];
        p.bounds = b;
        if (p.place == Proxy::Place::Awake) awake.SetBounds(p.awakeHandle, b);
    }

    void ListBodied(uint32_t h, bool listed) {
        Proxy& p = proxies[h];
        if (listed == (p.bodiedIndex != Proxy::kNotListed)) return;
        if (listed) {
            p.bodiedIndex = static_cast<uint32_t>(bodied.size());
            bodied.push_back(h);
        } else {
            uint32_t last = bodied.back();
            bodied[p.bodiedIndex] = last;
            proxies[last].bodiedIndex = p.bodiedIndex;
            bodied.pop_back();
            p.bodiedIndex = Proxy::kNotListed;
        }
    }

    // Calls visit(handle) for every awake or still proxy (finite shape) whose bounds meet `region`.
    template <class F>
    void QueryAll(const Bounds& region, F&& visit) {
        awake.Query(region, [&](BroadPhase::Handle a) { visit(awakeOwner[a]); });
        still[0].Query(region, visit);
        still[1].Query(region, visit);
    }

    // ---- colliders ----

    int LayerOf(Collider& c) {
        int layer = c.gameObject().Layer();
        if (layer < 0 || layer > 31) {
            c.WarnOnce(Collider::BadLayer, "layer outside 0..31 is treated as layer 0");
            return 0;
        }
        return layer;
    }

    // Re-reads a collider: it joins the awake for this step (and stays there while it keeps changing).
    void Refresh(uint32_t h) {
        Wake(h);
        Proxy& p = proxies[h];
        p.queued = false;
        Collider& c = *p.collider;
        const Transform& t = *p.transform;
        uint64_t key = Collider::ChainKey(t);
        if (key != p.chainKey || Rigidbody::Version() != p.bodyVersion) {
            p.body = c.AttachedRigidbody();
            p.chainKey = key;
            p.bodyVersion = Rigidbody::Version();
            ListBodied(h, p.body != nullptr);
        }
        p.layer = LayerOf(c);
        p.trigger = c.isTrigger;
        const Matrix4& m = t.LocalToWorldMatrix();
        Collider::ShapeInputs inputs;
        c.GetShapeInputs(inputs);
        bool same = p.cached && std::memcmp(&m, &p.matrix, sizeof m) == 0 &&
                    std::memcmp(inputs, p.inputs, sizeof inputs) == 0;
        if (!same) {
            // However it was moved (by its body, by a parent, or put there by game code), the way from the
            // last step's place is what the coming step sweeps.
            if (continuous && p.valid && p.movedAt != stepNumber) {
                from[h] = p.shape;
                p.movedAt = stepNumber;
            }
            p.changedAt = stepNumber;
            p.shape = c.ComputeShape(m, t.Rotation(), t.LossyScale());
            p.matrix = m;
            std::memcpy(p.inputs, inputs, sizeof inputs);
            p.cached = true;
            p.valid = p.shape.IsFinite();
            if (p.valid) {
                c.ClearWarning(Collider::NonFiniteShape);
                Bounds bounds = p.shape.WorldBounds();
                p.sweptBounds = p.movedAt == stepNumber;
                if (p.sweptBounds) bounds.Encapsulate(from[h].WorldBounds());
                SetBounds(h, bounds);
            } else {
                p.movedAt = 0;
                c.WarnOnce(Collider::NonFiniteShape,
                           "non-finite position, rotation, scale or size: left out of physics until it is finite");
            }
        } else if (p.sweptBounds && p.movedAt != stepNumber) {
            // Still again: back to the bounds of where it stands.
            p.sweptBounds = false;
            SetBounds(h, p.shape.WorldBounds());
        }
        awake.SetGroup(p.awakeHandle, GroupOf(p));
    }

    // Re-reads what may have changed since the last step: the awake, the woken and the new.
    void RefreshChanged() {
        if (Rigidbody::Version() != bodyVersion) {
            // A body came or went somewhere: the colliders that had one find theirs again.
            bodyVersion = Rigidbody::Version();
            for (uint32_t h : bodied) Queue(h);
        }
        // Brute force re-reads everything as well, so it checks that no change goes unseen.
        if (wakeAll || mode == BroadPhaseMode::BruteForce) {
            wakeAll = false;
            for (uint32_t h = 0; h < proxies.size(); ++h) Queue(h);
        }
        for (uint32_t h : queued)
            if (proxies[h].collider && proxies[h].queued) Wake(h);
        queued.clear();
        for (uint32_t h : fresh)
            if (h < proxies.size() && proxies[h].collider) Wake(h);
        fresh.clear();
        for (size_t i = 0; i < awakeList.size(); ++i) Refresh(awakeList[i]);
    }

    void RefreshFresh() {
        for (uint32_t h : fresh)
            if (h < proxies.size() && proxies[h].collider) Refresh(h);
        fresh.clear();
    }

    // After a step: what did not change in it goes back to the still trees. Bodies that physics moves
    // stay awake, since their contacts are judged in every step.
    void SettleUnchanged() {
        for (size_t i = 0; i < awakeList.size();) {
            uint32_t h = awakeList[i];
            const Proxy& p = proxies[h];
            if (p.changedAt == stepNumber || p.queued || Simulated(p.body)) {
                ++i;
                continue;
            }
            Settle(h);   // swaps the last awake one into place i
        }
        for (int t = 0; t < 2; ++t) {
            if (settling[t].empty()) continue;
            ++stillVersion;
            still[t].InsertMany(settling[t]);
            settling[t].clear();
        }
    }

    bool LayersCollide(int a, int b) const { return (layerMasks[a] >> b) & 1u; }

    static bool Simulated(const Rigidbody* b) { return b && b->_world && !b->isKinematic; }

    // ---- bodies ----

    void Integrate(Rigidbody& b, float dt) {
        Transform& t = b.transform();
        auto applyMoves = [&] {
            if (b._hasMovePosition) t.SetPosition(b._movePosition);
            if (b._hasMoveRotation) t.SetRotation(b._moveRotation);
            b._hasMovePosition = b._hasMoveRotation = false;
        };
        auto clearGathered = [&] { b._accel = b._deltaV = b._angularAccel = b._deltaW = Vector3(0.0f); };
        if (b.isKinematic || b._sleeping) {
            clearGathered();
            applyMoves();
            return;
        }
        Vector3 v = b._velocity + b._deltaV + (b._accel + (b.useGravity ? gravity : Vector3(0.0f))) * dt;
        Vector3 w = b._angularVelocity + b._deltaW + b._angularAccel * dt;
        clearGathered();
        float drag = b.drag, angularDrag = b.angularDrag;
        if (!(drag >= 0.0f)) {
            b.WarnOnce(Rigidbody::BadDrag, "drag must not be negative; 0 is used");
            drag = 0.0f;
        }
        if (!(angularDrag >= 0.0f)) {
            b.WarnOnce(Rigidbody::BadDrag, "drag must not be negative; 0 is used");
            angularDrag = 0.0f;
        }
        // Damping as 1 / (1 + k·dt): stable for any drag, and drag 0 changes nothing.
        v *= 1.0f / (1.0f + drag * dt);
        w *= 1.0f / (1.0f + angularDrag * dt);
        float wl = glm::length(w);
        if (wl > b._maxAngularVelocity && wl > 0.0f) w *= b._maxAngularVelocity / wl;
        ApplyConstraints(b, v, w);
        if (!Math::IsFinite(v) || !Math::IsFinite(w)) {
            Log::Error(NameOf(b) + ": velocity became non-finite; the body is stopped");
            v = w = Vector3(0.0f);
        }
        b._velocity = v;
        b._angularVelocity = w;
        if (v != Vector3(0.0f)) t.SetPosition(t.Position() + v * dt);
        float angle = glm::length(w) * dt;
        if (angle > 0.0f) t.SetRotation(glm::normalize(Math::AngleAxis(angle * Math::Rad2Deg, w) * t.Rotation()));
        applyMoves();
    }

    static void ApplyConstraints(const Rigidbody& b, Vector3& v, Vector3& w) {
        using C = RigidbodyConstraints;
        const C c = b.constraints;
        if (HasAny(c, C::FreezePositionX)) v.x = 0.0f;
        if (HasAny(c, C::FreezePositionY)) v.y = 0.0f;
        if (HasAny(c, C::FreezePositionZ)) v.z = 0.0f;
        if (HasAny(c, C::FreezeRotationX)) w.x = 0.0f;
        if (HasAny(c, C::FreezeRotationY)) w.y = 0.0f;
        if (HasAny(c, C::FreezeRotationZ)) w.z = 0.0f;
    }

    // Dynamic bodies leave solid colliders that cannot move (no body, or a kinematic one) along the
    // shortest way out, and lose the part of their velocity that points into them. No friction, no
    // bounce, and dynamic bodies pass through each other: there is no stacking solver.
    void ResolveContacts() {
        std::sort(contacts.begin(), contacts.end(), [&](const auto& x, const auto& y) {
            return KeyLess(proxies[x.first].id, proxies[x.second].id, proxies[y.first].id, proxies[y.second].id);
        });
        pushed.clear();
        using C = RigidbodyConstraints;
        for (auto [hd, hs] : contacts) {
            Proxy& d = proxies[hd];
            Proxy& s = proxies[hs];
            Rigidbody& b = *d.body;
            Vector3 n;
            float depth;
            if (!Shape::Penetration(d.shape.Translated(b._push), s.shape, n, depth) || !(depth > 0.0f)) continue;
            if (!std::isfinite(depth) || !Math::IsFinite(n)) continue;   // shapes so far out that the maths overflowed
            Vector3 move = n * depth;
            if (HasAny(b.constraints, C::FreezePositionX)) move.x = 0.0f;
            if (HasAny(b.constraints, C::FreezePositionY)) move.y = 0.0f;
            if (HasAny(b.constraints, C::FreezePositionZ)) move.z = 0.0f;
            b._push += move;
            float vn = glm::dot(b._velocity, n);
            if (vn < 0.0f) b._velocity -= n * vn;
            if (!b._pushed) {
                b._pushed = true;
                pushed.push_back(&b);
            }
            ++stats.contacts;
        }
        if (pushed.empty()) return;
        for (Rigidbody* b : pushed) {
            Transform& t = b->transform();
            t.SetPosition(t.Position() + b->_push);
        }
        // The bodies' colliders move with them, triggers included.
        for (uint32_t h : bodied) {
            Proxy& p = proxies[h];
            if (!p.collider || !p.body || !p.body->_pushed || !p.valid) continue;
            p.shape = p.shape.Translated(p.body->_push);
            p.cached = false;   // the transform moved under it
            SetBounds(h, p.shape.WorldBounds());
        }
        for (Rigidbody* b : pushed) {
            b->_push = Vector3(0.0f);
            b->_pushed = false;
        }
    }

    // ---- triggers ----

    // Each side hears the other collider. Liveness is checked before every single call, since any call
    // may destroy or disable either collider.
    void Deliver(const PairRecord& r, bool enter) {
        Collider* a = r.ca.Get();
        Collider* b = r.cb.Get();
        if (!a || !b) return;
        auto stillOn = [&] {
            if (!r.ca || !r.cb) return false;
            return !enter || (a->_proxyId == r.a && b->_proxyId == r.b);
        };
        auto sendTo = [&](const Ref<GameObject>& objRef, Collider& other) {
            GameObject* obj = objRef.Get();
            if (!obj) return;
            // Components added by a callback hear only later events.
            const size_t n = obj->Components().size();
            for (size_t i = 0; i < n; ++i) {
                if (!stillOn() || !objRef || i >= obj->Components().size()) return;
                Component* c = obj->Components()[i].get();
                if (!c->IsAlive() || !c->IsActiveAndEnabled()) continue;
                if (enter)
                    Hooks::Invoke(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
                else
                    Hooks::Invoke(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
            }
        };
        auto side = [&](Collider& self, Collider& other) {
            Ref<GameObject> own(&self.gameObject());
            Rigidbody* body = self.AttachedRigidbody();
            Ref<GameObject> bodyObject(body && &body->gameObject() != &self.gameObject() ? &body->gameObject() : nullptr);
            sendTo(own, other);
            if (!bodyObject.IsEmpty()) sendTo(bodyObject, other);
        };
        side(*a, *b);
        if (stillOn()) side(*b, *a);
    }

    Vector3 Moved(uint32_t h) const {
        const Proxy& p = proxies[h];
        return p.movedAt == stepNumber ? p.shape.center - from[h].center : Vector3(0.0f);
    }

    // Whether the pair touched on this step's way, and at which fractions of the step it met and left.
    // The first collider slides by the difference of the two moves past the second where it stands now.
    bool SweepPair(const PairKey& k, float& enter, float& exit) const {
        const Proxy& a = proxies[k.ha];
        const Proxy& b = proxies[k.hb];
        const Vector3 move = Moved(k.ha) - Moved(k.hb);
        return Shape::Sweep(a.shape.Translated(-move), move, b.shape, enter, exit);
    }

    bool StillPaired(const PairRecord& r) const {
        const Collider* a = r.ca.Get();
        const Collider* b = r.cb.Get();
        return a && b && a->_proxyId == r.a && b->_proxyId == r.b;
    }

    void AddExit(float at, PairRecord&& r) {
        events.push_back({at, TriggerEvent::Kind::Exit, static_cast<uint32_t>(exits.size()), r.a, r.b});
        exits.push_back(std::move(r));
    }

    PairRecord Record(const PairKey& k) const {
        return {k.a, k.b, k.ha, k.hb, Ref<Collider>(proxies[k.ha].collider), Ref<Collider>(proxies[k.hb].collider)};
    }

    // A pair that overlapped at the last step and of which neither side was re-read in this one: it still
    // overlaps, and nothing is to be told.
    bool Unchanged(const PairRecord& r) const {
        const Proxy& a = proxies[r.ha];
        const Proxy& b = proxies[r.hb];
        return a.id == r.a && b.id == r.b && a.place == Proxy::Place::Still && b.place == Proxy::Place::Still;
    }

    void UpdateTriggers() {
        using Kind = TriggerEvent::Kind;
        current.clear();
        for (auto [ha, hb] : triggerCandidates) {
            const Proxy& a = proxies[ha];
            const Proxy& b = proxies[hb];
            const bool overlaps = Shape::Overlap(a.shape, b.shape);
            const bool moved = Moved(ha) != Moved(hb);
            if (!overlaps && !moved) continue;
            if (overlaps) ++stats.triggerPairs;
            if (a.id < b.id) current.push_back({a.id, b.id, ha, hb, overlaps, moved});
            else current.push_back({b.id, a.id, hb, ha, overlaps, moved});
        }
        std::sort(current.begin(), current.end(),
                  [](const PairKey& x, const PairKey& y) { return KeyLess(x.a, x.b, y.a, y.b); });

        nextPrevious.clear();
        exits.clear();
        passed.clear();
        events.clear();
        size_t i = 0, j = 0;
        while (i < current.size() || j < previous.size()) {
            const bool haveOld = j < previous.size();
            if (haveOld && (i == current.size() || KeyLess(previous[j].a, previous[j].b, current[i].a, current[i].b))) {
                if (Unchanged(previous[j])) {
                    ++stats.triggerPairs;
                    nextPrevious.push_back(std::move(previous[j++]));
                    continue;
                }
                // No longer a candidate (disabled, destroyed, out of reach, not a trigger any more): it left
                // before anything else happened in the step.
                AddExit(0.0f, std::move(previous[j++]));
                continue;
            }
            const PairKey& k = current[i++];
            float enter = 0.0f, exit = 0.0f;
            if (haveOld && previous[j].a == k.a && previous[j].b == k.b) {
                PairRecord& r = previous[j++];
                if (k.overlaps) nextPrevious.push_back(std::move(r));
                else AddExit(k.moved && SweepPair(k, enter, exit) ? exit : 0.0f, std::move(r));
            } else if (k.overlaps) {
                float at = 0.0f;
                if (k.moved) at = SweepPair(k, enter, exit) ? enter : 1.0f;
                events.push_back({at, Kind::Enter, static_cast<uint32_t>(nextPrevious.size()), k.a, k.b});
                nextPrevious.push_back(Record(k));
            } else if (SweepPair(k, enter, exit)) {
                // Met and left within this one step: both are told, in that order.
                events.push_back({enter, Kind::EnterPassing, static_cast<uint32_t>(passed.size()), k.a, k.b});
                events.push_back({exit, Kind::ExitPassing, static_cast<uint32_t>(passed.size()), k.a, k.b});
                passed.push_back(Record(k));
            }
        }
        std::swap(previous, nextPrevious);
        for (const TriggerEvent& e : events) {
            if (e.kind == Kind::Enter || e.kind == Kind::EnterPassing) ++stats.enters;
            else ++stats.exits;
        }
        std::sort(events.begin(), events.end());
        SettleUnchanged();
        // This step has seen everything: what moves from here on is swept by the next one.
        ++stepNumber;

        // From here on game code runs: only the records (Refs and ids) are used.
        bool dropped = false;
        for (const TriggerEvent& e : events) {
            switch (e.kind) {
                case Kind::Exit: Deliver(exits[e.index], false); break;
                case Kind::Enter:
                case Kind::EnterPassing: {
                    PairRecord& r = e.kind == Kind::Enter ? previous[e.index] : passed[e.index];
                    if (!StillPaired(r)) {
                        // Gone or disabled before anyone heard the enter: no exit will follow either.
                        r.a = r.b = 0;
                        dropped = dropped || e.kind == Kind::Enter;
                        break;
                    }
                    Deliver(r, true);
                    break;
                }
                case Kind::ExitPassing:
                    if (passed[e.index].a != 0) Deliver(passed[e.index], false);
                    break;
            }
        }
        if (dropped) std::erase_if(previous, [](const PairRecord& r) { return r.a == 0; });
        exits.clear();
        passed.clear();
    }

    // Pairs of proxies whose bounds meet, except pairs without a body on either side: the awake among
    // themselves and each awake one against the still trees (the still never pair with each other: one
    // that changes is awake). Brute force tries every pair instead.
    void FindCandidates() {
        candidates.clear();
        if (mode == BroadPhaseMode::BruteForce) {
            for (uint32_t a = 0; a < proxies.size(); ++a) {
                const Proxy& pa = proxies[a];
                if (!pa.collider || !pa.valid) continue;
                for (uint32_t b = a + 1; b < proxies.size(); ++b) {
                    const Proxy& pb = proxies[b];
                    if (!pb.collider || !pb.valid || (!pa.body && !pb.body)) continue;
                    if (pa.bounds.Intersects(pb.bounds)) candidates.emplace_back(a, b);
                }
            }
            return;
        }
        awakePairs.clear();
        awake.FindPairs(awakePairs);
        for (auto [a, b] : awakePairs) candidates.emplace_back(awakeOwner[a], awakeOwner[b]);
        for (uint32_t h : awakeList) {
            Proxy& p = proxies[h];
            if (!p.valid) continue;
            const Near& near = NearOf(h);
            for (uint32_t other : near.found)
                if (proxies[other].bounds.Intersects(p.bounds)) candidates.emplace_back(h, other);
        }
    }

    // The still colliders around an awake one, found with a box grown by a margin: while its bounds
    // stay inside that box and the trees have not changed, the list holds everything its bounds can meet,
    // so a collider that moves a little each step asks the trees only every few steps.
    Near& NearOf(uint32_t h) {
        Proxy& p = proxies[h];
        if (p.nearSlot == Proxy::kNotListed) {
            if (freeNear.empty()) {
                p.nearSlot = static_cast<uint32_t>(nears.size());
                nears.emplace_back();
            } else {
                p.nearSlot = freeNear.back();
                freeNear.pop_back();
            }
            nears[p.nearSlot].version = 0;
        }
        Near& n = nears[p.nearSlot];
        const bool body = p.body != nullptr;
        const bool inside = glm::all(glm::greaterThanEqual(p.bounds.min, n.grown.min)) &&
                            glm::all(glm::lessThanEqual(p.bounds.max, n.grown.max));
        if (n.version == stillVersion && n.body == body && inside) return n;
        n.grown = p.bounds;
        n.grown.Expand(kNearMargin);
        n.body = body;
        n.version = stillVersion;
        n.found.clear();
        auto add = [&](uint32_t other) { n.found.push_back(other); };
        still[1].Query(n.grown, add);
        if (body) still[0].Query(n.grown, add);
        return n;
    }

    void ForgetNear(Proxy& p) {
        if (p.nearSlot == Proxy::kNotListed) return;
        freeNear.push_back(p.nearSlot);
        p.nearSlot = Proxy::kNotListed;
    }

    void Step(float dt) {
        stats = Stats{};
        for (Rigidbody* b : bodies) {
            // A body that starts being simulated has its contacts judged from now on, moving or not.
            bool simulated = Simulated(b);
            if (simulated && !b->_wasSimulated)
                for (Collider* c : b->gameObject().GetComponentsInChildren<Collider>())
                    if (c->_world == b->_world) Queue(c->_proxy);
            b->_wasSimulated = simulated;
            Integrate(*b, dt);
        }
        RefreshChanged();
        FindCandidates();
        stats.candidatePairs = candidates.size();
        stats.colliders = registered;
        stats.bodies = bodies.size();

        contacts.clear();
        triggerCandidates.clear();
        for (auto [ha, hb] : candidates) {
            const Proxy& a = proxies[ha];
            const Proxy& b = proxies[hb];
            if (a.body && a.body == b.body) continue;
            if (!LayersCollide(a.layer, b.layer)) continue;
            if (a.trigger || b.trigger) {
                if (a.body || b.body) triggerCandidates.emplace_back(ha, hb);
                continue;
            }
            bool dynA = Simulated(a.body), dynB = Simulated(b.body);
            if (dynA && !dynB) contacts.emplace_back(ha, hb);
            else if (dynB && !dynA) contacts.emplace_back(hb, ha);
        }
        ResolveContacts();
        UpdateTriggers();
    }

    // ---- queries ----

    bool HitsTriggers(QueryTriggerInteraction q) const {
        return q == QueryTriggerInteraction::Collide || (q == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    }

    bool Accept(const Proxy& p, int layerMask, bool triggers) const {
        return p.collider && p.valid && p.collider->IsAlive() && ((static_cast<uint32_t>(layerMask) >> p.layer) & 1u) &&
               (!p.trigger || triggers);
    }

    // Checks a cast's input; false when it can hit nothing.
    static bool PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance, float radius,
                            Vector3& dir) {
        if (!Math::IsFinite(origin) || !Math::IsFinite(direction) || std::isnan(maxDistance) || !std::isfinite(radius)) {
            Log::Warning("Physics query refused: non-finite origin, direction, distance or radius");
            return false;
        }
        float len = glm::length(direction);
        if (!(len > 1e-12f) || maxDistance < 0.0f || radius < 0.0f) return false;
        dir = direction / len;
        return true;
    }

    // Candidates whose bounds the cast (grown by `inflate`) passes through.
    template <class F>
    void CastCandidates(const Vector3& o, const Vector3& d, float maxDistance, float inflate, int layerMask,
                        bool triggers, F&& visit) {
        RefreshFresh();
        Bounds region;
        for (int i = 0; i < 3; ++i) {
            float end = d[i] == 0.0f ? o[i] : (std::isinf(maxDistance) ? (d[i] > 0 ? Math::Infinity : -Math::Infinity) : o[i] + d[i] * maxDistance);
            region.min[i] = std::min(o[i], end) - inflate;
            region.max[i] = std::max(o[i], end) + inflate;
        }
        QueryAll(region, [&](uint32_t h) {
            const Proxy& p = proxies[h];
            if (!Accept(p, layerMask, triggers)) return;
            Bounds b = p.bounds;
            b.Expand(inflate);
            if (RayHitsBounds(o, d, maxDistance, b)) visit(p);
        });
    }

    static void SortHits(std::vector<std::pair<RaycastHit, uint64_t>>& hits) {
        std::sort(hits.begin(), hits.end(), [](const auto& x, const auto& y) {
            return x.first.distance < y.first.distance || (x.first.distance == y.first.distance && x.second < y.second);
        });
    }

    std::vector<std::pair<RaycastHit, uint64_t>> RayHits(const Vector3& origin, const Vector3& direction,
                                                         float maxDistance, int layerMask,
                                                         QueryTriggerInteraction q) {
        std::vector<std::pair<RaycastHit, uint64_t>> hits;
        Vector3 d;
        if (!PrepareCast(origin, direction, maxDistance, 0.0f, d)) return hits;
        CastCandidates(origin, d, maxDistance, 0.0f, layerMask, HitsTriggers(q), [&](const Proxy& p) {
            float t;
            Vector3 n;
            if (!p.shape.Raycast(origin, d, maxDistance, t, n)) return;
            hits.push_back({RaycastHit{origin + d * t, n, t, p.collider}, p.id});
        });
        SortHits(hits);
        return hits;
    }

    std::vector<std::pair<RaycastHit, uint64_t>> SphereHits(const Vector3& origin, float radius,
                                                            const Vector3& direction, float maxDistance,
                                                            int layerMask, QueryTriggerInteraction q) {
        std::vector<std::pair<RaycastHit, uint64_t>> hits;
        Vector3 d;
        if (!PrepareCast(origin, direction, maxDistance, radius, d)) return hits;
        CastCandidates(origin, d, maxDistance, radius, layerMask, HitsTriggers(q), [&](const Proxy& p) {
            float t;
            if (!p.shape.SphereCast(origin, radius, d, maxDistance, t)) return;
            RaycastHit hit;
            hit.distance = t;
            hit.collider = p.collider;
            Vector3 c = origin + d * t;
            hit.point = p.shape.ClosestPoint(c);
            Vector3 n = c - hit.point;
            float len = glm::length(n);
            hit.normal = t > 0.0f && len > 1e-6f ? n / len : -d;
            hits.push_back({hit, p.id});
        });
        SortHits(hits);
        return hits;
    }
};

// ==================================================================== the service

PhysicsWorld::PhysicsWorld(Runtime& rt) : _impl(std::make_unique<Impl>(rt)) {
    _impl->system = rt.AddSystem(FramePhase::Physics, "physics", [this] { Step(Time::FixedDeltaTime()); });
}

PhysicsWorld::~PhysicsWorld() {
    _impl->rt.RemoveSystem(_impl->system);
    for (Proxy& p : _impl->proxies)
        if (p.collider) p.collider->_world = nullptr;
    for (Rigidbody* b : _impl->bodies) b->_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->Service<PhysicsWorld>() : nullptr;
}

Vector3 PhysicsWorld::Gravity() const { return _impl->gravity; }
void PhysicsWorld::SetGravity(const Vector3& g) {
    if (!Math::IsFinite(g)) {
        Log::Error("PhysicsWorld: refused a non-finite gravity");
        return;
    }
    _impl->gravity = g;
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("IgnoreLayerCollision: layers are 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    if (ignore == _impl->LayersCollide(a, b)) _impl->wakeAll = true;
    if (ignore) {
        _impl->layerMasks[a] &= ~(1u << b);
        _impl->layerMasks[b] &= ~(1u << a);
    } else {
        _impl->layerMasks[a] |= 1u << b;
        _impl->layerMasks[b] |= 1u << a;
    }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !_impl->LayersCollide(a, b);
}

bool PhysicsWorld::QueriesHitTriggers() const { return _impl->queriesHitTriggers; }
void PhysicsWorld::SetQueriesHitTriggers(bool hit) { _impl->queriesHitTriggers = hit; }
void PhysicsWorld::SetBroadPhaseMode(BroadPhaseMode mode) { _impl->mode = mode; }
bool PhysicsWorld::Continuous() const { return _impl->continuous; }
void PhysicsWorld::SetContinuous(bool on) { _impl->continuous = on; }
void PhysicsWorld::Changed(Collider& c) {
    if (c._world == this) _impl->Queue(c._proxy);
}
PhysicsWorld::BroadPhaseMode PhysicsWorld::GetBroadPhaseMode() const { return _impl->mode; }
const PhysicsWorld::Stats& PhysicsWorld::LastStep() const { return _impl->stats; }

void PhysicsWorld::Step(float dt) {
    if (_impl->stepping) {
        Log::Error("PhysicsWorld::Step called from inside a physics step; ignored");
        return;
    }
    if (!(dt > 0.0f) || !std::isfinite(dt)) return;
    _impl->stepping = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{_impl->stepping};
    _impl->Step(dt);
}

void PhysicsWorld::SyncTransforms() { _impl->RefreshChanged(); }

void PhysicsWorld::Register(Collider& c) {
    if (c._world) return;
    Impl& w = *_impl;
    uint32_t h;
    if (!w.freeHandles.empty()) {
        h = w.freeHandles.back();
        w.freeHandles.pop_back();
    } else {
        h = static_cast<uint32_t>(w.proxies.size());
        w.proxies.emplace_back();
        w.from.emplace_back();
    }
    ++w.registered;
    Proxy& p = w.proxies[h];
    p = Proxy{};
    p.collider = &c;
    p.transform = &c.transform();
    p.id = w.nextId++;
    c._world = this;
    c._proxy = h;
    c._proxyId = p.id;
    c.Watch();
    w.fresh.push_back(h);
}

void PhysicsWorld::Unregister(Collider& c) {
    if (c._world != this) return;
    Impl& w = *_impl;
    if (c._proxy < w.proxies.size() && w.proxies[c._proxy].collider == &c) {
        Proxy& p = w.proxies[c._proxy];
        w.LeaveAwake(p);
        w.LeaveStill(p);
        w.ListBodied(c._proxy, false);
        p = Proxy{};
        w.freeHandles.push_back(c._proxy);
        --w.registered;
    }
    c.Unwatch();
    c._world = nullptr;
    c._proxyId = 0;
}

void PhysicsWorld::Register(Rigidbody& b) {
    if (b._world) return;
    _impl->bodies.push_back(&b);
    b._world = this;
    b._wasSimulated = false;
    // Colliders below that stood still without a body have one now.
    for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
        if (c->_world == this) _impl->Queue(c->_proxy);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
    if (b._world != this) return;
    std::erase(_impl->bodies, &b);
    b._world = nullptr;
}

// ---- queries ----

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                           RaycastHit& hit, QueryTriggerInteraction triggers) {
    auto hits = _impl->RayHits(origin, direction, maxDistance, layerMask, triggers);
    if (hits.empty()) return false;
    hit = hits.front().first;
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                 int layerMask, QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    for (auto& h : _impl->RayHits(origin, direction, maxDistance, layerMask, triggers)) out.push_back(h.first);
    return out;
}

std::vector<RaycastHit> PhysicsWorld::SphereCastAll(const Vector3& origin, float radius, const Vector3& direction,
                                                    float maxDistance, int layerMask,
                                                    QueryTriggerInteraction triggers) {
    std::vector<RaycastHit> out;
    for (auto& h : _impl->SphereHits(origin, radius, direction, maxDistance, layerMask, triggers))
        out.push_back(h.first);
    return out;
}

size_t PhysicsWorld::SphereCastNonAlloc(const Vector3& origin, float radius, const Vector3& direction,
                                        std::span<RaycastHit> results, float maxDistance, int layerMask,
                                        QueryTriggerInteraction triggers) {
    auto hits = _impl->SphereHits(origin, radius, direction, maxDistance, layerMask, triggers);
    size_t n = std::min(results.size(), hits.size());
    for (size_t i = 0; i < n; ++i) results[i] = hits[i].first;
    return n;
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, int layerMask,
                                                   QueryTriggerInteraction triggers) {
    std::vector<std::pair<uint64_t, Collider*>> found;
    if (!Math::IsFinite(center) || !std::isfinite(radius)) {
        Log::Warning("Physics query refused: non-finite centre or radius");
        return {};
    }
    if (radius < 0.0f) return {};
    Impl& w = *_impl;
    w.RefreshFresh();
    Shape probe = Shape::Sphere(center, radius);
    bool hitTriggers = w.HitsTriggers(triggers);
    w.QueryAll(probe.WorldBounds(), [&](uint32_t h) {
        const Proxy& p = w.proxies[h];
        if (w.Accept(p, layerMask, hitTriggers) && Shape::Overlap(probe, p.shape)) found.emplace_back(p.id, p.collider);
    });
    std::sort(found.begin(), found.end());
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

}  // namespace Engine
