/*
 * Picks what a body wears from an enemy id or a roster index, then builds it from small meshes
 * hung on the rig's bones. EnemyOutfit and SquadOutfit only fill in a BodyOutfit; DressBody turns
 * that data into objects by passing one Tailor through Headwear, Torso and Weapon. Offsets and
 * sizes are written for the base humanoid, in the space of the bone they hang on, and the Tailor
 * multiplies them by the rig's scale, so one set of numbers serves bodies of different build. The
 * rig needs its bones before DressBody runs, because a part whose bone is missing is silently left
 * out.
 */
#include "content/enemies/BodyOutfit.h"

#include <cmath>
#include <memory>
#include <vector>

#include "platform/anim/Rig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {

namespace {

constexpr Color Rgb(float r, float g, float b) {
    return Color{r, g, b, 1};
}
// Darker or lighter, keeping the colour opaque.
constexpr Color Shade(const Color& c, float k) {
    // The channels are multiplied without a clamp, so a factor above 1 could push a bright colour
    // past 1; the callers here use 0.7 to 0.85.
    return Color{c.r * k, c.g * k, c.b * k, c.a};
}
const Color kMetal = Rgb(0.15f, 0.15f, 0.16f);
const Color kWood = Rgb(0.42f, 0.27f, 0.14f);
const Color kDark = Rgb(0.08f, 0.08f, 0.09f);

// Hangs parts under one bone, in the rig's scale. Parts of a colour share a material.
class Tailor {
  public:
    // The rig is held by reference, so a Tailor must not outlive it; DressBody keeps one on the
    // stack for a single body.
    Tailor(Rig& rig, Vec3 scale) : rig_(rig), scale_(scale) {}

    // `at` is the part's centre measured from the bone and `size` its full extent, both in base
    // units. The size runs along the mesh's own axes, before `euler` turns it: a cylinder of
    // {0.08, 0.06, 0.08} turned 90 degrees about x ends up 0.06 deep along z.
    void Part(std::string_view bone, MeshKind mesh, Vec3 at, Vec3 size, const Color& color,
              Vec3 euler = {0, 0, 0}) {
        Transform* b = rig_.Bone(bone);
        if (b == nullptr) return;
        GameObject* o = GameObject::Create("outfit", b);
        // Layer and tag are copied once, so a change made to the bone afterwards does not reach
        // the part.
        o->layer = b->gameObject->layer;
        o->tag = b->gameObject->tag;
        o->transform.SetLocalPosition(at * scale_);
        o->transform.SetLocalEulerAngles(euler);
        // Cylinder and capsule meshes are two units tall where the box and sphere are one, so
        // their height is halved to keep `size.y` the real height: a brim 0.015 thick gets a y
        // scale of 0.0075 before the rig's scale.
        const bool tall = mesh == MeshKind::Cylinder || mesh == MeshKind::Capsule;
        o->transform.SetLocalScale((tall ? Vec3(size.x, size.y * 0.5f, size.z) : size) * scale_);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(MaterialFor(color));
    }

  private:
    // Colours are compared exactly, in a list short enough to walk for each part. The list lives
    // as long as the Tailor, so parts share a material within one body but not between two bodies.
    MaterialPtr MaterialFor(const Color& c) {
        for (auto& [colour, m] : materials_) {
            if (colour == c) return m;
        }
        auto m = std::make_shared<Material>("Standard", c);
        materials_.emplace_back(c, m);
        return m;
    }
    Rig& rig_;
    Vec3 scale_;
    std::vector<std::pair<Color, MaterialPtr>> materials_;
};

// The head sphere sits 0.12 above the Head bone with a radius of about 0.115; +z is the face.
void Headwear(Tailor& t, const BodyOutfit& o) {
    const Color c = o.headgearColor;
    // Brows and eyes as one dark band: at the distance enemies stand it is what reads as a face,
    // and it shows which way a body looks. Hoods and masks bring their own.
    if (o.headgear != Headgear::Hood && o.headgear != Headgear::GasMask) {
        // The band spans z 0.08 to 0.12, so its front stands just proud of the head's 0.115
        // radius; a smaller z or depth would sink it into the sphere.
        t.Part("Head", MeshKind::Box, {0, 0.135f, 0.1f}, {0.14f, 0.028f, 0.04f}, kDark);
    }
    switch (o.headgear) {
        case Headgear::None:
            break;
        case Headgear::Helmet:
            t.Part("Head", MeshKind::Sphere, {0, 0.165f, -0.005f}, {0.27f, 0.19f, 0.28f}, c);
            t.Part("Head", MeshKind::Cylinder, {0, 0.14f, -0.005f}, {0.285f, 0.02f, 0.295f}, c);
            break;
        case Headgear::Cap:
            t.Part("Head", MeshKind::Sphere, {0, 0.17f, 0}, {0.24f, 0.15f, 0.24f}, c);
            t.Part("Head", MeshKind::Box, {0, 0.18f, 0.13f}, {0.17f, 0.015f, 0.1f}, c);
            break;
        case Headgear::Beret:
            // Set off to one side and tilted 14 degrees about z, so the flat disc slouches instead
            // of sitting level.
            t.Part("Head", MeshKind::Sphere, {0.02f, 0.215f, -0.01f}, {0.26f, 0.07f, 0.25f}, c,
                   {0, 0, -14});
            break;
        case Headgear::Boonie:
            t.Part("Head", MeshKind::Cylinder, {0, 0.17f, 0}, {0.38f, 0.015f, 0.38f}, c);
            t.Part("Head", MeshKind::Cylinder, {0, 0.21f, 0}, {0.23f, 0.08f, 0.23f}, c);
            break;
        case Headgear::Hood:
            // The hood is wider than the head but sits 0.025 back: its front reaches -0.025 + 0.13
            // = 0.105, short of the head's 0.115, so the face still shows through the opening.
            t.Part("Head", MeshKind::Sphere, {0, 0.135f, -0.025f}, {0.26f, 0.27f, 0.26f}, c);
            t.Part("Head", MeshKind::Box, {0, 0.13f, 0.1f}, {0.15f, 0.04f, 0.03f}, kDark);
            break;
        case Headgear::Pillbox:
            t.Part("Head", MeshKind::Cylinder, {0, 0.255f, 0}, {0.17f, 0.09f, 0.17f}, c);
            // The band is 0.005 wider than the hat, which keeps the accent colour outside the
            // hat's wall instead of buried in it.
            t.Part("Head", MeshKind::Cylinder, {0, 0.225f, 0}, {0.175f, 0.025f, 0.175f}, o.accent);
            break;
        case Headgear::PeakedCap:
            t.Part("Head", MeshKind::Cylinder, {0, 0.25f, -0.01f}, {0.29f, 0.06f, 0.3f}, c);
            t.Part("Head", MeshKind::Cylinder, {0, 0.205f, 0}, {0.235f, 0.045f, 0.235f}, kDark);
            t.Part("Head", MeshKind::Box, {0, 0.19f, 0.13f}, {0.18f, 0.015f, 0.1f}, kDark);
            // The badge starts at z 0.145 and the crown ends at -0.01 + 0.15 = 0.14, so the badge
            // floats clear of it. Moving the crown forward would swallow the badge.
            t.Part("Head", MeshKind::Box, {0, 0.25f, 0.15f}, {0.05f, 0.04f, 0.01f}, o.accent);
            break;
        case Headgear::GasMask:
            t.Part("Head", MeshKind::Sphere, {0, 0.165f, -0.005f}, {0.28f, 0.2f, 0.29f}, c);
            t.Part("Head", MeshKind::Box, {0, 0.09f, 0.1f}, {0.15f, 0.11f, 0.07f}, kDark);
            // Turned about x so the canister points out of the face. It runs from z 0.12 to 0.18
            // and starts inside the mask plate, which ends at 0.135, so no gap opens between them.
            t.Part("Head", MeshKind::Cylinder, {0, 0.05f, 0.15f}, {0.08f, 0.06f, 0.08f}, kMetal,
                   {90, 0, 0});
            t.Part("Head", MeshKind::Box, {0, 0.14f, 0.11f}, {0.16f, 0.035f, 0.03f},
                   Rgb(0.9f, 0.3f, 0.1f));
            break;
        case Headgear::Headband:
            t.Part("Head", MeshKind::Cylinder, {0, 0.17f, 0}, {0.235f, 0.04f, 0.235f}, c);
            break;
    }
}

// The chest box is 0.4 × 0.26 × 0.22 centred 0.12 above the Chest bone.
void Torso(Tailor& t, const BodyOutfit& o) {
    // Armour brings the chest piece even when `vest` is false, because the plates are this same
    // box grown by 12 percent.
    if (o.vest || o.armour) {
        const float grow = o.armour ? 1.12f : 1.0f;
        t.Part("Chest", MeshKind::Box, {0, 0.11f, 0}, Vec3{0.43f, 0.3f, 0.27f} * grow, o.vestColor);
        // The pouches move out with the chest piece. A plain vest's front is at z 0.135 and a
        // plated one's at about 0.151; without `grow` here the pouches would stand out by about
        // 0.019 on plates instead of 0.036.
        for (float x : {-0.1f, 0.0f, 0.1f}) {
            t.Part("Chest", MeshKind::Box, {x, 0.03f, 0.145f * grow}, {0.08f, 0.09f, 0.05f},
                   Shade(o.vestColor, 0.8f));
        }
    }
    if (o.armour) {
        t.Part("Chest", MeshKind::Box, {0, 0.28f, 0}, {0.3f, 0.06f, 0.26f},
               Shade(o.vestColor, 0.85f));
        for (float x : {-0.25f, 0.25f}) {
            t.Part("Chest", MeshKind::Sphere, {x, 0.23f, 0}, {0.2f, 0.14f, 0.2f}, o.vestColor);
        }
    }
    if (o.backpack) {
        // The pack reaches from z -0.26 to -0.12 and so overlaps the back of the vest at -0.135,
        // which keeps it from hovering behind the body.
        t.Part("Chest", MeshKind::Box, {0, 0.1f, -0.19f}, {0.3f, 0.34f, 0.14f},
               Shade(o.vestColor, 0.85f));
        // A roll lying across the top of the pack: the turn about z lays the cylinder's 0.3 length
        // along x.
        t.Part("Chest", MeshKind::Cylinder, {0, 0.3f, -0.19f}, {0.09f, 0.3f, 0.09f},
               Shade(o.vestColor, 0.7f), {0, 0, 90});
    }
    if (o.bandolier) {
        // The strap's front at z 0.16 shows over both the plain vest (0.135) and the plates (about
        // 0.151), while the pouches still stand in front of it. The tilt is about z, so it leaves
        // this depth unchanged.
        t.Part("Chest", MeshKind::Box, {0, 0.11f, 0.145f}, {0.06f, 0.44f, 0.03f}, o.accent,
               {0, 0, 38});
    }
    // The belt, and the coat's skirt below it.
    t.Part("Hips", MeshKind::Box, {0, 0.07f, 0}, {0.36f, 0.05f, 0.23f}, kDark);
    // The coat takes `vestColor` even when `vest` is off, and adds no chest piece of its own:
    // without a vest the rig's own chest shows above the belt. The skirt's top at 0.05 tucks just
    // under the belt, whose lower edge is at 0.045.
    if (o.coat) {
        t.Part("Hips", MeshKind::Box, {0, -0.12f, 0}, {0.38f, 0.34f, 0.25f}, o.vestColor);
        for (float x : {-0.25f, 0.25f}) {
            t.Part("Chest", MeshKind::Box, {x, 0.24f, 0}, {0.12f, 0.03f, 0.12f}, o.accent);
        }
    }
    // Boots at the ends of the shins (the shin capsule reaches 0.4 below its bone).
    for (const char* leg : {"LowerLeg_L", "LowerLeg_R"}) {
        // Each boot covers -0.43 to -0.33, so the end of the shin at -0.4 is inside it, and it is
        // pushed 0.03 forward so the toe sticks out further than the heel.
        t.Part(leg, MeshKind::Box, {0, -0.38f, 0.03f}, {0.12f, 0.1f, 0.2f}, o.boots);
    }
}

// The gun hangs off the Gun bone, pointing along +z.
void Weapon(Tailor& t, GunStyle style) {
    const char* g = "Gun";
    // `z` is where the barrel starts, not its centre, so a gun can pass the front of its body. The
    // rifle's body ends at 0.1 + 0.16 = 0.26, and a barrel from 0.26 with length 0.22 is centred
    // at 0.37 and ends at 0.48. The turn about x lays the cylinder along the gun.
    auto barrel = [&](float z, float length, float width, const Color& c) {
        t.Part(g, MeshKind::Cylinder, {0, 0.01f, z + length * 0.5f}, {width, length, width}, c,
               {90, 0, 0});
    };
    switch (style) {
        case GunStyle::None:
            break;
        case GunStyle::Rifle:
            t.Part(g, MeshKind::Box, {0, 0, 0.1f}, {0.05f, 0.08f, 0.32f}, kMetal);
            barrel(0.26f, 0.22f, 0.025f, kMetal);
            t.Part(g, MeshKind::Box, {0, -0.08f, 0.12f}, {0.035f, 0.12f, 0.06f}, kMetal,
                   {-12, 0, 0});
            t.Part(g, MeshKind::Box, {0, -0.01f, -0.13f}, {0.045f, 0.08f, 0.16f},
                   Rgb(0.25f, 0.22f, 0.18f));
            break;
        case GunStyle::Smg:
            t.Part(g, MeshKind::Box, {0, 0, 0.07f}, {0.05f, 0.08f, 0.22f}, kMetal);
            barrel(0.18f, 0.1f, 0.03f, kMetal);
            t.Part(g, MeshKind::Box, {0, -0.11f, 0.1f}, {0.03f, 0.16f, 0.04f}, kMetal);
            break;
        case GunStyle::Shotgun:
            t.Part(g, MeshKind::Box, {0, 0, 0.08f}, {0.055f, 0.07f, 0.24f}, kMetal);
            barrel(0.2f, 0.3f, 0.04f, kMetal);
            t.Part(g, MeshKind::Box, {0, -0.04f, 0.3f}, {0.05f, 0.045f, 0.12f}, kWood);
            t.Part(g, MeshKind::Box, {0, -0.02f, -0.12f}, {0.045f, 0.08f, 0.18f}, kWood);
            break;
        case GunStyle::Lmg:
            t.Part(g, MeshKind::Box, {0, 0, 0.1f}, {0.07f, 0.1f, 0.38f}, kMetal);
            barrel(0.29f, 0.32f, 0.035f, kMetal);
            t.Part(g, MeshKind::Box, {0.0f, -0.09f, 0.1f}, {0.1f, 0.1f, 0.12f},
                   Rgb(0.3f, 0.34f, 0.22f));
            t.Part(g, MeshKind::Box, {0, 0.02f, -0.14f}, {0.05f, 0.09f, 0.16f}, kMetal);
            break;
        case GunStyle::Sniper:
            t.Part(g, MeshKind::Box, {0, 0, 0.1f}, {0.05f, 0.07f, 0.36f}, kWood);
            barrel(0.28f, 0.42f, 0.022f, kMetal);
            t.Part(g, MeshKind::Cylinder, {0, 0.075f, 0.1f}, {0.045f, 0.2f, 0.045f}, kDark,
                   {90, 0, 0});
            t.Part(g, MeshKind::Box, {0, -0.02f, -0.15f}, {0.045f, 0.09f, 0.2f}, kWood);
            break;
        case GunStyle::Launcher:
            // The tube starts behind the bone, at z -0.1, and ends at 0.4, where the wider ring
            // below closes over its mouth from 0.39 to 0.43.
            barrel(-0.1f, 0.5f, 0.1f, Rgb(0.3f, 0.34f, 0.22f));
            t.Part(g, MeshKind::Box, {0, -0.07f, 0.08f}, {0.04f, 0.1f, 0.05f}, kMetal);
            t.Part(g, MeshKind::Cylinder, {0, 0.01f, 0.41f}, {0.12f, 0.04f, 0.12f}, kMetal,
                   {90, 0, 0});
            break;
        case GunStyle::Pistol:
            t.Part(g, MeshKind::Box, {0, 0.02f, 0.06f}, {0.035f, 0.05f, 0.15f}, kMetal);
            t.Part(g, MeshKind::Box, {0, -0.04f, 0.0f}, {0.032f, 0.08f, 0.045f}, kMetal,
                   {-10, 0, 0});
            break;
        case GunStyle::Minigun:
            t.Part(g, MeshKind::Cylinder, {0, 0, 0.1f}, {0.14f, 0.3f, 0.14f}, kMetal, {90, 0, 0});
            for (int i = 0; i < 3; ++i) {
                // 2.094 radians is a third of a turn, so the three barrels sit evenly on a ring of
                // radius 0.04. Their centres are about 0.069 apart, which leaves room between
                // barrels 0.03 wide.
                const float a = static_cast<float>(i) * 2.094f;
                t.Part(g, MeshKind::Cylinder, {0.04f * std::cos(a), 0.04f * std::sin(a), 0.45f},
                       {0.03f, 0.42f, 0.03f}, kMetal, {90, 0, 0});
            }
            t.Part(g, MeshKind::Cylinder, {0.0f, -0.13f, 0.0f}, {0.18f, 0.12f, 0.18f},
                   Rgb(0.35f, 0.3f, 0.2f), {0, 0, 90});
            break;
    }
}

}  // namespace

// Each branch names only what differs from BodyOutfit's defaults, so a changed default reaches
// every kind that does not set that field. `enemy_rifle` has no branch of its own and is dressed
// by the last one, like an id nobody knows.
BodyOutfit EnemyOutfit(std::string_view id) {
    BodyOutfit o;
    if (id == "enemy_smg") {
        o.headgear = Headgear::Cap;
        o.headgearColor = Rgb(0.15f, 0.18f, 0.25f);
        o.vestColor = Rgb(0.2f, 0.22f, 0.26f);
        o.gun = GunStyle::Smg;
    } else if (id == "enemy_shotgun") {
        o.headgear = Headgear::Headband;
        o.headgearColor = Rgb(0.75f, 0.12f, 0.1f);
        o.vestColor = Rgb(0.3f, 0.22f, 0.16f);
        o.bandolier = true;
        o.accent = Rgb(0.7f, 0.55f, 0.15f);
        o.gun = GunStyle::Shotgun;
    } else if (id == "enemy_heavy") {
        // Black plates under a bare steel helmet: the smg gunner beside him wears dark blue-grey.
        o.headgear = Headgear::Helmet;
        o.headgearColor = Rgb(0.38f, 0.4f, 0.42f);
        o.vestColor = Rgb(0.1f, 0.1f, 0.11f);
        // This alone calls for the enlarged chest piece, the collar and the shoulder pads.
        o.armour = true;
        o.gun = GunStyle::Lmg;
    } else if (id == "enemy_sniper") {
        o.headgear = Headgear::Hood;
        o.headgearColor = Rgb(0.28f, 0.36f, 0.2f);
        o.vestColor = Rgb(0.3f, 0.38f, 0.22f);
        o.backpack = true;
        o.gun = GunStyle::Sniper;
    } else if (id == "enemy_grenadier") {
        o.headgear = Headgear::Beret;
        o.headgearColor = Rgb(0.5f, 0.12f, 0.12f);
        o.vestColor = Rgb(0.4f, 0.38f, 0.2f);
        o.bandolier = true;
        o.accent = Rgb(0.28f, 0.34f, 0.18f);
        o.gun = GunStyle::Launcher;
    } else if (id == "enemy_runner") {
        o.headgear = Headgear::Headband;
        o.headgearColor = Rgb(0.1f, 0.1f, 0.1f);
        // With no vest, coat or pack, just the headband, belt, boots and pistol are added, so the
        // runner looks lighter than the others.
        o.vest = false;
        o.gun = GunStyle::Pistol;
    } else if (id == "enemy_bellboy") {
        o.headgear = Headgear::Pillbox;
        o.headgearColor = Rgb(0.75f, 0.1f, 0.1f);
        o.accent = Rgb(0.9f, 0.75f, 0.2f);
        // The coat replaces the vest here; the vest colour below still matters, because it paints
        // the skirt.
        o.vest = false;
        o.coat = true;
        o.vestColor = Rgb(0.7f, 0.12f, 0.12f);
        o.gun = GunStyle::None;
    } else if (id == "boss_brute") {
        o.headgear = Headgear::GasMask;
        o.headgearColor = Rgb(0.22f, 0.2f, 0.2f);
        o.vestColor = Rgb(0.32f, 0.18f, 0.14f);
        o.armour = true;
        o.gun = GunStyle::Minigun;
    } else if (id == "boss_commander") {
        o.headgear = Headgear::PeakedCap;
        o.headgearColor = Rgb(0.14f, 0.18f, 0.32f);
        o.vestColor = Rgb(0.12f, 0.16f, 0.3f);
        o.vest = false;
        o.coat = true;
        o.accent = Rgb(0.95f, 0.78f, 0.2f);
        o.gun = GunStyle::Smg;
    } else {  // the rifleman
        o.headgear = Headgear::Helmet;
        o.headgearColor = Rgb(0.48f, 0.42f, 0.3f);
        o.vestColor = Rgb(0.42f, 0.36f, 0.24f);
        o.gun = GunStyle::Rifle;
    }
    return o;
}

BodyOutfit SquadOutfit(int index) {
    // The roster: each face on its call button has a body to match. The weapon manager seats
    // their real guns.
    BodyOutfit o;
    o.gun = GunStyle::None;
    o.backpack = true;
    // Index 0 and any index outside 1 to 4 get the soldier's outfit, so a bad index still yields a
    // dressed body.
    switch (index) {
        case 1:  // the frogman: black hood, black kit
            o.headgear = Headgear::Hood;
            o.headgearColor = Rgb(0.1f, 0.12f, 0.16f);
            o.vestColor = Rgb(0.12f, 0.13f, 0.16f);
            o.armour = true;
            break;
        case 2:  // the sniper: boonie hat, leafy green
            o.headgear = Headgear::Boonie;
            o.headgearColor = Rgb(0.4f, 0.45f, 0.24f);
            o.vestColor = Rgb(0.36f, 0.42f, 0.2f);
            // The only roster member without the pack that is switched on above.
            o.backpack = false;
            break;
        case 3:  // the demolition man: beret and bandolier
            o.headgear = Headgear::Beret;
            o.headgearColor = Rgb(0.2f, 0.2f, 0.2f);
            o.vestColor = Rgb(0.45f, 0.3f, 0.18f);
            o.bandolier = true;
            o.accent = Rgb(0.75f, 0.6f, 0.2f);
            break;
        case 4:  // the medic-red cap
            o.headgear = Headgear::Cap;
            o.headgearColor = Rgb(0.6f, 0.14f, 0.2f);
            o.vestColor = Rgb(0.22f, 0.22f, 0.26f);
            break;
        default:  // the soldier: green helmet, tan vest
            o.headgear = Headgear::Helmet;
            o.headgearColor = Rgb(0.3f, 0.38f, 0.22f);
            o.vestColor = Rgb(0.52f, 0.45f, 0.3f);
            break;
    }
    return o;
}

// The parts belong to the bones once hung, so they outlast the Tailor. Nothing here removes
// earlier parts: dressing the same rig twice would hang a second set over the first. `scale` has
// to match the scale the rig was built with, or the clothes will not fit the limbs.
void DressBody(Rig& rig, const BodyOutfit& outfit, Vec3 scale) {
    Tailor t(rig, scale);
    Headwear(t, outfit);
    Torso(t, outfit);
    Weapon(t, outfit.gun);
}

}  // namespace hf::game
