/*
 * Answers a few Windows registry reads on a Linux desktop. One is the user's Desktop folder, taken
 * from XDG user-dirs or else ~/Desktop. The others serve .pdf and .chm: the class name
 * "xdg.<ext>", when xdg-mime names a default application, and an open command that runs xdg-open.
 * Keys and value names compare without ASCII case. registry() answers with the built-in
 * DesktopRegistry unless setRegistry has installed another object, such as a FakeRegistry, which
 * stores values under lowercased keys.
 */
#include "os/Registry.h"

#include "os/Process.h"
#include "os/asciiText.h"
#include "os/codePage.h"
#include "os/drives.h"
#include "os/textFiles.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace os {

namespace {

// Only ASCII letters change, so non-ASCII bytes pass through and comparisons stay byte-exact for
// them.
std::string lowerAsciiText(std::string s) {
    for (char& c : s)
        c = lowerAscii(c);
    return s;
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? home : "";
}

// The value of XDG_DESKTOP_DIR in user-dirs.dirs: a quoted "$HOME/..." or
// absolute path; "" when the file does not set one that way.
std::string desktopFromUserDirs() {
    // XDG_CONFIG_HOME is used only when it is an absolute path; otherwise $HOME/.config is read.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const std::string folder =
        config && config[0] == '/' ? std::string(config) : homeFolder() + "/.config";
    std::vector<std::string> lines;
    if (!readTextLines(folder + "/user-dirs.dirs", lines)) return "";
    for (const std::string& line : lines) {
        std::size_t i = line.find_first_not_of(" \t");
        // After leading blanks the line must begin with the 16 characters "XDG_DESKTOP_DIR="; any
        // other line is skipped.
        if (i == std::string::npos || line.compare(i, 16, "XDG_DESKTOP_DIR=") != 0) continue;
        std::string value = line.substr(i + 16);
        if (value.size() < 2 || value.front() != '"') continue;
        std::string unquoted;
        // Copies up to the closing quote or the end of the line. A backslash keeps the character
        // after it, so \" stays in the value.
        for (std::size_t k = 1; k < value.size() && value[k] != '"'; ++k) {
            if (value[k] == '\\' && k + 1 < value.size()) ++k;
            unquoted += value[k];
        }
        // "$HOME/Desktop" becomes the home folder plus "/Desktop", and "$HOME" alone becomes the
        // home folder. "$HOMEX" is not taken as $HOME.
        if (unquoted.rfind("$HOME", 0) == 0 && (unquoted.size() == 5 || unquoted[5] == '/'))
            return homeFolder() + unquoted.substr(5);
        if (!unquoted.empty() && unquoted[0] == '/') return unquoted;
    }
    return "";
}

// The standard output of a program run with its arguments (no shell), when it
// ends with code 0 within five seconds.
std::optional<std::string> outputOf(const std::vector<std::string>& words) {
    const std::string program = findProgram(words[0]);
    // An empty result from findProgram ends here, before any pipe or process is made.
    if (program.empty()) return std::nullopt;
    std::vector<std::string> args = words;
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps the child from inheriting the read end. The write end still reaches it
    // as stdout through dup2.
    if (::pipe2(out, O_CLOEXEC) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdin is /dev/null and stdout is the pipe, and every descriptor from 3 up is
    // closed.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // The child starts with no signals blocked and every signal at its default action, whatever
    // this process has set.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    const int failed =
        ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    ::close(out[1]);
    if (failed) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    // One five-second deadline covers all reads; each poll waits only for the time still left.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p{out[0], POLLIN, 0};
        const int r = ::poll(&p, 1, static_cast<int>(left.count()));
        if (r < 0 && errno == EINTR) continue;
        // poll returning 0 means the deadline passed. Another error stops reading without a kill,
        // and the exit status alone decides.
        if (r <= 0) {
            timedOut = r == 0;
            break;
        }
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // 0 is end of file, the normal way out; a read error also ends the loop.
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    // A child still running at the deadline is killed, so the waitpid below cannot hang.
    if (timedOut) ::kill(pid, SIGKILL);
    int status = 0;
    // The child is always reaped, retrying on EINTR, so no zombie is left.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Output is returned only on a normal exit with code 0; a timeout, a signal or another code
    // gives nothing.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return text;
}

// The media type of the document extensions the system opens.
const char* mediaType(const std::string& ext) {
    if (ext == "pdf") return "application/pdf";
    if (ext == "chm") return "application/vnd.ms-htmlhelp";
    return nullptr;
}

class DesktopRegistry : public Registry {
  public:
    std::optional<std::string> readString(RegistryRoot root, const std::string& key,
                                          const std::string& valueName) const override {
        // Lowercasing both key and value name makes every comparison below ASCII case-insensitive.
        const std::string k = lowerAsciiText(key);
        const std::string v = lowerAsciiText(valueName);
        // The shell folders key with value name "desktop" under CurrentUser gives the Desktop
        // folder in Windows form. It is returned only when that folder exists and windowsPath can
        // express it.
        if (root == RegistryRoot::CurrentUser &&
            k == "software\\microsoft\\windows\\currentversion\\explorer\\shell folders" &&
            v == "desktop") {
            std::string folder = desktopFromUserDirs();
            if (folder.empty()) folder = homeFolder() + "/Desktop";
            if (!isFolder(folder)) return std::nullopt;
            const std::string text = windowsPath(folder);
            if (text.empty()) return std::nullopt;
            return text;
        }
        const std::string classes = "software\\classes\\";
        // Everything else must be a LocalMachine default value (empty name) under
        // software\classes\.
        if (root != RegistryRoot::LocalMachine || !v.empty() || k.rfind(classes, 0) != 0)
            return std::nullopt;
        const std::string rest = k.substr(classes.size());
        // For example, ".pdf" gives "xdg.pdf", but only when xdg-mime prints a non-blank default
        // application for application/pdf.
        if (rest.size() > 1 && rest[0] == '.') {
            const std::string ext = rest.substr(1);
            const char* type = mediaType(ext);
            if (!type) return std::nullopt;
            const auto app = outputOf({"xdg-mime", "query", "default", type});
            if (!app || app->find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
            return "xdg." + ext;
        }
        const std::string suffix = "\\shell\\open\\command";
        // For example, "xdg.pdf\shell\open\command" passes: the text between "xdg." and the suffix
        // must be an extension with a media type.
        if (rest.rfind("xdg.", 0) == 0 && rest.size() > suffix.size() &&
            rest.compare(rest.size() - suffix.size(), suffix.size(), suffix) == 0 &&
            mediaType(rest.substr(4, rest.size() - 4 - suffix.size()))) {
            bool exact = false;
            // The command is refused when the xdg-open path cannot be written exactly in code page
            // 1252.
            const std::string opener = utf8ToCp1252(findProgram("xdg-open"), &exact);
            if (opener.empty() || !exact) return std::nullopt;
            return "\"" + opener + "\" \"%1\"";
        }
        return std::nullopt;
    }
};

// Atomic, so setRegistry and registry() may run on different threads. The pointer is not owned,
// and the installed object must outlive its use.
std::atomic<const Registry*>& replacement() {
    static std::atomic<const Registry*> r{nullptr};
    return r;
}

} // namespace

const Registry& registry() {
    static const DesktopRegistry desktop;
    const Registry* r = replacement().load();
    // A null replacement, the start state or setRegistry(nullptr), falls back to the desktop
    // registry.
    return r ? *r : desktop;
}

void setRegistry(const Registry* r) {
    replacement().store(r);
}

void FakeRegistry::set(RegistryRoot root, const std::string& key, const std::string& valueName,
                       const std::string& value) {
    // Key and value name are stored lowercased, so readString matches them whatever their case; a
    // second set replaces the value.
    values_[{root, lowerAsciiText(key), lowerAsciiText(valueName)}] = value;
}

std::optional<std::string> FakeRegistry::readString(RegistryRoot root, const std::string& key,
                                                    const std::string& valueName) const {
    const auto it = values_.find({root, lowerAsciiText(key), lowerAsciiText(valueName)});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace os
