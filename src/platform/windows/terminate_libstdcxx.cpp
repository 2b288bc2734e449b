// Quillane.exe raises no exceptions, yet libstdc++'s default terminate
// handler, which prints the type of an uncaught exception, would link in the
// C++ demangler: a quarter of the program's size. A GUI program has nowhere
// to print to, so ending at once is all that handler could do here.
#include <cstdlib>

namespace __gnu_cxx {
void __verbose_terminate_handler()
{
    std::abort();
}
} // namespace __gnu_cxx
