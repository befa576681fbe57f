#pragma once
// The entry scene's controller: waits its delay, then replaces the splash with the game.
#include <memory>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace hf {
class AudioSource;
struct AudioClip;
}  // namespace hf

namespace hf::game {

class SplashSceneManager : public Component {
  public:
    int nextScene = 1;
    float delay = 3;
    AudioSource* audioSource = nullptr;
    const AudioClip* splashClip = nullptr;  // may be none

    void Start() override;
    // Plays the splash clip once, when there is one.
    void PlaySound();

  private:
    Routine LoadNextScene();
    RoutineHandle routine_;
};

}  // namespace hf::game
