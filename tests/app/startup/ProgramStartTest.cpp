// What the program sets up for itself before anything else, seen in the
// program as it starts, not by calling the same settings from a test.

#include "app/options/Configuration.h"
#include "platform/Registry.h"

#include "common/TestData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// The signals a process ignores, as /proc tells them; 0 when it cannot be read.
unsigned long long IgnoredSignals(pid_t pid)
{
    std::ifstream f("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("SigIgn:", 0) == 0)
            return std::stoull(line.substr(7), nullptr, 16);
    return 0;
}

} // namespace

TEST(ProgramStart, AWriteOverTheFileSizeLimitFailsInsteadOfKillingTheProgram)
{
    // By default the system kills a process that writes past the file-size
    // limit (ulimit -f) before the save can say anything; the program turns
    // that into a failing write as it starts. The program runs headless with
    // a configuration of its own and without the splash, which would fetch
    // its notice from the network.
    cftest::ScratchDir dir;
    const std::string config = (dir / "config.ini").string();
    setenv("CHANFORGE_CONFIG", config.c_str(), 1);
    {
        cf::TRegistry reg;
        reg.OpenKey(ConfigurationKey, true);
        reg.WriteBool("ShowSplash", false);
        reg.WriteString("AlertServer", "http://127.0.0.1:9");
        reg.Flush();
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // As a shell starts it: the signal at its default.
        std::signal(SIGXFSZ, SIG_DFL);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("HOME", dir.path().c_str(), 1);
        execl(CF_PROGRAM, CF_PROGRAM, static_cast<char*>(nullptr));
        _exit(127);
    }
    const unsigned long long bit = 1ULL << (SIGXFSZ - 1);
    bool ignored = false, running = true;
    for (int i = 0; i < 500 && !ignored && running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ignored = (IgnoredSignals(pid) & bit) != 0;
        int status = 0;
        running = waitpid(pid, &status, WNOHANG) == 0;
    }
    if (running) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    EXPECT_TRUE(running) << "the program ended by itself";
    EXPECT_TRUE(ignored) << "the program does not ignore SIGXFSZ";
}
