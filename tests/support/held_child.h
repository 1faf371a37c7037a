// A second program for tests of what two running programs share: a forked copy of the test
// program runs a piece of work, says whether it succeeded, and then holds on to what the work
// took (open files, locks) until it is released.
#pragma once

#include <sys/types.h>

#include <functional>

namespace testsupport {

class HeldChild {
  public:
    // Forks and runs work in the child; returns once the child has answered. atRelease runs in
    // the child when it is released, before it exits.
    explicit HeldChild(const std::function<bool()>& work,
                       const std::function<void()>& atRelease = {});
    // Releases the child if that was not done.
    ~HeldChild();
    HeldChild(const HeldChild&) = delete;
    HeldChild& operator=(const HeldChild&) = delete;

    // The work succeeded in the child.
    bool Succeeded() const { return succeeded_; }
    // Lets the child finish and waits for it: true when it exited normally with 0.
    bool Release();

  private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool succeeded_ = false;
};

}  // namespace testsupport
