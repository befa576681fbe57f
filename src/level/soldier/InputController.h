#pragma once
// The play area as one hold surface: holding sends the soldier out to shoot and keeps him there,
// releasing sends him back to cover. Pointer presses on the surface, the Space key and the
// gamepad's A button all hold; the surface is the one scripts press with hold/release/tap.
#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace hf::game {

class InputController : public Component {
  public:
    bool blocked = false;
    bool isTapped = false;
    float shotInterval = 1;
    RoutineHandle pointerDownRoutine;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void Press();
    void PointerUpFunc();
    void KillInteraction();
    void AllowInteraction();

  private:
    Routine HoldLoop();
    // Which sources hold the surface: a release only counts once none does.
    bool pointerHeld_ = false;
    bool keyHeld_ = false;
};

}  // namespace hf::game
