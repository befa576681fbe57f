#pragma once
// How a squad character is assembled: the humanoid rig in the character's colours and build, the
// humanoid controller with every dance trigger, the relay of the clip events, hand anchors,
// ropes and the health bar anchor.
#include <memory>
#include <string>
#include <vector>

#include "content/squad/SquadContent.h"

namespace hf {
class AnimatorController;
class GameObject;
struct RigDefinition;
}  // namespace hf

namespace hf::game {

// The template id of squad character `i` ("squad_0", ...).
std::string SquadTemplateId(std::size_t i);

// The humanoid controller with a trigger for every character's dance leading to its dance state.
// Problems (a dance state the controller lacks) are appended as "file: json/path: reason".
std::shared_ptr<const AnimatorController> MakeSquadController(
    const AnimatorController& base, const std::vector<SquadCharacterDef>& characters,
    const std::string& file, std::vector<std::string>& problems);

// The humanoid rig recoloured and resized for one character, without the rig's own gun: the
// weapon manager puts the real models in the hands.
std::shared_ptr<const RigDefinition> MakeSquadRig(const RigDefinition& base,
                                                  const SquadCharacterDef& character);

// Builds one member object (inactive parts of the template included) for character `index`.
GameObject* BuildSquadMember(const SquadCharacterDef& character, std::int32_t index,
                             const std::shared_ptr<const RigDefinition>& rig,
                             std::shared_ptr<const AnimatorController> controller);

}  // namespace hf::game
