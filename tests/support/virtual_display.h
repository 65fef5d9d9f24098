#pragma once
// A virtual X server (Xvfb, software only) for the window's tests: started once per test process on a display
// number it picks itself (so tests running side by side never meet), exported as DISPLAY to the hunt
// processes the test starts, and stopped when the test process ends.

#include <string>

namespace hunt::test {

class VirtualDisplay {
  public:
    // Starts the server on first use; the empty string when it could not be started.
    static const std::string& name();
};

}  // namespace hunt::test
