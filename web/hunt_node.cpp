// The hunt command of the web tree, run under node: everything but `hunt play`, whose window is the page's.
#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
    return hunt::app::runCli(argc, argv, std::cout, std::cerr, nullptr);
}
