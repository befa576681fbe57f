/*
 * Parses the projectile JSON into bullets, muzzles, decals, effects and explosions. Every reader
 * reports into the same error list and goes on, so one bad entry does not stop the rest from
 * loading. The readers also share one list of seen ids, which makes an id unique across all five
 * lists and not just within its own. The check of bullets against decals runs last because it
 * needs both lists complete.
 */
#include "content/projectiles/ProjectileContent.h"

#include "content/ContentFields.h"
#include "platform/storage/Json.h"

namespace hf::game {

namespace {

// When the object can't be had, `out` keeps the defaults of ParticleLook. Nested fields report
// under the parent's path, which leads a message to the exact entry.
void ReadParticles(ContentFields& parent, std::string_view key, ParticleLook& out) {
    const Json* json = parent.Object(key, true);
    if (json == nullptr) return;
    ContentFields f(*json, parent.PathOf(key), parent.errors());
    f.Float("duration", out.duration, true, 0.01f, 10);
    f.Float("startLifetime", out.startLifetime, true, 0.01f, 10);
    f.Float("startSpeed", out.startSpeed, false, 0, 100);
    f.Float("startSize", out.startSize, true, 0.001f, 20);
    ReadColorArray(f, "startColor", out.startColor);
    f.Float("gravityModifier", out.gravityModifier, false, -10, 10);
    f.Int("burstCount", out.burstCount, false, 0, 256);
    f.Float("rateOverTime", out.rateOverTime, false, 0, 1000);
    f.Float("coneAngle", out.coneAngle, false, 0, 180);
    f.Int("maxParticles", out.maxParticles, false, 1, 256);
}

// Records an id the first time it is met. The first holder wins: a repeat is reported and the
// caller drops that whole entry.
bool UniqueId(std::vector<std::string>& seen, const std::string& id, ContentFields& f) {
    for (const std::string& s : seen) {
        if (s == id) {
            f.errors().Add(f.PathOf("id"), "duplicate id \"" + id + "\"");
            return false;
        }
    }
    seen.push_back(id);
    return true;
}

void ReadBullets(ContentFields& root, std::vector<std::string>& seen, ProjectileContent& out) {
    const Json* list = root.Array("bullets", true, 1);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ContentFields f((*list)[i], IndexPath(root.PathOf("bullets"), i), root.errors());
        BulletLook b;
        f.String("id", b.id, true);
        f.Int("bulletType", b.bulletType, true, 0, 11);
        // The template builder compares this number with TrajectoryStyle::Straight to decide
        // whether a bullet gets a rigidbody, so the numbers these names map to must agree with
        // that enum.
        f.Enum("trajectory", b.trajectory, {"Straight", "Arc"}, 1);
        f.Float("baseDamage", b.baseDamage, false, 0);
        f.Float("baseHealth", b.baseHealth, false, 0);
        f.Float("bulletSpeed", b.bulletSpeed, true, 0.001f);
        f.Float("bulletArcHeight", b.bulletArcHeight, false, 0, 100);
        f.Bool("destructable", b.destructable);
        f.Bool("lookRotation", b.lookRotation);
        // The upper limit here is only a coarse one; the real limit is the number of decals
        // loaded, checked at the end of LoadProjectileContent.
        f.Int("decalType", b.decalType, false, -1, 10);
        f.Int("impactSFXId", b.impactSFXId, false, -1, 64);
        f.Float("maxLifetime", b.maxLifetime, false, 0, 60);
        f.Float("colliderRadius", b.colliderRadius, true, 0.001f, 5);
        f.Vector3("meshScale", b.meshScale, false);
        ReadColorArray(f, "color", b.color);
        f.Float("trailTime", b.trailTime, false, 0, 5);
        f.Float("trailWidth", b.trailWidth, false, 0, 5);
        ReadColorArray(f, "trailColor", b.trailColor);
        f.Float("smokeTrail", b.smokeTrail, false, 0, 2);
        // An empty id skips the duplicate check and the entry is kept. A dropped duplicate leaves
        // before the type check below, so it can't also report a type clash.
        if (!b.id.empty() && !UniqueId(seen, b.id, f)) continue;
        // A clash is reported but the bullet still joins the list.
        for (const BulletLook& other : out.bullets) {
            if (other.bulletType == b.bulletType) {
                f.errors().Add(f.PathOf("bulletType"),
                               "bullet type " + std::to_string(b.bulletType) +
                                   " is already taken by \"" + other.id + "\"");
            }
        }
        out.bullets.push_back(std::move(b));
    }
}

// `marks` is true for decals alone. It makes the template builder add the flat mark, and only then
// are the mark's size and colour read.
void ReadEffects(ContentFields& root, std::string_view key, bool marks,
                 std::vector<std::string>& seen, std::vector<EffectLook>& out) {
    const Json* list = root.Array(key, true, 1);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ContentFields f((*list)[i], IndexPath(root.PathOf(key), i), root.errors());
        EffectLook e;
        e.mark = marks;
        f.String("id", e.id, true);
        ReadParticles(f, "particles", e.particles);
        f.Float("timer", e.timer, true, 0.01f, 60);
        if (marks) {
            f.Float("markSize", e.markSize, false, 0.01f, 5);
            ReadColorArray(f, "markColor", e.markColor);
        }
        // The bullet manager uses an entry's position among the muzzles or decals as its type
        // number. Dropping a duplicate at position 1 therefore moves the entry at position 2 down
        // to 1.
        if (!e.id.empty() && !UniqueId(seen, e.id, f)) continue;
        out.push_back(std::move(e));
    }
}

void ReadExplosions(ContentFields& root, std::vector<std::string>& seen, ProjectileContent& out) {
    const Json* list = root.Array("explosions", true, 1);
    if (list == nullptr) return;
    for (std::size_t i = 0; i < list->size(); ++i) {
        ContentFields f((*list)[i], IndexPath(root.PathOf("explosions"), i), root.errors());
        ExplosionLook x;
        f.String("id", x.id, true);
        f.Int("type", x.type, true, 0, 64);
        f.Float("radius", x.radius, true, 0.01f, 100);
        ReadParticles(f, "particles", x.particles);
        if (!x.id.empty() && !UniqueId(seen, x.id, f)) continue;
        out.explosions.push_back(std::move(x));
    }
}

}  // namespace

const BulletLook* ProjectileContent::FindBullet(std::string_view id) const {
    return FindById(bullets, &BulletLook::id, id);
}

// One shared object, created on the first call. RegisterProjectileTemplates fills it and
// BuildProjectileManagers reads it, so registration has to come first.
ProjectileContent& ProjectileContent::Current() {
    static ProjectileContent content;
    return content;
}

bool LoadProjectileContent(std::string_view text, const std::string& file, ProjectileContent& out,
                           std::vector<std::string>& problems) {
    // Clears earlier content before parsing, so nothing old survives a failed load. Entries read
    // before or after a problem stay in `out` even when the load reports errors.
    out = {};
    return ReadContentFile(text, file, problems, [&](ContentFields& root) {
        JsonErrors& errors = root.errors();
        std::vector<std::string> seen;
        // The order of these calls decides who keeps a contested id: a bullet wins over an effect
        // of the same name.
        ReadBullets(root, seen, out);
        ReadEffects(root, "muzzles", false, seen, out.muzzles);
        ReadEffects(root, "decals", true, seen, out.decals);
        ReadEffects(root, "effects", false, seen, out.effects);
        ReadExplosions(root, seen, out);
        for (std::size_t i = 0; i < out.bullets.size(); ++i) {
            const BulletLook& b = out.bullets[i];
            // With three decals, 2 passes and 3 is reported. The cast keeps the comparison signed;
            // against an unsigned size, the -1 that stands for no decal would turn into a huge
            // number and be reported too.
            if (b.decalType >= static_cast<std::int32_t>(out.decals.size())) {
                errors.Add(IndexPath("/bullets", i) + "/decalType",
                           "no decal " + std::to_string(b.decalType) + " (there are " +
                               std::to_string(out.decals.size()) + ")");
            }
        }
    });
}

}  // namespace hf::game
