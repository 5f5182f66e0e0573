#pragma once
// The command line of the ludo binary.
//
//   ludo [--automation] [--headless] [--virtual-time] [--data-dir DIR] [--config FILE]
//        [--screen WxH] [--safe-area T,B] [--replay FILE [--speed N]]
//
// Options it does not know are kept, in order, for the app to read.
#include <filesystem>
#include <string>
#include <vector>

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
    std::vector<std::string> rest;
    std::string error;  // set when the command line is unusable
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
CommandLine ParseCommandLine(int argc, char** argv);
// $XDG_DATA_HOME/ludo, else ~/.local/share/ludo (./ludo-data with neither).
std::filesystem::path DefaultDataDir();
const char* CommandLineUsage();
