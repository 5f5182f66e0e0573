#pragma once
namespace eng {
class Engine;
}

// The toolkit gallery on LAYER1 (a "TestScreen" with a label, buttons, a toggle, inputs and a
// dialog).
void BuildTestScreen(eng::Engine& engine);
