/*
 * Sends every modal task through one runner. RunModal counts nesting in modalDepth, which
 * InModalLoop reads. It returns the task's cancelled answer once a stop signal has arrived, and
 * otherwise hands the task to the installed runner or the built-in default. The default runner
 * lets the task run its own event loop, or under UI_NONINTERACTIVE=1 runs it unattended and logs
 * one line to standard error. Running event loops register a cancel callback on a stack, so
 * CancelModalLoops can end them innermost first.
 */
#include "ui/Modal.h"

#include "ui/Application.h"

#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace ui {

namespace {

// Counts RunModal calls in progress, nested ones included. The Leave guard in RunModal decrements
// it on every return path.
int modalDepth = 0;

// Runs modals with a user (own event loop) or, with UI_NONINTERACTIVE=1,
// without one, logging each.
class DefaultRunner : public TModalRunner {
  public:
    int Run(TModalTask& task) override {
        if (!IsNonInteractive()) return task.RunInteractive();
        const int result = task.RunUnattended();
        // Builds a line such as ui: unattended dialog 10 "Caption" -> followed by the closing id
        // in decimal; boxes have an empty key, so they get no key part.
        const char* kind = task.GetKind() == TModalTask::Kind::Box      ? "box"
                           : task.GetKind() == TModalTask::Kind::Dialog ? "dialog"
                                                                        : "form";
        std::string line = "ui: unattended ";
        line.append(kind);
        if (const std::string key = task.GetKey(); !key.empty()) line.append(" ").append(key);
        line.append(" \"").append(task.GetCaption()).append("\"");
        if (std::string text = task.GetText(); !text.empty()) {
            // Line breaks become spaces so each modal stays on one log line; "\r\n" becomes two
            // spaces.
            std::replace(text.begin(), text.end(), '\r', ' ');
            std::replace(text.begin(), text.end(), '\n', ' ');
            line.append(" \"").append(text).append("\"");
        }
        line.append(" -> ").append(std::to_string(result));
        std::fprintf(stderr, "%s\n", line.c_str());
        return result;
    }
};

DefaultRunner& defaultRunner() {
    // A function-local static, built on first use and then shared by every GetModalRunner call
    // that finds no installed runner.
    static DefaultRunner r;
    return r;
}

// The installed runner; null means the default one is used.
TModalRunner* current = nullptr;

std::vector<std::pair<void*, void (*)(void*)>>& loops() {
    // A stack of (loop, cancel) pairs; the last entry is the innermost running loop.
    static std::vector<std::pair<void*, void (*)(void*)>> l;
    return l;
}

} // namespace

TModalRunner* SetModalRunner(TModalRunner* runner) {
    // Returns the previous runner so a caller can put it back afterwards.
    return std::exchange(current, runner);
}

TModalRunner* GetModalRunner() {
    return current ? current : &defaultRunner();
}

int RunModal(TModalTask& task) {
    EnsureQtApplication();
    ++modalDepth;
    struct Leave {
        ~Leave() { --modalDepth; }
    } leave;
    // The program is stopping on a signal: nobody is asked any more.
    if (StopSignalled()) return task.RunCancelled();
    return GetModalRunner()->Run(task);
}

bool InModalLoop() {
    return modalDepth > 0;
}

bool IsNonInteractive() {
    const char* v = std::getenv("UI_NONINTERACTIVE");
    // Only the exact value "1" counts; "true", "yes" or "01" leave modals interactive.
    return v && std::strcmp(v, "1") == 0;
}

void CancelModalLoops() {
    // The innermost first; each cancel ends its loop once control returns to it.
    const auto copy = loops();
    for (auto it = copy.rbegin(); it != copy.rend(); ++it)
        it->second(it->first);
}

namespace detail {

void PushModalLoop(void* loop, void (*cancel)(void*)) {
    loops().emplace_back(loop, cancel);
}

void PopModalLoop(void* loop) {
    // Removes every entry for that loop; a loop that is not registered is ignored.
    std::erase_if(loops(), [loop](const auto& l) { return l.first == loop; });
}

} // namespace detail

} // namespace ui
