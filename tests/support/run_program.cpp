// What running programs needs on every platform.
#include "support/run_program.h"

std::string ReadToTheEnd(std::FILE* stream)
{
    std::string text;
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, stream)) > 0;)
        text.append(chunk, got);
    return text;
}
