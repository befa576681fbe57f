/*
 * Turns the enemy content into templates that can be spawned, and sets up the manager that pools
 * them. RegisterEnemyTemplates loads and checks the JSON, then RegisterEnemyTemplatesFrom prepares
 * the shared rig and controllers and registers one builder per kind. When such a builder runs,
 * BuildEnemyTemplate puts together collider, model, outfit, animator, ragdoll and alert sign.
 * BuildCombatManagers reads the same EnemyContent::Current(), so registration has to come first or
 * the manager starts without any kinds.
 */
#include "content/enemies/EnemyTemplates.h"

#include "content/checks/ContentChecks.h"

#include <filesystem>
#include <map>
#include <optional>
#include <tuple>

#include "combat/enemy/AnimEventReceiver.h"
#include "combat/enemy/Boss.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyCollider.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/EnemySwitch.h"
#include "combat/enemy/ShootAlertUI.h"
#include "combat/feedback/EnemyDieParticles.h"
#include "content/ContentFields.h"
#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/enemies/BodyOutfit.h"
#include "content/sprites/SpriteArt.h"
#include "lifecycle/Const.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/anim/Ragdoll.h"
#include "platform/anim/Rig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

namespace {

constexpr const char* kFile = "enemies.json";
constexpr int kEnemyLayer = 10;  // Const::LAYER_ENEMY is its mask
// Size of the body capsule for an enemy of height 1 and bulk 1; BuildEnemyTemplate scales both.
constexpr float kBodyRadius = 0.3f;
constexpr float kBodyHeight = 1.85f;

// The humanoid resized and recoloured for one kind: width and depth grow with bulk, everything
// with height, so a heavy reads bulkier and a boss larger at a glance.
std::shared_ptr<const RigDefinition> MakeEnemyRig(const RigDefinition& base,
                                                  const EnemyLook& look) {
    // Works on a copy, because the base rig is shared by every kind.
    auto rig = std::make_shared<RigDefinition>(base);
    rig->name = look.id;
    // With height 1.2 and bulk 1.5 this is {1.8, 1.2, 1.8}. Positions, parts and hit boxes all
    // take the same factor, so what is drawn and what can be hit stay together.
    const Vec3 s{look.height * look.bulk, look.height, look.height * look.bulk};
    const Color trousers{look.bodyColor.r * 0.62f, look.bodyColor.g * 0.62f,
                         look.bodyColor.b * 0.62f, 1};
    for (RigBoneDef& bone : rig->bones) {
        bone.position *= s;
        // The outfit brings the kind's own weapon.
        if (bone.name == "Gun") bone.part.reset();
        // The Gun bone has lost its part by now but stays in the rig: the outfit's weapon hangs on
        // it and the enemy uses it as its gun point.
        if (bone.part) {
            bone.part->size *= s;
            bone.part->offset *= s;
            // Colours go by bone name: head and hands are skin, anything with "Leg" in its name is
            // trousers at 62 percent of the body colour, and the rest is body. A renamed bone
            // would fall into the last group.
            if (bone.name == "Head" || bone.name.starts_with("Hand")) {
                bone.part->color = look.headColor;
            } else if (bone.name.find("Leg") != std::string::npos) {
                bone.part->color = trousers;
            } else {
                bone.part->color = look.bodyColor;
            }
        }
        if (bone.hitBox) {
            bone.hitBox->size *= s;
            bone.hitBox->center *= s;
        }
    }
    return rig;
}

// Rigs and controllers are shared by every copy of a kind, so pools grow without reparsing.
struct SharedAssets {
    std::shared_ptr<const RigDefinition> baseRig;
    AnimatorControllerPtr humanoid;
    AnimatorControllerPtr alertSign;
    // Filled as kinds are first built, keyed by template id; cleared on each registration because
    // a kind's size or colours may have changed.
    std::map<std::string, std::shared_ptr<const RigDefinition>, std::less<>> rigs;
};

SharedAssets& Assets() {
    static SharedAssets a;
    return a;
}

// Builds the sign under the enemy's root, not under the model, and hands its ShootAlertUI to the
// enemy.
void BuildAlertSign(GameObject* root, Enemy* enemy, const EnemyContent& content) {
    GameObject* signRoot = GameObject::Create("AlertSign", &root->transform);
    ui::RectTransform::Of(signRoot)->SetSizeDelta({100, 100});
    auto* canvas = signRoot->AddComponent<ui::Canvas>();
    canvas->renderMode = ui::RenderMode::WorldSpace;
    // Canvas units are 1/100 of a world unit: the sign's size is authored in world units.
    signRoot->transform.SetLocalScale(Vec3(content.alertSize / 100.0f));
    // A warning that reads at a glance on sky, concrete or rust: a dark rim, the authored red
    // disc and a white "!" in it.
    GameObject* sign = GameObject::Create("Sign", &signRoot->transform);
    ui::RectTransform::Of(sign)->SetSizeDelta({100, 100});
    auto* rim = sign->AddComponent<ui::Image>();
    rim->SetSprite(kSpriteCircle);
    rim->SetColor({0.08f, 0.04f, 0.03f, 0.9f});
    GameObject* disc = GameObject::Create("disc", &sign->transform);
    // 84 inside 100 leaves 8 units of the dark rim showing all round.
    ui::RectTransform::Of(disc)->SetSizeDelta({84, 84});
    auto* image = disc->AddComponent<ui::Image>();
    image->SetSprite(kSpriteCircle);
    image->SetColor(content.alertColor);
    // The "!" drawn as a bar over a dot, so it sits in the middle of the disc at any size.
    for (const auto& [name, at, size] : {std::tuple{"markBar", Vec2{0, 9}, Vec2{16, 42}},
                                         std::tuple{"markDot", Vec2{0, -26}, Vec2{16, 14}}}) {
        // The bar covers y -12 to 30 and the dot -33 to -19, which leaves a gap of 7 and keeps the
        // whole mark close to centred.
        GameObject* part = GameObject::Create(name, &sign->transform);
        ui::RectTransform* r = ui::RectTransform::Of(part);
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        part->AddComponent<ui::Image>()->SetSprite(kSpriteWhiteSquare);
    }
    // Rim, disc and mark all hang under Sign, so a scale of 0 hides them together until something
    // scales Sign up.
    sign->transform.SetLocalScale(Vec3(0));

    auto* ui = signRoot->AddComponent<ShootAlertUI>();
    // If the sign's controller is absent or did not parse, the enemy still gets its sign, but
    // without an animator.
    if (Assets().alertSign) {
        auto* anim = signRoot->AddComponent<Animator>();
        anim->SetController(Assets().alertSign);
        anim->Prepare();
        ui->alertUIAnim = anim;
    }
    enemy->alertUI = ui;
}

// A see-through glowing ball around the boss, 2.2 units across at height 1 and bulk 1 and centred
// about halfway up the body. It is built inactive, and the boss keeps the pointer to show it.
void BuildWindUpMarker(GameObject* root, Boss* boss, const EnemyLook& look) {
    GameObject* marker = GameObject::Create("WindUp", &root->transform);
    marker->transform.SetLocalPosition({0, 1.0f * look.height, 0});
    auto* r = marker->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Sphere;
    r->castShadows = false;
    r->SetSharedMaterial(std::make_shared<Material>("Unlit", Color(1, 0.35f, 0.05f, 0.45f)));
    marker->transform.SetLocalScale(Vec3(2.2f * look.height * look.bulk));
    marker->SetActive(false);
    boss->windUpMarker = marker;
}

}  // namespace

// Builds one complete enemy. The order matters: the rig comes before the outfit and the ragdoll
// that hang on its bones, and the animator is prepared once the skeleton and controller are in
// place.
GameObject* BuildEnemyTemplate(const EnemyLook& look, const EnemyContent& content) {
    SharedAssets& assets = Assets();
    GameObject* root = GameObject::Create(look.id);
    root->tag = std::string(Const::TAG_ENEMY);
    root->layer = kEnemyLayer;

    Enemy* enemy = look.isBoss ? root->AddComponent<Boss>() : root->AddComponent<Enemy>();
    enemy->templateId = look.id;
    enemy->baseHealth = look.baseHealth;
    enemy->muzzleType = look.muzzleType;
    enemy->weaponSfxId = look.weaponSfxId;
    enemy->idleAnimTrigger = look.idleAnimTrigger;
    enemy->alertAnimTrigger = look.alertAnimTrigger;
    enemy->isBoss = look.isBoss;
    // The cast holds because the same `isBoss` flag chose the Boss component above.
    if (look.isBoss) static_cast<Boss*>(enemy)->bossAttacks = look.bossAttacks;

    // The body: what explosions find and what a ducked enemy hides.
    auto* body = root->AddComponent<CapsuleCollider>();
    // At height 1.2 and bulk 1.5 the radius is 0.54 and the height 2.22. The centre at half the
    // height puts the capsule's bottom at the root, where the feet are.
    body->radius = kBodyRadius * look.height * look.bulk;
    body->height = kBodyHeight * look.height;
    body->center = {0, body->height * 0.5f, 0};
    auto* rb = root->AddComponent<Rigidbody>();
    // Kinematic and without gravity, so physics neither drops nor pushes the enemy.
    rb->isKinematic = true;
    rb->useGravity = false;
    root->AddComponent<EnemyCollider>()->enemyScript = enemy;
    enemy->myCol = body;
    enemy->myRb = rb;

    GameObject* model = GameObject::Create("Model", &root->transform);
    model->tag = std::string(Const::TAG_ENEMY);
    model->layer = kEnemyLayer;
    // The first copy of a kind makes its rig and later copies reuse it. If the base rig failed to
    // load, nothing is cached and `rig` stays null.
    auto rigIt = assets.rigs.find(look.id);
    if (rigIt == assets.rigs.end() && assets.baseRig) {
        rigIt = assets.rigs.emplace(look.id, MakeEnemyRig(*assets.baseRig, look)).first;
    }
    Rig* rig = rigIt != assets.rigs.end() ? BuildRig(model, rigIt->second) : nullptr;
    if (rig) {
        // Must be the same scale MakeEnemyRig used, or the clothes would not fit the limbs.
        DressBody(*rig, EnemyOutfit(look.id),
                  {look.height * look.bulk, look.height, look.height * look.bulk});
    }
    Animator* anim = model->AddComponent<Animator>();
    if (assets.humanoid) anim->SetController(assets.humanoid);
    anim->SetFloat("RifleFireSpeed", look.fireSpeed);
    enemy->anim = anim;
    model->AddComponent<AnimEventReceiver>()->enemyRef = enemy;

    // Without a rig there are no limbs to set up, and the enemy is left with its root capsule and
    // an empty model.
    if (rig) {
        auto* ragdoll = model->AddComponent<Ragdoll>();
        ragdoll->animator = anim;
        ragdoll->Build(*rig);
        // Bodies and parts run in parallel, so one index names the same limb in both. Each limb
        // gets an EnemyCollider pointing at the one Enemy, which lets a hit on any limb find its
        // owner. The chest's body is the one kept for pushes.
        for (std::size_t i = 0; i < ragdoll->bodies.size(); ++i) {
            GameObject* bone = ragdoll->parts[i]->gameObject;
            bone->tag = std::string(Const::TAG_ENEMY);
            bone->layer = kEnemyLayer;
            bone->AddComponent<EnemyCollider>()->enemyScript = enemy;
            if (bone->name == "Chest") enemy->addForceRb = ragdoll->bodies[i];
        }
        enemy->ragdoll = ragdoll;
        enemy->ragdollRb = ragdoll->bodies;
        enemy->ragdollCollider = ragdoll->colliders;
        enemy->gunPoint = rig->Bone("Gun");
        enemy->hitbox = rig->Bone("Chest");
    }
    // Both points fall back to the model, so they are set even without a rig or when a bone is
    // missing.
    if (!enemy->gunPoint) enemy->gunPoint = &model->transform;
    if (!enemy->hitbox) enemy->hitbox = &model->transform;
    anim->Prepare();

    BuildAlertSign(root, enemy, content);
    if (look.isBoss) BuildWindUpMarker(root, static_cast<Boss*>(enemy), look);
    return root;
}

GameObject* BuildSwitchTemplate(const SwitchLook& look) {
    GameObject* root = GameObject::Create(look.id);
    auto* box = root->AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = look.size;
    // Lifted by half its height so the trigger box stands on the floor.
    box->center = {0, look.size.y * 0.5f, 0};
    // The plate on the floor shows the player where the bell boy is heading.
    GameObject* plate = GameObject::Create("Plate", &root->transform);
    auto* r = plate->AddComponent<MeshRenderer>();
    r->mesh = MeshKind::Cylinder;
    r->SetSharedMaterial(std::make_shared<Material>("Unlit", look.color));
    // The cylinder mesh is two units tall, so 0.05 makes a plate 0.1 thick, as wide and deep as
    // the trigger above it.
    plate->transform.SetLocalScale({look.size.x, 0.05f, look.size.z});
    auto* sw = root->AddComponent<EnemySwitch>();
    sw->behavior = static_cast<EnemySwitchBehavior>(look.behavior);
    return root;
}

void RegisterEnemyTemplatesFrom(const EnemyContent& content) {
    SharedAssets& assets = Assets();
    // Kind rigs and the alert sign are made anew for each registration, while the base rig and the
    // humanoid controller are kept once loaded. If either of those failed to load, the next call
    // tries again.
    assets.rigs.clear();
    if (!assets.baseRig) assets.baseRig = RigDefinition::LoadAsset("humanoid_rig.json");
    if (!assets.humanoid)
        assets.humanoid = AnimatorController::LoadAsset("humanoid_controller.json");
    assets.alertSign = nullptr;
    if (!content.alertController.empty()) {
        std::vector<std::string> errors;
        assets.alertSign =
            AnimatorController::Parse(content.alertController, "enemies.json/alertSign", errors);
        for (const std::string& e : errors) Log::Error("enemy", e);
    }
    for (const EnemyLook& look : content.enemies) {
        // The look is copied into the builder, so it does not depend on `content` staying alive.
        // The alert sign's colour and size are read from EnemyContent::Current() when the template
        // is built, so they follow whatever is current then.
        Templates::Register(look.id,
                            [look] { return BuildEnemyTemplate(look, EnemyContent::Current()); });
    }
    Templates::Register(content.switchLook.id,
                        [look = content.switchLook] { return BuildSwitchTemplate(look); });
}

EnemyManager* BuildEnemyManager(const EnemyContent& content) {
    GameObject* root = GameObject::Create("EnemyManager");
    auto* manager = root->AddComponent<EnemyManager>();
    root->AddComponent<EnemyDieParticles>();
    manager->enemyPoolParent = &GameObject::Create("Enemies", &root->transform)->transform;
    manager->particlePoolParent = &GameObject::Create("DieEffects", &root->transform)->transform;
    manager->enemyAlertBarOffSet = content.alertBarOffset;
    // The manager is given the effect only if a template by that name is already registered, so
    // effects have to be registered before this runs.
    if (Templates::Has(content.dieEffect)) manager->enemyDieParticlePrefab = content.dieEffect;
    // One reference copy per kind, kept inactive: pools match spawn requests against it.
    GameObject* refs = GameObject::Create("Templates", &root->transform);
    // Switched off before any copy is made, so the reference enemies are never active in the
    // scene.
    refs->SetActive(false);
    for (const EnemyLook& look : content.enemies) {
        if (!Templates::Has(look.id)) continue;
        GameObject* ref = Instantiate(look.id, &refs->transform);
        if (!ref) continue;
        // Each kind starts with its reference copy and an empty pool.
        if (Enemy* e = ref->GetComponent<Enemy>()) manager->enemyAndPool.push_back({e, {}});
    }
    return manager;
}

// Reports every problem it finds and still registers what could be read, so the caller has to look
// at `problems` to learn whether the content is complete.
void RegisterEnemyTemplates(const GameContent& content, std::vector<std::string>& problems) {
    EnemyContent& current = EnemyContent::Current();
    const std::optional<std::string> text =
        ReadContentText(content.assetsDir, std::string(kFile), problems);
    if (!text) {
        // With no text the content is emptied, so kinds from an earlier load do not linger, and
        // the check below reports each expected id as missing.
        current = {};
    } else {
        // What was readable still becomes templates: one bad kind must not take the others.
        LoadEnemyContent(*text, kFile, current, problems);
    }
    static constexpr std::string_view kIds[] = {
        "enemy_rifle",     "enemy_smg",    "enemy_shotgun", "enemy_heavy", "enemy_sniper",
        "enemy_grenadier", "enemy_runner", "enemy_bellboy", "boss_brute",  "boss_commander"};
    for (std::string_view id : kIds) {
        if (!current.Find(id)) {
            problems.push_back(std::string(kFile) + ": /enemies: no template \"" + std::string(id) +
                               "\"");
        }
    }
    // This only reports: a switch with another id is still registered, under that other id.
    if (current.switchLook.id != "switch_alarm") {
        problems.push_back(std::string(kFile) + ": /switch/id: expected \"switch_alarm\"");
    }
    {
        // The controller is loaded here from the content's own assets folder just for the check;
        // the one the enemies play is loaded separately during registration. If loading fails, the
        // check receives a null controller.
        constexpr std::string_view kController = "humanoid_controller.json";
        std::vector<std::string> errors;
        const AnimatorControllerPtr humanoid = AnimatorController::Load(
            (std::filesystem::path(content.assetsDir) / "anim").string(), kController, errors);
        for (const std::string& e : errors) problems.push_back(e);
        CheckEnemyAnimations(content, current, humanoid.get(), kController, problems);
    }
    RegisterEnemyTemplatesFrom(current);
}

void BuildCombatManagers() {
    BuildEnemyManager(EnemyContent::Current());
}

}  // namespace hf::game
