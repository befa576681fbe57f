// The soldier, the hold surface and the two cameras, as objects of the game's first scene. They
// survive scene loads, so each level scene only hands them its points and poses.
#include "content/GameParts.h"
#include "level/soldier/BlastShake.h"
#include "level/soldier/BulletCamera.h"
#include "level/soldier/GameCamera.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/tutorials/SoldierTutorials.h"

namespace hf::game {

namespace {
// Below every screen and button, so they take their presses first.
constexpr int kPlayAreaSortingOrder = -10;
constexpr float kHitboxRadius = 0.35f;
constexpr float kHitboxHeight = 1.8f;
constexpr float kBulletCameraDepth = 1;
}  // namespace

void BuildPlayerObjects() {
    // The soldier keeps his first tree for the whole run; a second build would only be thrown
    // away by the singleton rule half-way through being assembled.
    if (PlayerController::instance) {
        Log::Info("player", "The soldier already exists; his objects are not built again");
        return;
    }
    GameObject* root = GameObject::Create("PlayerController");
    PlayerController* soldier = root->AddComponent<PlayerController>();
    root->AddComponent<SoldierTutorials>();

    GameObject* spawn = GameObject::Create("PlayingMemberSpawnPoint", &root->transform);
    soldier->playingMemberSpawnPoint = &spawn->transform;

    // The hit volume sits on the soldier's own object: bullets and blasts find him by its tag
    // and take the controller from the object they hit.
    root->tag = "Player";
    CapsuleCollider* capsule = root->AddComponent<CapsuleCollider>();
    capsule->radius = kHitboxRadius;
    capsule->height = kHitboxHeight;
    capsule->center = {0, kHitboxHeight * 0.5f, 0};
    capsule->SetEnabled(false);  // only out of cover
    soldier->hitbox = capsule;

    GameObject* canvasObject = GameObject::Create("PlayAreaCanvas");
    ui::Canvas* canvas = canvasObject->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kPlayAreaSortingOrder;
    canvasObject->AddComponent<ui::CanvasScaler>();
    GameObject* area = GameObject::Create("PlayArea", &canvasObject->transform);
    ui::RectTransform::Of(area)->StretchToParent();
    ui::Image* surface = area->AddComponent<ui::Image>();
    surface->SetColor(Color{0, 0, 0, 0});
    surface->raycastTarget = true;
    soldier->inputController = area->AddComponent<InputController>();
    SceneManager::DontDestroyOnLoad(canvasObject);

    GameObject* mainCamObject = GameObject::Create("GameCamera");
    mainCamObject->tag = "MainCamera";
    Camera* mainCam = mainCamObject->AddComponent<Camera>();
    // The level cameras see the map's sky gradient behind the scenery.
    mainCam->clearFlags = CameraClearFlags::Skybox;
    mainCam->fieldOfView = kGameCameraFov;
    mainCamObject->AddComponent<GameCamera>()->gameCam = mainCam;
    mainCamObject->AddComponent<BlastShake>();
    SceneManager::DontDestroyOnLoad(mainCamObject);

    GameObject* bulletCamObject = GameObject::Create("BulletCamera");
    Camera* bulletCam = bulletCamObject->AddComponent<Camera>();
    bulletCam->depth = kBulletCameraDepth;
    bulletCam->clearFlags = CameraClearFlags::Skybox;
    bulletCamObject->AddComponent<BulletCamera>()->myCam = bulletCam;
    SceneManager::DontDestroyOnLoad(bulletCamObject);
}

}  // namespace hf::game
