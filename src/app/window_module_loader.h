#pragma once
// `hunt play`'s window, loaded from the module hunt-window.so beside the hunt program when play asks for it:
// the headless modes never load it, so they run without SDL or OpenGL installed. A module that cannot be
// loaded (missing, or its libraries missing) is the window that cannot open, said in one line.

#include <memory>

#include "app/play_front_end.h"

namespace hunt::app {

class WindowModuleFrontEnd : public PlayFrontEnd {
  public:
    WindowModuleFrontEnd();
    ~WindowModuleFrontEnd() override;
    std::optional<std::string> open(const PlayOptions& options) override;
    int play(PlaySession& session) override;

  private:
    void* module_ = nullptr;
    std::unique_ptr<PlayFrontEnd> window_;
};

}  // namespace hunt::app
