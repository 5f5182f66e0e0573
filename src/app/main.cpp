#include <cstdio>
#include <cstdlib>

#include "app/app_main.h"

int main(int argc, char** argv) {
    int code = RunApp(argc, argv);
    // Everything the app keeps is written and closed by now (the engine, its store and the match
    // records are gone); what the libraries' exit handlers would still do is free memory, which
    // the system does at once.
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    return code;  // the leak check runs at exit
#else
    std::_Exit(code);
#endif
}
