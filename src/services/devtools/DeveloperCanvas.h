#pragma once
// Builds the developer tools: the controller with its switches, the keyboard shortcuts, and the
// developer canvas (frame-rate counter, log console, gold-and-gems button).

namespace hf::game {

class DeveloperFunctionController;

// The object "DeveloperFunctionController" with its canvas "DeveloperCanvas".
DeveloperFunctionController* BuildDeveloperTools();

}  // namespace hf::game
