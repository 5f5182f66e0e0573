#pragma once
// The command line of the ludo binary.
//
//   ludo [--automation] [--headless] [--virtual-time] [--data-dir DIR] [--config FILE]
//        [--screen WxH] [--safe-area T,B] [--renderer auto|accelerated|surface]
//        [--replay FILE [--speed N]]
//
// Options it does not know are kept, in order, for the app to read.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/renderer.h"

struct CommandLine {
    bool automation = false;   // drive the app through the console on stdin/stdout
    bool headless = false;     // no window; draws offscreen
    bool virtualTime = false;  // time moves only through the console's "wait"
    bool help = false;
    std::string dataDir;                    // empty: the default data directory
    std::string configFile;                 // empty: the default config file
    int screenWidth = 0, screenHeight = 0;  // --screen WxH: the window or offscreen size
    int safeTop = 0, safeBottom = 0;        // --safe-area T,B: output pixels a notch cuts off
    std::string replayFile;                 // --replay FILE: play a match record, no network
    double replaySpeed = 1;                 // --speed N: that many times the recorded pace
    // --renderer: how a window is drawn (the GPU, our drawing into the window's surface, or
    // the GPU unless it is emulated on the CPU).
    eng::WindowDrawing drawing = eng::WindowDrawing::Auto;
    std::vector<std::string> rest;
    std::string error;  // set when the command line is unusable
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, char** argv);
// $XDG_DATA_HOME/ludo, else ~/.local/share/ludo (./ludo-data with neither).
std::filesystem::path DefaultDataDir();
const char* CommandLineUsage();
