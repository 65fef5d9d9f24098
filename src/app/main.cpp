/*
 * Starts the hunt command line, lending it a window for play.
 */
#include <iostream>

#include "app/cli.h"
#include "app/play/window_front_end.h"

int main(int argc, char** argv) {
    hunt::app::WindowFrontEnd window;
    return hunt::app::runCli(argc, argv, std::cout, std::cerr, &window);
}
