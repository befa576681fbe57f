/*
 * Assembles the squad members from the humanoid rig and controller and registers a builder for
 * each of them, then sets up the managers that use those builders. RegisterSquadTemplates reads
 * and checks the character file, derives one shared controller and one rig per character, and
 * stores both in the builder that later calls BuildSquadMember. BuildSquadManagers must run after
 * it, because it finds the members by asking which template ids exist. Problems are gathered in
 * the caller's list, and most of them end the registration early.
 */
#include "content/squad/SquadTemplates.h"

#include "combat/feedback/MaterialCrossFader.h"

#include "combat/enemy/AnimEventReceiver.h"
#include "combat/relays/SniperEventAnimReceiver.h"
#include "content/ContentFields.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/enemies/BodyOutfit.h"
#include "content/sprites/SpriteArt.h"
#include "content/squad/AbilityTemplates.h"
#include "content/squad/SquadButtons.h"
#include "content/weapons/WeaponContent.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Rig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game {

// The ids must run from 0 without a gap: both the count in RegisterSquadTemplates and the loop in
// BuildSquadManagers stop at the first one that is absent.
std::string SquadTemplateId(std::size_t i) {
    return "squad_" + std::to_string(i);
}

namespace {

constexpr const char* kFile = "squad.json";

// The rig paints its parts in three authored colours; each maps to one of the character's.
Color Recolor(const Color& original, const SquadCharacterDef& c) {
    // The match is exact, so a rig part whose colour differs in the slightest from these two is
    // painted as trousers.
    static const Color kUniform = *Color::FromHex("#4a5d3aff");
    static const Color kSkin = *Color::FromHex("#e0b08aff");
    if (original == kSkin) return c.skin;
    if (original == kUniform) return c.uniform;
    return c.trousers;
}

GameObject* MakeRope(const char* name, Transform* parent, float x) {
    GameObject* rope = GameObject::Create(name, parent);
    // The cylinder mesh is two units tall, so a scale of 3 gives a rope of 6 units, reaching from
    // 1 to 7 above the member's root.
    rope->transform.SetLocalPosition({x, 4.0f, 0});
    rope->transform.SetLocalScale({0.04f, 3.0f, 0.04f});
    MeshRenderer* r = rope->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Cylinder;
    r->SetSharedMaterial(std::make_shared<Material>("Standard", Color::FromBytes(120, 96, 60)));
    rope->SetActive(false);
    return rope;
}

}  // namespace

std::shared_ptr<const AnimatorController> MakeSquadController(
    const AnimatorController& base, const std::vector<SquadCharacterDef>& characters,
    const std::string& file, std::vector<std::string>& problems) {
    // Works on a copy, so the base controller keeps its own clips, parameters and transitions.
    auto ctrl = std::make_shared<AnimatorController>(base);
    ctrl->name = "squad_controller";
    if (ctrl->layers.empty()) {
        problems.push_back(file + ": /characters: the humanoid controller has no layers");
        return ctrl;
    }
    // The reference stays valid through the loop, which adds parameters and transitions but no
    // layers.
    AnimatorLayer& body = ctrl->layers[0];
    // The members' shots come from the clip that also fires the off hand of a dual-wield pair;
    // the enemies keep the one-gun clip.
    const int dual = ctrl->FindClip("Shoot_Dual");
    const int shoot = ctrl->FindState(0, "Shoot");
    // If the clip or the state is absent, the state keeps the clip it has and no problem is
    // reported.
    if (dual >= 0 && shoot >= 0) body.states[static_cast<std::size_t>(shoot)].clip = dual;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const SquadCharacterDef& c = characters[i];
        const std::string trigger(ToString(c.danceType));
        // Also covers two characters with the same dance: the first adds the trigger, the second
        // finds it here and adds no second transition.
        if (ctrl->FindParameter(trigger) >= 0) continue;  // the controller has this dance
        const int state = ctrl->FindState(0, c.danceState);
        if (state < 0) {
            problems.push_back(file + ": /characters/" + std::to_string(i) +
                               "/danceState: the humanoid controller has no state \"" +
                               c.danceState + "\"");
            // Goes on to the next character, so every unknown dance state is listed in one run.
            continue;
        }
        AnimatorParameter p;
        p.name = trigger;
        p.type = AnimatorParameterType::Trigger;
        ctrl->parameters.push_back(p);
        AnimatorTransition t;
        t.to = state;
        // A condition names its parameter by index, so the parameter has to be added first: with 8
        // parameters before, the new one is number 8 and the size is 9.
        t.conditions.push_back({static_cast<int>(ctrl->parameters.size()) - 1});
        t.duration = 0.25f;
        // Leaving from any state lets the trigger start the dance whatever the body is doing.
        body.anyState.push_back(t);
    }
    return ctrl;
}

std::shared_ptr<const RigDefinition> MakeSquadRig(const RigDefinition& base,
                                                  const SquadCharacterDef& character) {
    // A copy for each character, as the changes below would otherwise add up on the shared rig.
    auto rig = std::make_shared<RigDefinition>(base);
    rig->name = "squad_" + character.name;
    const Vec3 b = character.build;
    for (RigBoneDef& bone : rig->bones) {
        // The build goes into positions and part sizes axis by axis, not into a transform scale:
        // with a width of 1.2, a bone at x 0.2 moves to 0.24.
        bone.position *= b;
        // The weapon manager seats the real gun model in the hand instead.
        if (bone.name == "Gun") bone.part.reset();
        // The Gun bone ends here as well: it keeps its place in the skeleton but has no shape left
        // to resize or paint.
        if (!bone.part) continue;
        bone.part->size *= b;
        bone.part->offset *= b;
        bone.part->color = Recolor(bone.part->color, character);
    }
    return rig;
}

GameObject* BuildSquadMember(const SquadCharacterDef& character, std::int32_t index,
                             const std::shared_ptr<const RigDefinition>& rig,
                             std::shared_ptr<const AnimatorController> controller) {
    GameObject* root = GameObject::Create(character.name);
    root->tag = std::string(Const::TAG_SQUAD);
    Rig* built = BuildRig(root, rig);
    if (built) DressBody(*built, SquadOutfit(character.outfit), character.build);
    Animator* anim = root->AddComponent<Animator>();
    anim->SetController(std::move(controller));

    SquadMember* m = root->AddComponent<SquadMember>();
    m->anim = anim;
    m->rightHand = built->Bone(character.rightHand);
    m->leftHand = built->Bone(character.leftHand);
    m->ropeGOOne = MakeRope("RopeOne", &root->transform, -0.15f);
    m->ropeGOTwo = MakeRope("RopeTwo", &root->transform, 0.15f);
    GameObject* health = GameObject::Create("HealthCanvas", &root->transform);
    // The anchor follows the height of the body: a build.y of 1.2 puts it at 2.52 instead of 2.1.
    health->transform.SetLocalPosition({0, 2.1f * character.build.y, 0});
    m->healthCanvas = health;
    // The body flashes white when hit.
    m->matCrossFader = root->AddComponent<MaterialCrossFader>();
    // Has to come after the rig and outfit are built, since only renderers that already exist can
    // be collected.
    m->matCrossFader->CollectRenderers();
    anim->Prepare();
    m->originalWeaponIndex = character.originalWeaponIndex;
    m->abilityType = character.abilityType;
    // Both badge sets are addressed by offset from their first sprite, so they must be in
    // character order: character 2 takes the third sprite of each.
    m->squadButtonSprite = kSpriteSquadBadge0 + index;
    m->onCDSquadButtonSprite = kSpriteSquadBadgeOff0 + index;
    m->danceType = character.danceType;
    m->assistDuration = character.assistDuration;
    m->id = index;
    m->baseHealth = character.baseHealth;

    // The clip events of the body reach the member through the relay, which also counts the
    // soldier's bullet events for the double shot. The sniper's adds the laser and its hit.
    AnimEventReceiver* relay = nullptr;
    // Each body gets exactly one relay. The sniper's is used through the common base pointer, so
    // the member is linked the same way in both cases.
    if (character.abilityType == AbilityType::LaserBeam) {
        auto* sniper = root->AddComponent<SniperEventAnimReceiver>();
        sniper->laserParticlePrefab = kSniperLaserTemplate;
        sniper->abilityParticlePrefab = kSniperMarkTemplate;
        relay = sniper;
    } else {
        relay = root->AddComponent<AnimEventReceiver>();
    }
    relay->squadRef = m;
    return root;
}

void RegisterSquadTemplates(const GameContent& content, std::vector<std::string>& problems) {
    // Ends as the number of consecutive squad templates; squad_0 to squad_4 give 5, which the
    // character file must then match.
    std::size_t count = 0;
    while (content.templates.KindOf(SquadTemplateId(count))) ++count;
    if (count == 0) {
        problems.push_back("templates.json: /templates: no squad_0 template for the squad");
        return;
    }
    const std::optional<std::string> text =
        ReadContentText(content.assetsDir, std::string(kFile), problems);
    if (!text) return;
    const GameManager* gm = GameManager::instance;
    // At start-up no game manager exists yet; the weapon models registered just before hold the
    // same count (their registration checks it against the balance file).
    const std::size_t weapons =
        gm ? gm->gameData.fullWeaponList.size() : CurrentWeaponLooks().size();
    // Registered before the character file is parsed, so a fault in that file does not hold back
    // the ability and button templates.
    RegisterAbilityTemplates();
    RegisterSquadButtonTemplate();
    std::vector<SquadCharacterDef> characters;
    if (!LoadSquadCharacters(*text, kFile, count, weapons, characters, problems)) return;
    if (gm) {
        // Card order: gold, weapon damage, double shot, critical chance, weapon discount.
        const GameData& d = gm->gameData;
        // The list must be in character order, as entry i is compared with character i.
        CheckSquadAbilities(characters,
                            {d.goldUpgrade.descs.type, d.weaponDamageUpgrade.descs.type,
                             d.doubleShotUpgrade.descs.type, d.criticalChanceUpgrade.descs.type,
                             d.weaponDiscountUpgrade.descs.type},
                            kFile, problems);
    }

    auto baseRig = RigDefinition::LoadAsset("humanoid_rig.json");
    auto baseCtrl = AnimatorController::LoadAsset("humanoid_controller.json");
    if (!baseRig || !baseCtrl) {
        problems.push_back(std::string(kFile) +
                           ": /characters: the humanoid rig or controller cannot be loaded");
        return;
    }
    // Counted after the card check, so a card mismatch is reported but the members are still
    // registered; only a problem from the controller stops them.
    const std::size_t before = problems.size();
    auto controller = MakeSquadController(*baseCtrl, characters, kFile, problems);
    if (problems.size() != before) return;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        auto rig = MakeSquadRig(*baseRig, characters[i]);
        // The builder runs later, when the local list is gone, so it holds its own copy of the
        // character and shares ownership of the rig and controller.
        Templates::Register(
            SquadTemplateId(i), [c = characters[i], i, rig, controller]() -> GameObject* {
                return BuildSquadMember(c, static_cast<std::int32_t>(i), rig, controller);
            });
    }
}

void BuildSquadManagers() {
    BuildAbilityManager();
    GameObject* go = GameObject::Create("SquadManager");
    GameObject* pool = GameObject::Create("SquadPool", &go->transform);
    SquadManager* sm = go->AddComponent<SquadManager>();
    sm->squadPoolParent = &pool->transform;
    // Collects ids, not objects. If no member template was registered, the list simply stays
    // empty.
    for (std::size_t i = 0; Templates::Has(SquadTemplateId(i)); ++i) {
        sm->squadMembers.push_back(SquadTemplateId(i));
    }
    sm->squadUIPrefab = kSquadButtonTemplate;
    sm->squadUIPoolParent = BuildSquadButtonStack();
}

}  // namespace hf::game
