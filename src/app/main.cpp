#include <iostream>

#include "app/cli.h"

int main(int argc, char** argv) {
    return hunt::app::runCli(argc, argv, std::cout, std::cerr);
}
