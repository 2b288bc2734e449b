// Whether a file holds the whole of what its own ELF headers ask the
// dynamic loader to map. The loader maps a library's segments with mmap, and
// a page that lies past the end of a cut file is a SIGBUS as soon as the
// loader itself touches it: no error it could return.
#pragma once

#include <cstdint>
#include <string>

// Why the file open on `fd`, `size` bytes long, can't be handed to the
// loader as a module of this program ("not an ELF file", "cut short: 4096
// bytes, where its ELF headers need 23456"), or an empty string where it is
// an ELF shared library of this program's own machine whose header, program
// headers and loadable segments all lie within the file. Sections are none
// of the loader's business and are not looked at.
std::string WhyNotAWholeModule(int fd, std::uint64_t size);
