/*
 * Turns the program's arguments into a CommandLine and supplies the default data directory and the
 * usage text. Parsing throws nothing for bad input of its own: it puts a message into the error
 * field and stops at the first one. The caller must check that field before using the other
 * values, as some are stored even when their check has failed.
 */
#include "app/command_line.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    bool speedGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Fetches the value of the current option, from after the first equals sign or from the
        // next argument. "--screen=720x1280" gives 720x1280 and leaves i alone; "--screen
        // 720x1280" moves i on, so the loop does not read the value as an option. A missing or
        // empty value sets the error.
        auto value = [&](std::string& out) {
            std::string name = a;
            auto eq = a.find('=');
            if (eq != std::string::npos) {
                out = a.substr(eq + 1);
                name = a.substr(0, eq);
            } else if (i + 1 < args.size()) {
                out = args[++i];
            } else {
                cl.error = name + " needs a value";
                return;
            }
            if (out.empty()) cl.error = name + " needs a value";
        };
        if (a == "--automation")
            cl.automation = true;
        else if (a == "--headless")
            cl.headless = true;
        else if (a == "--virtual-time")
            cl.virtualTime = true;
        else if (a == "--help" || a == "-h")
            cl.help = true;
        else if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0)
            value(cl.dataDir);
        else if (a == "--config" || a.rfind("--config=", 0) == 0)
            value(cl.configFile);
        else if (a == "--screen" || a.rfind("--screen=", 0) == 0) {
            std::string size;
            value(size);
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three conversions must succeed. "1080x2400" gives 1080, x and 2400; "1080x"
            // gives only two, and "1080x2400p" fills extra as a fourth, so both are refused. Each
            // side must lie between 64 and 8192.
            if (cl.error.empty() &&
                (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || x != 'x' ||
                 w < 64 || h < 64 || w > 8192 || h > 8192))
                cl.error = "--screen needs WIDTHxHEIGHT, for example 1080x2400";
            cl.screenWidth = w;
            cl.screenHeight = h;
        } else if (a == "--safe-area" || a.rfind("--safe-area=", 0) == 0) {
            std::string insets;
            value(insets);
            int top = -1, bottom = -1;
            char comma = 0, extra = 0;
            // The same count check as for the screen size, with a comma between the numbers. Zero
            // is allowed for either inset.
            if (cl.error.empty() &&
                (std::sscanf(insets.c_str(), "%d%c%d%c", &top, &comma, &bottom, &extra) != 3 ||
                 comma != ',' || top < 0 || bottom < 0 || top > 2000 || bottom > 2000))
                cl.error = "--safe-area needs TOP,BOTTOM in pixels, for example 132,96";
            cl.safeTop = top;
            cl.safeBottom = bottom;
        } else if (a == "--renderer" || a.rfind("--renderer=", 0) == 0) {
            std::string how;
            value(how);
            if (how == "auto")
                cl.drawing = eng::WindowDrawing::Auto;
            else if (how == "accelerated")
                cl.drawing = eng::WindowDrawing::Accelerated;
            else if (how == "surface")
                cl.drawing = eng::WindowDrawing::Surface;
            else if (cl.error.empty())
                cl.error = "--renderer needs auto, accelerated or surface";
        } else if (a == "--replay" || a.rfind("--replay=", 0) == 0)
            value(cl.replayFile);
        else if (a == "--speed" || a.rfind("--speed=", 0) == 0) {
            std::string speed;
            value(speed);
            char* end = nullptr;
            // With an error already set nothing is parsed and end stays null; the check below
            // tests the error first and so does not dereference it.
            const double v = cl.error.empty() ? std::strtod(speed.c_str(), &end) : 0;
            // "4" leaves end at the closing zero and passes; "4x" leaves it at the x and is
            // refused, as are infinity, NaN, zero and negative numbers.
            if (cl.error.empty() &&
                (end == speed.c_str() || *end != '\0' || !std::isfinite(v) || v <= 0 || v > 1000))
                cl.error = "--speed needs a number above 0 and up to 1000, for example 4";
            cl.replaySpeed = v;
            speedGiven = true;
        } else
            cl.rest.push_back(a);
        // Stopping here keeps the first error, which later arguments could otherwise overwrite.
        if (!cl.error.empty()) break;
    }
    // Checked after the loop, so the two options may come in either order. speedGiven is needed
    // because the stored speed alone does not tell whether the option was there.
    if (cl.error.empty() && speedGiven && cl.replayFile.empty())
        cl.error = "--speed goes with --replay FILE";
    return cl;
}

CommandLine ParseCommandLine(int argc, char** argv) {
    std::vector<std::string> args;
    // Starts at 1, as argv[0] is the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return ParseCommandLine(args);
}

// An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
// /home/u/.local/share/ludo; with neither, it is a path relative to the working directory. Nothing
// is created here.
std::filesystem::path DefaultDataDir() {
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x)
        return std::filesystem::path(x) / "ludo";
    if (const char* h = std::getenv("HOME"); h && *h)
        return std::filesystem::path(h) / ".local/share/ludo";
    return "ludo-data";
}

// Returns a string literal, so the caller must not free it. The options are listed by hand: a
// change in the parser needs the same change here.
const char* CommandLineUsage() {
    return "usage: ludo [--automation] [--headless] [--virtual-time] [--data-dir DIR] [--config "
           "FILE] [--screen WxH]\n"
           "            [--safe-area T,B] [--renderer auto|accelerated|surface] [--replay FILE "
           "[--speed N]]\n"
           "  --automation    read console commands on stdin, answer on stdout (see "
           "docs/automation.md)\n"
           "  --headless      no window; frames are drawn offscreen\n"
           "  --virtual-time  game time moves only through the console's \"wait\"\n"
           "  --data-dir DIR  where the app keeps its private files\n"
           "  --config FILE   deployment settings file\n"
           "  --screen WxH    window size, or the offscreen size headless (default 720x1280)\n"
           "  --safe-area T,B pixels at the top and bottom that a notch or rounded corners cut "
           "off\n"
           "  --renderer R    how a window is drawn: accelerated (SDL's GPU renderer), surface "
           "(our\n"
           "                  drawing into the window, only what changed sent to the display) or "
           "auto\n"
           "                  (the GPU unless it is emulated on the CPU, as Mesa's llvmpipe; the "
           "default)\n"
           "  --replay FILE   play a match record on the table, with no network; writes nothing\n"
           "  --speed N       with --replay: N times the recorded pace (default 1)\n";
}
