#pragma once
// Starts the engine, the renderer, the input, the console when asked, builds
// the app and runs the loop. Returns the process exit code (3: the data
// directory cannot be used).
int RunApp(int argc, char** argv);
