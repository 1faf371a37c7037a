/*
 * Two pipes join the parent and a forked child: one carries back a one-byte answer, the other
 * releases the child when the parent closes its end.
 */
#include "tests/support/held_child.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

HeldChild::HeldChild(const std::function<bool()>& work, const std::function<void()>& atRelease) {
    int ready[2], release[2];
    if (pipe(ready) != 0) return;
    if (pipe(release) != 0) {
        close(ready[0]);
        close(ready[1]);
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(ready[0]);
        // Kept open here, this end would stop the child's own read from ever returning.
        close(release[1]);
        const char answer = work() ? 'y' : 'n';
        (void)!write(ready[1], &answer, 1);
        char c;
        (void)!read(release[0], &c, 1);
        if (atRelease) atRelease();
        _exit(0);  // no test framework clean-up in the copy
    }
    // With this copy open, a child that dies before answering would leave the read below waiting.
    close(ready[1]);
    close(release[0]);
    char answer = 0;
    succeeded_ = pid_ > 0 && read(ready[0], &answer, 1) == 1 && answer == 'y';
    close(ready[0]);
    release_ = release[1];
}

HeldChild::~HeldChild() {
    Release();
}

bool HeldChild::Release() {
    if (release_ < 0) return false;
    close(release_);  // the child's read returns
    release_ = -1;
    int status = 0;
    // After a failed fork pid_ is -1, which waitpid would take as any child.
    if (pid_ <= 0 || waitpid(pid_, &status, 0) != pid_) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testsupport
