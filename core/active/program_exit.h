#pragma once

// The one way for code below the skin framework (the document) to end the
// program: the application shell provides it, and its message loop ends at
// the next message it takes. GUI thread only.
namespace os {

class ProgramExit {
  public:
    virtual ~ProgramExit() = default;
    virtual void quit() = 0;
};

}  // namespace os
