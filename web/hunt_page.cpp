// The hunt program of the page: `hunt play` (the page passes its arguments) in the browser's front end.
#include <iostream>

#include "app/cli.h"
#include "app/play/web_front_end.h"

namespace {
// Outside main on purpose: the front end starts the browser's frames and hands control back to the browser
// for good, and main's own frame must hold nothing that the browser's frames would then write over.
hunt::app::WebFrontEnd frontEnd;
}  // namespace

int main(int argc, char** argv) {
    return hunt::app::runCli(argc, argv, std::cout, std::cerr, &frontEnd);
}
