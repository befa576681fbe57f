/*
 * Changes the scene after a delay, in a routine started with the component and held by its handle,
 * and plays an optional sound on request.
 */
#include "lifecycle/SplashSceneManager.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace hf::game {

void SplashSceneManager::Start() {
    routine_ = StartRoutine(this, LoadNextScene());
}

Routine SplashSceneManager::LoadNextScene() {
    co_await Seconds(delay);
    SceneManager::LoadScene(nextScene);
}

void SplashSceneManager::PlaySound() {
    if (splashClip && audioSource) audioSource->PlayOneShot(*splashClip);
}

}  // namespace hf::game
