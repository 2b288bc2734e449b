// Prints what the system's GetPrivateProfileSectionA gives, for comparing
// another reader with it. Each line of the file named on the command line is
// "path<TAB>section<TAB>size"; for each, one output line: the return value,
// a space, and in hex the bytes the call wrote into a buffer of that size
// (the buffer starts filled with 0xAA; the untouched end is left out).
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "win32_api.h"

int main(int argc, char** argv)
{
    if (argc != 2)
        return 2;
    std::ifstream cases(argv[1]);
    std::string line;
    while (std::getline(cases, line)) {
        const std::string::size_type tab1 = line.find('\t');
        const std::string::size_type tab2 = line.find('\t', tab1 + 1);
        if (tab1 == std::string::npos || tab2 == std::string::npos)
            return 2;
        const std::string path = line.substr(0, tab1);
        const std::string section = line.substr(tab1 + 1, tab2 - tab1 - 1);
        const DWORD size = static_cast<DWORD>(std::strtoul(line.c_str() + tab2 + 1, nullptr, 10));

        std::vector<unsigned char> buffer(size, 0xAA);
        const DWORD returned = GetPrivateProfileSectionA(section.c_str(), reinterpret_cast<char*>(buffer.data()),
                                                         size, path.c_str());
        std::size_t written = buffer.size();
        while (written > 0 && buffer[written - 1] == 0xAA)
            --written;
        std::printf("%lu ", static_cast<unsigned long>(returned));
        for (std::size_t i = 0; i < written; ++i)
            std::printf("%02x", buffer[i]);
        std::printf("\n");
    }
    return 0;
}
