/* The floor for the plain lines: a C program that makes the system calls
 * that `quillane` makes for its list, and as little else as it can. It
 * finds Quillane.ini beside itself (readlink of /proc/self/exe), reads it
 * whole (open, fstat, read, close), looks once for user-dirs.dirs (lstat),
 * takes each Name=Number line of [Quillane], stats the folder that the
 * number stands for below $HOME or in the machine's own directories, and
 * writes every line at the end with one write: the name, a TAB, the path or
 * an error text. It reads no user-dirs.dirs, checks no ownership, trims no
 * white space and creates nothing; it is what a start with the same work
 * costs, built twice by bench/CMakeLists.txt, static and with the shared
 * C library. Usage: listing_floor   (writes to standard output) */
#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

enum { kLargestFile = 65536, kLargestOutput = 1 << 20 };

static char file[kLargestFile];
static char output[kLargestOutput];
static size_t used;

static void Put(const char* text, size_t size)
{
    if (size > sizeof output - used)
        size = sizeof output - used;
    memcpy(output + used, text, size);
    used += size;
}

/* Where the number's folder is: below the home (below != 0) or absolute. */
static const char* PlaceOf(int number, int* below)
{
    *below = 1;
    switch (number & 0xFF) {
    case 0x00: case 0x10: return "/Desktop";
    case 0x05: return "/Documents";
    case 0x0d: return "/Music";
    case 0x0e: return "/Videos";
    case 0x27: return "/Pictures";
    case 0x15: return "/Templates";
    case 0x1a: return "/.config";
    case 0x1c: return "/.local/share";
    case 0x20: return "/.cache";
    case 0x28: return "";
    case 0x14: return "/.local/share/fonts";
    case 0x02: return "/.local/share/applications";
    case 0x07: return "/.config/autostart";
    }
    *below = 0;
    switch (number & 0xFF) {
    case 0x23: return "/usr/share";
    case 0x2d: return "/usr/share/templates";
    case 0x17: return "/usr/share/applications";
    case 0x18: return "/etc/xdg/autostart";
    }
    return NULL;
}

int main(void)
{
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 32);
    if (length <= 0)
        return 1;
    while (length > 0 && path[length - 1] != '/')
        --length;
    memcpy(path + length, "Quillane.ini", sizeof "Quillane.ini");

    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0 || fstat(fd, &status) != 0 || status.st_size > kLargestFile)
        return 1;
    const ssize_t size = read(fd, file, (size_t)status.st_size);
    close(fd);
    if (size < 0)
        return 1;

    const char* const home = getenv("HOME");
    const size_t homeLength = home != NULL ? strlen(home) : 0;
    char folder[4096];
    if (homeLength + 64 > sizeof folder)
        return 1;
    memcpy(folder, home, homeLength);
    memcpy(folder + homeLength, "/.config/user-dirs.dirs", sizeof "/.config/user-dirs.dirs");
    lstat(folder, &status);

    int inSection = 0;
    for (char* line = file; line < file + size;) {
        char* end = memchr(line, '\n', (size_t)(file + size - line));
        if (end == NULL)
            end = file + size;
        size_t lineLength = (size_t)(end - line);
        if (lineLength > 0 && line[lineLength - 1] == '\r')
            --lineLength;
        if (lineLength > 0 && line[0] == '[') {
            inSection = lineLength == 10 && memcmp(line, "[Quillane]", 10) == 0;
        } else if (inSection && lineLength > 0 && line[0] != ';') {
            const char* const equals = memchr(line, '=', lineLength);
            if (equals != NULL) {
                int below = 0;
                const char* const place = PlaceOf(atoi(equals + 1), &below);
                const char* text = "Operation not supported";
                if (place != NULL) {
                    size_t at = 0;
                    if (below) {
                        memcpy(folder, home, homeLength);
                        at = homeLength;
                    }
                    const size_t placeLength = strlen(place);
                    memcpy(folder + at, place, placeLength + 1);
                    text = stat(folder, &status) == 0 ? folder : strerror(errno);
                }
                Put(line, (size_t)(equals - line));
                Put("\t", 1);
                Put(text, strlen(text));
                Put("\n", 1);
            }
        }
        line = end + 1;
    }
    return write(STDOUT_FILENO, output, used) == (ssize_t)used ? 0 : 1;
}
