// What the dynamic loader will map of a module, checked against the file.
#include "module_loader/module_image.h"

#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

// The ELF header of the program this code is linked into, where the linker
// maps it: what "this program's own machine" means below.
extern "C" const ElfW(Ehdr) __ehdr_start __attribute__((visibility("hidden")));

namespace {

// Reads up to `length` bytes at `offset`; how many there were.
std::size_t ReadAt(int fd, void* buffer, std::size_t length, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < length) {
        const ssize_t got = pread(fd, static_cast<char*>(buffer) + done, length - done,
                                  static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

// offset + length, or the largest number where that doesn't fit: a field
// that points past every file is past the end of this one.
std::uint64_t EndOf(std::uint64_t offset, std::uint64_t length)
{
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    return offset > most - length ? most : offset + length;
}

std::string CutShort(std::uint64_t size, std::uint64_t need)
{
    return "cut short: " + std::to_string(size) + " bytes, where its ELF headers need " + std::to_string(need);
}

} // namespace

std::string WhyNotAWholeModule(int fd, std::uint64_t size)
{
    ElfW(Ehdr) header;
    const std::size_t got = ReadAt(fd, &header, sizeof header, 0);
    if (got < SELFMAG || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return "not an ELF file";
    if (got < EI_NIDENT)
        return CutShort(size, sizeof header);
    if (header.e_ident[EI_CLASS] != __ehdr_start.e_ident[EI_CLASS]
        || header.e_ident[EI_DATA] != __ehdr_start.e_ident[EI_DATA])
        return "an ELF file for another machine";
    if (got < sizeof header)
        return CutShort(size, sizeof header);
    if (header.e_machine != __ehdr_start.e_machine)
        return "an ELF file for another machine";
    if (header.e_type != ET_DYN)
        return "not a shared library";
    if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return "not a shared library: its ELF header names no program headers the loader can read";

    // The program headers: where they end, then where each loadable
    // segment's bytes in the file end.
    std::uint64_t need = EndOf(header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfW(Phdr)));
    if (need > size)
        return CutShort(size, need);
    std::vector<ElfW(Phdr)> segments(header.e_phnum);
    const std::size_t tableSize = segments.size() * sizeof(ElfW(Phdr));
    errno = 0;
    if (ReadAt(fd, segments.data(), tableSize, header.e_phoff) != tableSize)
        return std::string("its program headers can't be read: ")
               + (errno != 0 ? std::strerror(errno) : "the file grew shorter");
    for (const ElfW(Phdr)& segment : segments) {
        if (segment.p_type == PT_LOAD) {
            const std::uint64_t end = EndOf(segment.p_offset, segment.p_filesz);
            if (end > need)
                need = end;
        }
    }
    if (need > size)
        return CutShort(size, need);
    return std::string();
}
