#!/bin/sh
# strip as Debian's packages are stripped (dh_strip): the symbols no one
# needs, and the compiler's .comment and .note sections, which say only
# which compiler built the program. The debian preset's CMAKE_STRIP.
exec strip --remove-section=.comment --remove-section=.note --strip-unneeded "$@"
