/*
 * Reads a character's bone tree from JSON into a definition and builds the matching game objects
 * under a root. Bones are stored parent before child, and both halves lean on that order: the
 * parser resolves a parent and extends its path from bones already stored, and the builder
 * attaches a bone to a transform it has already made. The builder's lists follow the definition's
 * indices, so a name found in the definition leads straight to the live transform. Loaded
 * definitions are cached and shared, whereas game objects are made anew for each root.
 */
#include "platform/anim/Rig.h"

#include <map>
#include <mutex>

#include "platform/anim/AnimJson.h"
#include "platform/anim/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "platform/storage/JsonText.h"

namespace hf {

using animjson::Child;
using animjson::Json;

// Linear scan for an exact match; -1 means no such bone. The parser calls it on the half-filled
// list, which is how it sees only the bones stored so far.
int RigDefinition::FindBone(std::string_view n) const {
    for (std::size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == n) return static_cast<int>(i);
    }
    return -1;
}

// A bad bone is reported and skipped while the loop goes on, so one run can gather many errors.
// Any error turns the result to null at the end, so callers get a complete definition or none. A
// skipped bone is not stored, so children that name it are reported as well.
std::shared_ptr<const RigDefinition> RigDefinition::Parse(std::string_view text,
                                                          std::string_view file,
                                                          std::vector<std::string>& errors) {
    animjson::Reader r(file, errors);
    // The parse error names the line and byte, like every other content file's.
    std::optional<Json> parsed = ParsePlainJson(text, file, &errors);
    if (!parsed) return nullptr;
    const Json& doc = *parsed;
    if (!r.IsObject(doc, "")) return nullptr;
    auto def = std::make_shared<RigDefinition>();
    if (auto n = r.String(doc, "name", "")) def->name = *n;
    const Json* bones = r.Array(doc, "bones", "", true);
    if (!bones) return nullptr;
    for (std::size_t i = 0; i < bones->size(); ++i) {
        const std::string bp = Child("/bones", i);
        const Json& bj = (*bones)[i];
        if (!r.IsObject(bj, bp)) continue;
        RigBoneDef bone;
        auto name = r.String(bj, "name", bp, true);
        if (!name) continue;
        // The slash joins names in a bone's path, so with one inside a name "A/B" could mean a
        // single bone or a child B under A.
        if (name->empty() || name->find('/') != std::string::npos) {
            r.Error(Child(bp, "name"), "a bone name must be non-empty and hold no '/'");
            continue;
        }
        if (def->FindBone(*name) >= 0) {
            r.Error(Child(bp, "name"), "bone '" + *name + "' is defined twice");
            continue;
        }
        bone.name = *name;
        // A missing or empty parent leaves the index at -1. The bone itself is not stored yet, so
        // naming itself fails just like naming a later bone, and no cycle can form.
        if (auto parent = r.String(bj, "parent", bp); parent && !parent->empty()) {
            bone.parent = def->FindBone(*parent);
            if (bone.parent < 0) {
                r.Error(Child(bp, "parent"),
                        "parent '" + *parent + "' must be a bone listed before this one");
                continue;
            }
        }
        if (auto p = r.Vector3(bj, "position", bp)) bone.position = *p;
        if (auto e = r.Vector3(bj, "rotation", bp)) bone.rotation = *e;
        // The part starts from its struct defaults and each key overrides one field, so an empty
        // object gives a white box 0.2 on a side. The hit box below works the same way.
        if (bj.contains("part")) {
            const std::string pp = Child(bp, "part");
            const Json& pj = bj["part"];
            if (r.IsObject(pj, pp)) {
                RigPartDef part;
                if (auto m = r.String(pj, "mesh", pp)) {
                    if (auto kind = MeshKindFromName(*m)) {
                        part.mesh = *kind;
                    } else {
                        r.Error(Child(pp, "mesh"), "unknown mesh '" + *m + "'");
                    }
                }
                if (auto s = r.Vector3(pj, "size", pp)) part.size = *s;
                if (auto o = r.Vector3(pj, "offset", pp)) part.offset = *o;
                if (auto c = r.ColorValue(pj, "color", pp)) part.color = *c;
                bone.part = part;
            }
        }
        if (bj.contains("hitBox")) {
            const std::string hp = Child(bp, "hitBox");
            const Json& hj = bj["hitBox"];
            if (r.IsObject(hj, hp)) {
                RigHitBoxDef hit;
                if (auto s = r.String(hj, "shape", hp)) {
                    if (*s == "box") {
                        hit.shape = HitBoxShape::Box;
                    } else if (*s == "capsule") {
                        hit.shape = HitBoxShape::Capsule;
                    } else if (*s == "sphere") {
                        hit.shape = HitBoxShape::Sphere;
                    } else {
                        r.Error(Child(hp, "shape"), "unknown shape '" + *s + "'");
                    }
                }
                if (auto s = r.Vector3(hj, "size", hp)) {
                    // A bad size or mass is still stored after its error, but it cannot reach a
                    // caller because the parse then returns null.
                    if (s->x <= 0 || s->y <= 0 || s->z <= 0) {
                        r.Error(Child(hp, "size"), "sizes must be above 0");
                    }
                    hit.size = *s;
                }
                if (auto c = r.Vector3(hj, "center", hp)) hit.center = *c;
                if (auto m = r.Number(hj, "mass", hp)) {
                    if (*m <= 0) r.Error(Child(hp, "mass"), "mass must be above 0");
                    hit.mass = *m;
                }
                bone.hitBox = hit;
            }
        }
        // The parent already holds its full path, so one join is enough: Spine under "Hips"
        // becomes "Hips/Spine", and Chest under that becomes "Hips/Spine/Chest".
        bone.path = bone.parent < 0
                        ? bone.name
                        : def->bones[static_cast<std::size_t>(bone.parent)].path + "/" + bone.name;
        def->bones.push_back(std::move(bone));
    }
    // If every bone was rejected, the earlier errors already explain the empty list, so this
    // message is added only when nothing else was reported.
    if (def->bones.empty() && errors.empty()) r.Error("/bones", "a rig needs at least one bone");
    if (r.errorCount() > 0) return nullptr;
    return def;
}

// The lock is held through reading and parsing, so a second thread asking for the same file waits
// and then finds it cached. Only a success is cached: a file that failed is read and logged again
// on the next call.
std::shared_ptr<const RigDefinition> RigDefinition::LoadAsset(std::string_view fileName) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const RigDefinition>, std::less<>> cache;
    std::lock_guard lock(mutex);
    const std::string key = AnimatorController::AssetFolder() + "/" + std::string(fileName);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::vector<std::string> errors;
    std::shared_ptr<const RigDefinition> def;
    if (!animjson::IsBareFileName(fileName)) {
        errors.push_back(std::string(fileName) + ": not a file name inside the animation folder");
    } else if (auto text = animjson::ReadFile(AnimatorController::AssetFolder() + "/" +
                                              std::string(fileName))) {
        def = Parse(*text, fileName, errors);
    } else {
        errors.push_back(std::string(fileName) + ": cannot read it");
    }
    for (const auto& e : errors) Log::Error("anim", e);
    if (def) cache.emplace(key, def);
    return def;
}

// Gives null for an unknown name and for a rig with no definition. The index fits `bones` because
// the builder pushes one transform per definition bone, in order.
Transform* Rig::Bone(std::string_view name) const {
    if (!definition) return nullptr;
    const int i = definition->FindBone(name);
    return i >= 0 ? bones[static_cast<std::size_t>(i)] : nullptr;
}

void Rig::SetPartsColor(const Color& c) {
    for (MeshRenderer* r : parts) {
        if (r) r->material().SetColor("_Color", c);
    }
}

// Needs every parent index to be lower than the bone's own, as the parser guarantees; a definition
// put together by hand must keep to that. A missing root or definition gives null before anything
// is created.
Rig* BuildRig(GameObject* root, const std::shared_ptr<const RigDefinition>& def,
              const RigBuildOptions& options) {
    if (!root || !def) return nullptr;
    ConstructionScope scope;
    Rig* rig = root->AddComponent<Rig>();
    rig->definition = def;
    rig->bones.reserve(def->bones.size());
    // Filled with nulls up front, so a bone without a part keeps an empty slot and `parts[i]`
    // still belongs to `bones[i]`.
    rig->parts.assign(def->bones.size(), nullptr);
    // One material per colour keeps a crowd of rigs from holding hundreds of identical copies.
    std::vector<std::pair<Color, MaterialPtr>> shared;
    for (std::size_t i = 0; i < def->bones.size(); ++i) {
        const RigBoneDef& b = def->bones[i];
        Transform* parent =
            b.parent < 0 ? &root->transform : rig->bones[static_cast<std::size_t>(b.parent)];
        GameObject* bone = GameObject::Create(b.name, parent);
        // Copied once from the root, so its layer and tag must be set before building.
        bone->layer = root->layer;
        bone->tag = root->tag;
        bone->transform.SetLocalPosition(b.position);
        bone->transform.SetLocalEulerAngles(b.rotation);
        rig->bones.push_back(&bone->transform);
        if (!b.part) continue;
        // The part hangs off its bone so its size does not scale the bones below.
        GameObject* part = GameObject::Create(b.name + "_part", &bone->transform);
        part->layer = root->layer;
        part->tag = root->tag;
        part->transform.SetLocalPosition(b.part->offset);
        part->transform.SetLocalScale(b.part->size);
        auto* mr = part->AddComponent<MeshRenderer>();
        mr->mesh = b.part->mesh;
        if (options.instanceMaterials) {
            mr->SetSharedMaterial(std::make_shared<Material>("Standard", b.part->color));
        } else {
            MaterialPtr m;
            // A colour is added only when no entry equals it, so at most one can match and the
            // loop needs no early exit. Three parts in two colours end up with two materials.
            for (auto& [c, mat] : shared) {
                if (c == b.part->color) m = mat;
            }
            if (!m) {
                m = std::make_shared<Material>("Standard", b.part->color);
                shared.emplace_back(b.part->color, m);
            }
            mr->SetSharedMaterial(m);
        }
        rig->parts[i] = mr;
    }
    return rig;
}

}  // namespace hf
