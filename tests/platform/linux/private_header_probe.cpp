// Must not build: a core component that reaches past win32_api.h into the
// Linux layer's own headers. The test below holds that it doesn't.
#include "xdg_folders.h"
