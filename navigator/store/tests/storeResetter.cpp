// The reset kill test's setup step, in a process of its own:
//
//   vardekka_store_resetter FOLDER WHEN K
// resets the store in FOLDER (an installation folder with BACKUP) as the
// setup program does, and kills itself with SIGKILL at the K-th call of the
// reset's rename seam, before the rename (WHEN "before") or after it
// ("after"), or at the K-th copy of a backup file ("copy").
//
// Exit codes: 0 the reset was done without a kill (K beyond its steps), 2 bad
// arguments, 3 the reset failed.
#include "dbreset/UserDatabaseReset.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string folder = argv[1], when = argv[2];
    const int k = std::atoi(argv[3]);
    if (when != "before" && when != "after" && when != "copy") return 2;
    int calls = 0;
    auto kill = [] { ::kill(::getpid(), SIGKILL); };
    TResetCalls& c = ResetCalls();
    c.navigatorRunning = [] { return false; };
    auto copy = c.copyFile;
    c.copyFile = [&, copy](const std::string& from, const std::string& to) {
        if (when == "copy" && ++calls == k) kill();
        return copy(from, to);
    };
    c.rename = [&](const char* from, const char* to) {
        if (when == "copy") return ::rename(from, to);
        if (++calls == k && when == "before") kill();
        const int r = ::rename(from, to);
        if (calls == k) kill();
        return r;
    };
    const TResetResult r = ResetUserDatabase(folder, folder);
    return r.Outcome == TResetOutcome::Done ? 0 : 3;
}
