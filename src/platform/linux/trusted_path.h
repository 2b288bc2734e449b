// Reaching a path without letting anyone else choose where it leads.
//
// Root makes folders only inside its own home, as the password database
// gives it (a HOME or XDG variable can be a user's, kept by sudo -E or su
// without "-"): every step of the way is resolved beneath a descriptor of
// that home, by the kernel where it can (openat2 with RESOLVE_BENEATH), and
// passes only through directories and links that no one but root can
// change. The whole way is decided before the first folder is made, so that
// a refused path leaves nothing behind. Any other user makes a folder
// wherever the system lets that user, as Windows' shell does: a variable of
// theirs steers no one but themselves.
#pragma once

#include <sys/types.h>

#include <string>

// Whether this process acts as root, for whom the trusted walk is needed.
bool IsRunningAsRoot();

// Root's own home as the password database gives it, or an empty string
// where it has none that could hold folders ("/", as some containers give
// root, is the whole machine).
std::string RootsOwnHome();

// Creates the directory `path` and its missing parents with `mode`: as root
// beneath root's home alone (CreateFolderBeneath, through the kernel where
// it confines, else step by step), as anyone else wherever the system lets.
// Returns 0, or an errno value: EACCES where root's way would leave its home
// or pass through someone else's directory or link, with nothing created.
int CreateFolder(const std::string& path, mode_t mode);

// One step of a walk beneath `top`: opens `name` in the directory `parent`,
// which the walk reached from `top` through `fromTop`/`name`, with O_PATH and
// without following a link that `name` is. Returns a descriptor, or -1 with
// errno set.
using StepOpener = int (*)(int top, const std::string& fromTop, int parent, const std::string& name);
// The kernel's: `fromTop` resolved beneath `top` by openat2, which refuses
// any way out of it (a "..", an absolute link, /proc's magic links) even if
// the directories change meanwhile. ENOSYS where the kernel has no openat2
// (before Linux 5.6), EPERM where a container's seccomp filter refuses it.
int OpenStepThroughTheKernel(int top, const std::string& fromTop, int parent, const std::string& name);
// The walk's own, for where the kernel's is refused: `name` in `parent`,
// each step judged before the next is taken.
int OpenStepByStep(int top, const std::string& fromTop, int parent, const std::string& name);

// Creates `path` with `mode` as root does, beneath the directory `home`,
// each step taken by `open`. `path` is spelled below `home` ("home/a/b"); a
// link of root's own is followed, a relative one as the kernel would, an
// absolute one only where its target is spelled below `home` too, and then
// resolved beneath the home anew. Returns 0 or an errno value.
int CreateFolderBeneath(const std::string& home, const std::string& path, mode_t mode, StepOpener open);

// Opens the file `path` for reading through root's directories and links
// only; the file itself must be root's and writable by no one else.
// Returns the descriptor, or -1 with errno set and `why` saying why the
// file was refused ("its folder /root/.config is writable by others").
int OpenFileThroughRootOwned(const std::string& path, std::string& why);
