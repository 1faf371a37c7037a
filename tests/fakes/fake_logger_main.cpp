// The fake logger program: prints the device path of its pseudo-terminal on the first line of
// its standard output, then answers as the logger its options describe until its standard input
// closes (fake_logger_config.h lists the options).
#include <csignal>
#include <cstdio>

#include "tests/fakes/fake_logger.h"

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    FakeLoggerConfig config;
    std::string error;
    if (!ParseFakeLoggerArgs(argc, argv, config, error)) {
        std::fprintf(stderr, "fake_logger: %s\n", error.c_str());
        return 2;
    }
    FakeLogger fake(config);
    if (!fake.OpenLine()) {
        std::perror("fake_logger: no pseudo-terminal");
        return 1;
    }
    std::printf("%s\n", fake.DevicePath().c_str());
    std::fflush(stdout);
    return fake.Run();
}
