/*
 * Builds the scenery around a set piece in code, as a harbour, a refinery or a compound according
 * to the theme's kind. DressSetPiece makes one Dresser for the given transform and passes it down;
 * the helpers only work out positions, sizes and paints, while the Dresser creates the objects,
 * meshes and colliders. Variety comes from the set index, through Pick, remainders and small
 * tables, with no random source, so a set looks the same on each run. Positions are local to the
 * set piece, with y up and the backdrop at larger z.
 */
#include "content/setpieces/MapDressing.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {

namespace {

// Opaque colours only; the flame and the fence wire need alpha and build their Color directly.
constexpr Color Rgb(float r, float g, float b) {
    return Color{r, g, b, 1};
}

// Builds parts under one set piece. Sizes are the drawn extents in metres; a part stands with its
// centre at `centre` (not on the ground), turned by `euler` degrees.
class Dresser {
  public:
    // Keeps the parent without owning it, so the set piece must outlive the Dresser.
    explicit Dresser(Transform* parent) : parent_(parent) {}

    // Makes two objects: a root with the position, turn and collider, and a child with the mesh
    // and the scale. The root stays at unit scale, so the collider's size is in metres and is not
    // scaled a second time. The returned root has no renderer of its own; look for it in the
    // children.
    GameObject* Part(const char* name, MeshKind mesh, Vec3 centre, Vec3 size,
                     const MaterialPtr& paint, Vec3 euler = {0, 0, 0}, bool solid = true) {
        GameObject* root = GameObject::Create(name, parent_);
        root->transform.SetLocalPosition(centre);
        root->transform.SetLocalEulerAngles(euler);
        GameObject* body = GameObject::Create("Mesh", &root->transform);
        // Cylinders and capsules are two units tall at unit scale.
        const bool tall = mesh == MeshKind::Cylinder || mesh == MeshKind::Capsule;
        // A bollard 0.6 m tall gets a y scale of 0.3, and two units times 0.3 gives the 0.6 m
        // back.
        body->transform.SetLocalScale(tall ? Vec3(size.x, size.y * 0.5f, size.z) : size);
        auto* r = body->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->SetSharedMaterial(paint);
        // Solid parts get a box whatever their mesh: a tank 12 m across blocks a 12 by 12 m
        // square. The box turns with the root, so it follows `euler`.
        if (solid) root->AddComponent<BoxCollider>()->size = size;
        return root;
    }
    // A flat thing that only receives light and shadow (water, the ground beyond the yard).
    void Ground(const char* name, Vec3 centre, float side, const MaterialPtr& paint) {
        GameObject* o = GameObject::Create(name, parent_);
        o->transform.SetLocalPosition(centre);
        // The plane mesh is ten units across at unit scale, so a side of 320 m needs a scale of
        // 32. No collider is added.
        o->transform.SetLocalScale({side / 10.0f, 1, side / 10.0f});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = MeshKind::Plane;
        r->castShadows = false;
        r->SetSharedMaterial(paint);
    }

  private:
    Transform* parent_;
};

// A small, stable spread from an index (paints, heights): the same set looks the same each time.
int Pick(int a, int b, int n) {
    // Unsigned on purpose: these products overflow, which wraps for unsigned but is undefined for
    // signed integers. The result runs from 0 to n - 1, so `n` must be positive. Pick(0, 1, 3) is
    // 19349663 % 3 = 2.
    const unsigned h = static_cast<unsigned>(a) * 73856093u ^ static_cast<unsigned>(b) * 19349663u;
    return static_cast<int>(h % static_cast<unsigned>(n));
}

// `onGround` is the middle of the underside, and 1.3 is half the height of 2.6; stacks are
// therefore built in steps of 2.6. The 6 m length lies along z at yaw 0 and along x at yaw 90.
void Container(Dresser& d, const MapTheme& theme, Vec3 onGround, float yaw, int variant) {
    d.Part("container", MeshKind::Box, onGround + Vec3(0, 1.3f, 0), {2.4f, 2.6f, 6.0f},
           PaintFor(theme, "container", variant), {0, yaw, 0});
}

// A gantry crane: four striped legs, a cross beam, a boom out over the quay and a hanging load.
void Crane(Dresser& d, const MapTheme& theme, Vec3 base, int variant) {
    const MaterialPtr steel =
        Paint(Rgb(0.85f, 0.2f, 0.12f), SurfacePattern::Stripes, Rgb(0.92f, 0.9f, 0.86f), 0.35f);
    // The other crane parts are placed from this height, so changing it moves them together; the
    // cable's length of 8 is fixed.
    const float height = 17.0f;
    for (float x : {-5.0f, 5.0f}) {
        for (float z : {-2.0f, 2.0f}) {
            d.Part("craneLeg", MeshKind::Box, base + Vec3(x, height * 0.5f, z),
                   {0.7f, height, 0.7f}, steel);
        }
        // Ties the two legs of one side together: 4 m long, the distance between the legs' z of -2
        // and 2.
        d.Part("craneTie", MeshKind::Box, base + Vec3(x, height * 0.45f, 0), {0.4f, 0.4f, 4.0f},
               steel);
    }
    // Its centre is half its own thickness above the legs, so the underside rests exactly on their
    // tops at 17 m.
    d.Part("craneBeam", MeshKind::Box, base + Vec3(0, height + 0.6f, 0), {11.5f, 1.2f, 4.6f},
           steel);
    // 22 m long around z -9, so it runs from 2 m behind the base to 20 m in front: a crane at z 44
    // reaches z 24, above the quay.
    d.Part("craneBoom", MeshKind::Box, base + Vec3(2.0f, height + 1.6f, -9.0f), {1.1f, 1.0f, 22.0f},
           steel);
    d.Part("craneCab", MeshKind::Box, base + Vec3(2.0f, height - 0.6f, -3.5f), {2.0f, 1.6f, 2.0f},
           Paint(Rgb(0.9f, 0.88f, 0.8f)));
    // A point on the ground below the boom; cable and load are both placed from it and so stay in
    // line.
    const Vec3 hook = base + Vec3(2.0f, 0, -12.0f);
    // Centred at 14 m and 8 m long, the cable runs from 18 m, just under the boom, down to 10 m.
    // The load's underside is at 7.4 m, which puts its roof at 10 m, where the cable ends.
    d.Part("craneCable", MeshKind::Box, hook + Vec3(0, height - 3.0f, 0), {0.06f, 8.0f, 0.06f},
           Paint(Rgb(0.15f, 0.15f, 0.15f)), {0, 0, 0}, false);
    Container(d, theme, hook + Vec3(0, height - 9.6f, 0), 90, variant);
}

void DressHarbor(Dresser& d, const MapTheme& theme, int set) {
    // The sea all around the quay, and the quay's edges: a dark wall face and a striped kerb.
    d.Ground(
        "water", {0, -0.7f, 40}, 320,
        Paint(Rgb(0.08f, 0.28f, 0.38f), SurfacePattern::Water, Rgb(0.35f, 0.6f, 0.66f), 0.35f));
    const MaterialPtr quayFace =
        Paint(Rgb(0.3f, 0.31f, 0.32f), SurfacePattern::Concrete, Rgb(0.2f, 0.2f, 0.2f), 1.0f);
    const MaterialPtr kerb =
        Paint(Rgb(0.9f, 0.75f, 0.12f), SurfacePattern::Stripes, Rgb(0.1f, 0.1f, 0.1f), 1.2f);
    // Runs from -1.3 to -0.1, so the wall reaches below the water at -0.7 and no gap shows at its
    // foot.
    d.Part("quayFace", MeshKind::Box, {0, -0.7f, 32.3f}, {30.6f, 1.2f, 0.6f}, quayFace);
    d.Part("quayKerb", MeshKind::Box, {0, 0.12f, 31.8f}, {30.0f, 0.24f, 0.35f}, kerb);
    for (float x : {-15.3f, 15.3f}) {
        d.Part("quayFace", MeshKind::Box, {x, -0.7f, 12}, {0.6f, 1.2f, 40.6f}, quayFace);
        // The factor draws the kerb in from 15.3 to about 15, so that it sits on the quay's edge
        // and not on the middle of the wall.
        d.Part("quayKerb", MeshKind::Box, {x * 0.98f, 0.12f, 12}, {0.35f, 0.24f, 40.0f}, kerb);
    }
    // Bollards along the edges: below knee height, so they stop no shot.
    const MaterialPtr iron =
        Paint(Rgb(0.16f, 0.17f, 0.19f), SurfacePattern::Rust, Rgb(0.4f, 0.22f, 0.12f), 4.0f);
    // Leaves out the middle between -7 and 7, so nothing stands in the centre of the far edge.
    for (float x : {-12.0f, -7.0f, 7.0f, 12.0f}) {
        d.Part("bollard", MeshKind::Cylinder, {x, 0.3f, 31.2f}, {0.45f, 0.6f, 0.45f}, iron);
        // Starts at 0.59, just inside the bollard's top at 0.6, so the two show no gap.
        d.Part("bollardCap", MeshKind::Cylinder, {x, 0.63f, 31.2f}, {0.62f, 0.08f, 0.62f}, iron);
    }
    for (float z : {2.0f, 10.0f, 18.0f, 26.0f}) {
        for (float x : {-14.3f, 14.3f}) {
            d.Part("bollard", MeshKind::Cylinder, {x, 0.3f, z}, {0.45f, 0.6f, 0.45f}, iron);
        }
    }
    // Container stacks beside the yard and on the far pier.
    for (int i = 0; i < 3; ++i) {
        // Rows at z 2, 9 and 16: containers 6 m long at steps of 7 m leave 1 m between them.
        const float z = 2.0f + 7.0f * static_cast<float>(i);
        Container(d, theme, {12.5f, 0, z}, 0, Pick(set, i, 5));
        // About two stacks in three get a second level. The offset of 7 gives this choice another
        // hash than the paint, so height and colour do not go together.
        if (Pick(set, i + 7, 3) != 0) Container(d, theme, {12.5f, 2.6f, z}, 0, Pick(set, i, 4) + 1);
        Container(d, theme, {-13.0f, 0, z + 3.0f}, 0, Pick(set, i + 3, 5));
    }
    for (int i = 0; i < 6; ++i) {
        // Turned by 90 degrees, a container takes 6 m along x, so a step of 6.5 leaves half a
        // metre between stacks.
        const float x = -16.0f + 6.5f * static_cast<float>(i);
        const int high = 1 + Pick(set, i + 11, 3);
        for (int level = 0; level < high; ++level) {
            // Mixing the level into the hash lets the containers of one stack differ in paint.
            Container(d, theme, {x, 2.6f * static_cast<float>(level), 52.0f}, 90,
                      Pick(set + level, i, 5));
        }
    }
    d.Ground(
        "farPier", {0, -0.02f, 54}, 60,
        Paint(Rgb(0.46f, 0.47f, 0.48f), SurfacePattern::Concrete, Rgb(0.34f, 0.34f, 0.35f), 1.0f));
    // The near crane stands at x -7 for even sets and -4 for odd ones, so neighbouring sets do not
    // show the same skyline.
    Crane(d, theme, {-7.0f + 3.0f * static_cast<float>(set % 2), 0, 44}, set + 2);
    Crane(d, theme, {14.0f, 0, 48}, set + 3);
    // Lamp posts at the yard's sides.
    const MaterialPtr pole = Paint(Rgb(0.3f, 0.32f, 0.34f));
    for (float z : {4.0f, 20.0f}) {
        for (float x : {-10.5f, 10.0f}) {
            // Only the post stops shots; the lamp on top of it has no collider.
            d.Part("lampPost", MeshKind::Cylinder, {x, 3.0f, z}, {0.18f, 6.0f, 0.18f}, pole);
            d.Part("lamp", MeshKind::Box, {x, 6.0f, z}, {0.9f, 0.2f, 0.4f},
                   Paint(Rgb(0.95f, 0.92f, 0.7f)), {0, 0, 0}, false);
        }
    }
}

// A storage tank with a domed roof, a walkway ring, a ladder and its rust.
void Tank(Dresser& d, Vec3 base, float diameter, float height, int variant) {
    const Color paints[3] = {Rgb(0.86f, 0.85f, 0.8f), Rgb(0.7f, 0.72f, 0.74f),
                             Rgb(0.8f, 0.62f, 0.3f)};
    // The remainder picks one of three paints. DressRefinery passes set, set + 1 and set + 2, so
    // its three tanks always differ. `variant` must not be negative, or the index falls outside
    // the table.
    const MaterialPtr shell =
        Paint(paints[variant % 3], SurfacePattern::Rust, Rgb(0.5f, 0.3f, 0.16f), 0.6f);
    d.Part("tank", MeshKind::Cylinder, base + Vec3(0, height * 0.5f, 0),
           {diameter, height, diameter}, shell);
    // A flattened sphere centred on the rim: the lower half is hidden in the tank and the upper
    // half makes the dome. At 12 m across it is 3 m tall and rises 1.5 m.
    d.Part("tankRoof", MeshKind::Sphere, base + Vec3(0, height, 0),
           {diameter, diameter * 0.25f, diameter}, shell, {0, 0, 0}, false);
    const MaterialPtr grate =
        Paint(Rgb(0.85f, 0.68f, 0.12f), SurfacePattern::Stripes, Rgb(0.12f, 0.12f, 0.12f), 2.0f);
    // A full disc through the tank, 1.2 m wider than it, so only a ring of 0.6 m shows outside the
    // shell.
    d.Part("tankWalk", MeshKind::Cylinder, base + Vec3(0, height * 0.62f, 0),
           {diameter + 1.2f, 0.15f, diameter + 1.2f}, grate, {0, 0, 0}, false);
    d.Part("tankRail", MeshKind::Cylinder, base + Vec3(0, height * 0.62f + 1.0f, 0),
           {diameter + 1.25f, 0.06f, diameter + 1.25f}, grate, {0, 0, 0}, false);
    // On the -z side, which faces the yard, and 0.3 m clear of the shell.
    d.Part("tankLadder", MeshKind::Box, base + Vec3(0, height * 0.5f, -diameter * 0.5f - 0.3f),
           {0.6f, height, 0.1f}, Paint(Rgb(0.3f, 0.3f, 0.3f)));
}

// A rack of pipes across the back at head height and above, with valves on their risers.
void PipeRack(Dresser& d, float z, int set) {
    const MaterialPtr pipe =
        Paint(Rgb(0.55f, 0.56f, 0.52f), SurfacePattern::Rust, Rgb(0.45f, 0.26f, 0.14f), 1.5f);
    const MaterialPtr hot =
        Paint(Rgb(0.75f, 0.62f, 0.2f), SurfacePattern::Rust, Rgb(0.45f, 0.26f, 0.14f), 1.5f);
    const MaterialPtr steel = Paint(Rgb(0.32f, 0.33f, 0.36f));
    // Posts from x -24 to 24, one each 8 m.
    for (int i = 0; i < 7; ++i) {
        const float x = -24.0f + 8.0f * static_cast<float>(i);
        d.Part("rackPost", MeshKind::Box, {x, 3.0f, z}, {0.4f, 6.0f, 0.4f}, steel);
        d.Part("rackArm", MeshKind::Box, {x, 5.6f, z}, {0.3f, 0.3f, 3.2f}, steel);
    }
    const float heights[3] = {4.2f, 5.0f, 5.9f};
    for (int p = 0; p < 3; ++p) {
        // Turned about z so that the cylinder's height lies along x: 56 m reaches 4 m past the
        // outermost posts on either side. The pipes sit at -1, 0 and 1 m around the rack's z, and
        // Pick chooses which one is `hot`; for set 0 it is the third, the highest.
        d.Part("pipe", MeshKind::Cylinder, {0, heights[p], z - 1.0f + static_cast<float>(p)},
               {0.55f, 56.0f, 0.55f}, p == Pick(set, 1, 3) ? hot : pipe, {0, 0, 90}, false);
    }
}

// `at` is the foot of the stem. The wheel sits at 0.72, right on top of the 0.7 m stem.
void Valve(Dresser& d, Vec3 at) {
    const MaterialPtr red = Paint(Rgb(0.85f, 0.12f, 0.08f));
    d.Part("valveStem", MeshKind::Cylinder, at + Vec3(0, 0.35f, 0), {0.12f, 0.7f, 0.12f},
           Paint(Rgb(0.3f, 0.3f, 0.3f)), {0, 0, 0}, false);
    d.Part("valveWheel", MeshKind::Cylinder, at + Vec3(0, 0.72f, 0), {0.75f, 0.06f, 0.75f}, red,
           {0, 0, 0}, false);
}

void DressRefinery(Dresser& d, const MapTheme& /*theme*/, int set) {
    d.Ground(
        "asphalt", {0, -0.22f, 40}, 320,
        Paint(Rgb(0.26f, 0.25f, 0.24f), SurfacePattern::Concrete, Rgb(0.16f, 0.16f, 0.15f), 0.5f));
    Tank(d, {-15.0f, 0, 44}, 12.0f, 10.0f, set);
    Tank(d, {6.0f + 2.0f * static_cast<float>(set % 2), 0, 54}, 16.0f, 13.0f, set + 1);
    Tank(d, {22.0f, 0, 40}, 9.0f, 8.0f, set + 2);
    PipeRack(d, 35.0f, set);
    // Low pipes along both sides of the yard, below the lanes, with their valves.
    const MaterialPtr pipe =
        Paint(Rgb(0.6f, 0.58f, 0.5f), SurfacePattern::Rust, Rgb(0.45f, 0.26f, 0.14f), 1.5f);
    for (float x : {-12.0f, 12.5f}) {
        // Turned about x to run along z, from -8 to 32, with its collider turned along with it.
        d.Part("sidePipe", MeshKind::Cylinder, {x, 0.45f, 12}, {0.5f, 40.0f, 0.5f}, pipe,
               {90, 0, 0});
        d.Part("sidePipe", MeshKind::Cylinder, {x + 0.8f, 0.35f, 12}, {0.35f, 40.0f, 0.35f}, pipe,
               {90, 0, 0});
        // 0.7 is the top of the larger pipe, its centre at 0.45 plus a radius of 0.25, so the
        // stems stand on it.
        for (float z : {3.0f, 15.0f, 25.0f}) Valve(d, {x, 0.7f, z});
    }
    // A catwalk on posts beside the yard, well above the shooters' heads.
    const MaterialPtr grate =
        Paint(Rgb(0.82f, 0.66f, 0.12f), SurfacePattern::Stripes, Rgb(0.12f, 0.12f, 0.12f), 1.6f);
    const MaterialPtr steel = Paint(Rgb(0.32f, 0.33f, 0.36f));
    for (float x : {-10.5f, 11.0f}) {
        d.Part("catwalk", MeshKind::Box, {x, 4.2f, 14}, {1.4f, 0.15f, 28.0f}, grate);
        // The sign puts the rail on the yard's side of either catwalk: -10.5 becomes -9.85 and 11
        // becomes 10.35.
        d.Part("catwalkRail", MeshKind::Box, {x - 0.65f * (x < 0 ? -1.0f : 1.0f), 5.2f, 14},
               {0.06f, 0.06f, 28.0f}, steel, {0, 0, 0}, false);
        for (float z : {1.0f, 9.0f, 17.0f, 25.0f}) {
            d.Part("catwalkPost", MeshKind::Box, {x, 2.1f, z}, {0.2f, 4.2f, 0.2f}, steel);
        }
    }
    // The flare stack burns over everything.
    d.Part("flareStack", MeshKind::Cylinder, {-4.0f, 14.0f, 70}, {1.2f, 28.0f, 1.2f},
           Paint(Rgb(0.7f, 0.2f, 0.15f), SurfacePattern::Stripes, Rgb(0.9f, 0.9f, 0.88f), 0.3f));
    // Built directly because the flame needs an additive material with alpha, while the other
    // parts use opaque paints.
    auto flame = std::make_shared<Material>("Additive", Color{1.0f, 0.6f, 0.2f, 0.9f});
    // Four metres tall around 29, so its lower end starts at 27, inside the stack that ends at 28.
    GameObject* f = d.Part("flare", MeshKind::Sphere, {-4.0f, 29.0f, 70}, {2.4f, 4.0f, 2.4f}, flame,
                           {0, 0, 0}, false);
    // The renderer is on the "Mesh" child, hence the search. A flame gives light, so it must not
    // throw a shadow.
    f->GetComponentInChildren<MeshRenderer>()->castShadows = false;
}

// A flat-roofed building with dark windows and a door facing the yard.
void Building(Dresser& d, Vec3 base, Vec3 size, const MaterialPtr& walls, int variant) {
    d.Part("building", MeshKind::Box, base + Vec3(0, size.y * 0.5f, 0), size, walls);
    d.Part("roof", MeshKind::Box, base + Vec3(0, size.y + 0.15f, 0),
           {size.x + 0.4f, 0.3f, size.z + 0.4f}, Paint(Rgb(0.42f, 0.36f, 0.3f)));
    const MaterialPtr glass = Paint(Rgb(0.1f, 0.12f, 0.14f));
    // The wall that faces the yard. Windows and door are 0.06 thick, so moving their centre out by
    // 0.03 lays their backs on the wall and leaves their full depth visible.
    const float front = base.z - size.z * 0.5f - 0.03f;
    // One slot for each 2.5 m of width, rounded down: 10 m gives 4 and 8 m gives 3. A building
    // must be at least 2.5 m wide, since the door's slot is a remainder by this count.
    const int windows = static_cast<int>(size.x / 2.5f);
    // A storey is 3 m: a height of 6 gives two rows of windows and 9 gives three.
    for (int floor = 0; floor < static_cast<int>(size.y / 3.0f); ++floor) {
        for (int w = 0; w < windows; ++w) {
            if (floor == 0 && w == (variant % windows)) continue;  // the door goes here
            const float x = base.x - size.x * 0.5f + 1.25f + 2.5f * static_cast<float>(w);
            d.Part("window", MeshKind::Box,
                   {x, base.y + 1.6f + 3.0f * static_cast<float>(floor), front},
                   {1.0f, 1.1f, 0.06f}, glass, {0, 0, 0}, false);
        }
    }
    // Must match the windows' formula, so that the door fills the slot skipped above. With variant
    // 5 and 4 windows that is slot 1, at 1.25 m left of the centre for a 10 m front.
    const float doorX =
        base.x - size.x * 0.5f + 1.25f + 2.5f * static_cast<float>(variant % windows);
    d.Part("door", MeshKind::Box, {doorX, base.y + 1.05f, front}, {1.1f, 2.1f, 0.06f},
           Paint(Rgb(0.35f, 0.26f, 0.16f), SurfacePattern::Planks, Rgb(0.2f, 0.14f, 0.08f), 5.0f),
           {0, 0, 0}, false);
}

void Tower(Dresser& d, Vec3 base) {
    const MaterialPtr wood =
        Paint(Rgb(0.48f, 0.35f, 0.22f), SurfacePattern::Planks, Rgb(0.28f, 0.2f, 0.12f), 4.0f);
    // The height of the floor; walls, posts and roof are all placed from it.
    const float h = 7.0f;
    for (float x : {-1.3f, 1.3f}) {
        for (float z : {-1.3f, 1.3f}) {
            d.Part("towerLeg", MeshKind::Box, base + Vec3(x, h * 0.5f, z), {0.25f, h, 0.25f}, wood);
        }
    }
    d.Part("towerFloor", MeshKind::Box, base + Vec3(0, h, 0), {3.4f, 0.25f, 3.4f}, wood);
    // 1.1 m tall and centred 0.55 above the floor, so the parapet starts at floor level.
    d.Part("towerWall", MeshKind::Box, base + Vec3(0, h + 0.55f, -1.6f), {3.4f, 1.1f, 0.12f}, wood);
    d.Part("towerWall", MeshKind::Box, base + Vec3(0, h + 0.55f, 1.6f), {3.4f, 1.1f, 0.12f}, wood);
    for (float x : {-1.6f, 1.6f}) {
        d.Part("towerWall", MeshKind::Box, base + Vec3(x, h + 0.55f, 0), {0.12f, 1.1f, 3.4f}, wood);
        for (float z : {-1.6f, 1.6f}) {
            // The posts run from 0.6 to 2.6 m above the floor, starting within the parapet and
            // ending in the roof. They have no collider, so a shot can pass between wall and roof.
            d.Part("towerPost", MeshKind::Box, base + Vec3(x, h + 1.6f, z), {0.15f, 2.0f, 0.15f},
                   wood, {0, 0, 0}, false);
        }
    }
    // Tipped 6 degrees about z, which sets one edge of the 4 m roof about 0.4 m higher than the
    // other.
    d.Part(
        "towerRoof", MeshKind::Box, base + Vec3(0, h + 2.7f, 0), {4.0f, 0.3f, 4.0f},
        Paint(Rgb(0.4f, 0.42f, 0.3f), SurfacePattern::Corrugated, Rgb(0.35f, 0.25f, 0.15f), 3.0f),
        {0, 0, 6});
}

// A chain-link fence: posts, rails and a wire band, along z at `x`.
void Fence(Dresser& d, float x, float fromZ, float toZ) {
    const MaterialPtr post = Paint(Rgb(0.42f, 0.43f, 0.44f));
    // From -4 to 26 this gives 11 posts, the last exactly at the end. With a length that is no
    // multiple of 3 the last post stands short of `toZ`, while rails and wire still run the full
    // length.
    for (float z = fromZ; z <= toZ; z += 3.0f) {
        d.Part("fencePost", MeshKind::Box, {x, 1.2f, z}, {0.1f, 2.4f, 0.1f}, post);
    }
    const float len = toZ - fromZ, mid = (toZ + fromZ) * 0.5f;
    for (float y : {0.25f, 2.3f}) {
        d.Part("fenceRail", MeshKind::Box, {x, y, mid}, {0.06f, 0.06f, len}, post, {0, 0, 0},
               false);
    }
    // Built directly because the wire needs alpha. Like the rails it has no collider, so only the
    // posts stop a shot.
    auto wire = std::make_shared<Material>("Standard", Color{0.5f, 0.52f, 0.54f, 0.45f});
    wire->SetPattern(SurfacePattern::Tiles, Color{0.2f, 0.2f, 0.2f, 1}, 6.0f);
    d.Part("fenceWire", MeshKind::Box, {x, 1.25f, mid}, {0.02f, 2.0f, len}, wire, {0, 0, 0}, false);
}

void Sandbags(Dresser& d, Vec3 at, int bags) {
    const MaterialPtr bag =
        Paint(Rgb(0.64f, 0.56f, 0.38f), SurfacePattern::Rust, Rgb(0.52f, 0.45f, 0.3f), 5.0f);
    for (int row = 0; row < 3; ++row) {
        // Each row has one bag fewer than the one below: 4 bags make rows of 4, 3 and 2.
        const int n = bags - row;
        for (int i = 0; i < n; ++i) {
            // Centres the row on `at.z`. At z 6 four bags lie at 4.875, 5.625, 6.375 and 7.125,
            // and the three above at 5.25, 6 and 6.75, each over a joint.
            const float z =
                at.z + (static_cast<float>(i) - static_cast<float>(n - 1) * 0.5f) * 0.75f;
            // `z` is already absolute, so `at.z` is taken off again before `at` is added. Turned
            // about x, a bag is 0.75 long along z and 0.32 high; rows are only 0.28 apart, so the
            // bags sink slightly into each other.
            d.Part("sandbag", MeshKind::Capsule, at + Vec3(0, 0.16f + 0.28f * row, z - at.z),
                   {0.5f, 0.75f, 0.32f}, bag, {90, 0, 0});
        }
    }
}

void DressCompound(Dresser& d, const MapTheme& /*theme*/, int set) {
    d.Ground(
        "sand", {0, -0.22f, 40}, 320,
        Paint(Rgb(0.72f, 0.6f, 0.42f), SurfacePattern::Concrete, Rgb(0.64f, 0.53f, 0.36f), 0.4f));
    const MaterialPtr plaster =
        Paint(Rgb(0.84f, 0.78f, 0.66f), SurfacePattern::Concrete, Rgb(0.7f, 0.64f, 0.54f), 1.0f);
    const MaterialPtr brick =
        Paint(Rgb(0.66f, 0.4f, 0.28f), SurfacePattern::Tiles, Rgb(0.82f, 0.76f, 0.66f), 3.0f);
    Building(d, {-14.0f, 0, 42}, {10.0f, 6.0f, 8.0f}, plaster, set);
    // The middle building swaps brick for plaster on odd sets, and the shifted variants move the
    // doors from set to set.
    Building(d, {3.0f, 0, 48}, {12.0f, 9.0f, 9.0f}, set % 2 == 0 ? brick : plaster, set + 1);
    Building(d, {17.0f, 0, 40}, {8.0f, 6.0f, 7.0f}, brick, set + 2);
    Tower(d, {-11.5f, 0, 30});
    Tower(d, {12.5f, 0, 33});
    // Both fences run beside the yard from z -4 to 26, a length that the 3 m post spacing divides
    // evenly.
    Fence(d, -11.0f, -4.0f, 26.0f);
    Fence(d, 11.5f, -4.0f, 26.0f);
    Sandbags(d, {-9.5f, 0, 6}, 4);
    Sandbags(d, {9.8f, 0, 12}, 4);
    // A flag over the main building.
    d.Part("flagPole", MeshKind::Cylinder, {3.0f, 12.0f, 44}, {0.12f, 6.0f, 0.12f},
           Paint(Rgb(0.7f, 0.7f, 0.7f)), {0, 0, 0}, false);
    // 1.6 m wide and centred 0.8 m beside the pole, so its edge starts at the pole's middle, near
    // the top.
    d.Part("flag", MeshKind::Box, {3.8f, 14.3f, 44}, {1.6f, 1.0f, 0.04f},
           Paint(Rgb(0.7f, 0.12f, 0.1f), SurfacePattern::Stripes, Rgb(0.1f, 0.1f, 0.1f), 1.2f),
           {0, 0, 0}, false);
}

}  // namespace

// Adds to whatever `setPiece` already holds and clears nothing, so a second call would double the
// scenery. `setIndex` must be zero or more, because paints and doors are chosen by its remainder.
void DressSetPiece(const MapTheme& theme, int setIndex, Transform* setPiece) {
    // Lives only for this call; the objects it makes stay behind as children of the set piece.
    Dresser d(setPiece);
    switch (theme.kind) {
        case MapKind::Harbor:
            DressHarbor(d, theme, setIndex);
            break;
        case MapKind::Refinery:
            DressRefinery(d, theme, setIndex);
            break;
        case MapKind::Compound:
            DressCompound(d, theme, setIndex);
            break;
    }
}

}  // namespace hf::game
