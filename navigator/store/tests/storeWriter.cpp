// The kill tests' writer, in a process of its own.
//
//   vardekka_store_writer FOLDER FD
// opens the store in the folder and writes points through DbaseWin for ever,
// reporting each written point's running number through the file descriptor
// given, once its WritePointRecord has returned.
//
//   vardekka_store_writer FOLDER delete KIND ID STEP
// opens the store and deletes the object of that kind and id, killing itself
// with SIGKILL at the step of the record layer's commit named STEP ("marked",
// "journal", "commit 1", ..., "done"; "" for none).
//
// Exit codes: 0 done, 2 bad arguments, 3 the store failed to open, 4 a write
// or the delete failed, 5 the report could not be written.
#include "isam/journals.h"
#include "store/DbaseWin.h"

#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 6 && std::string(argv[2]) == "delete")) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("UI_NONINTERACTIVE", "1", 1); // a box would answer itself (and be on stderr)
    DbaseWin store(nullptr, StoreFileBasesIn(argv[1]));
    if (store.Failed()) return 3;
    if (argc == 6) {
        const std::string killAt = argv[5];
        isam::detail::commitStepHook = [killAt](const std::string& step) {
            if (step == killAt) ::kill(::getpid(), SIGKILL);
        };
        return store.DeleteObject(std::atoi(argv[3]), std::atoi(argv[4])) == 0 ? 0 : 4;
    }
    const int out = std::atoi(argv[2]);
    for (std::int32_t n = 0;; ++n) {
        PointRecord p;
        p.id = 1 + n / 65536;
        p.number = static_cast<std::uint16_t>(n % 65536);
        p.latitude = n;
        p.longitude = -n;
        p.time = 1700000000 + n;
        store.CurrentPointRecord = p;
        if (store.WritePointRecord() != 0) return 4;
        if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) return 5;
    }
}
