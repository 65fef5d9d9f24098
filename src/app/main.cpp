#include <iostream>

#include "app/cli.h"
#if HUNT_WINDOW_MODULE
#include "app/window_module_loader.h"
#else
#include "app/play/window_front_end.h"
#endif

int main(int argc, char** argv) {
    // The window is a module loaded by `hunt play` where the build makes one (the desktop's), and linked in
    // where it does not (a static build, the web's).
#if HUNT_WINDOW_MODULE
    hunt::app::WindowModuleFrontEnd window;
#else
    hunt::app::WindowFrontEnd window;
#endif
    return hunt::app::runCli(argc, argv, std::cout, std::cerr, &window);
}
