#pragma once
// The hook that builds the app's scene once the engine, the renderer and the
// input are up. The composition root of the real app defines it.
#include "app/command_line.h"

namespace eng {
class Engine;
}

void BuildApp(eng::Engine& engine, const CommandLine& commandLine);
