cmake_minimum_required(VERSION 3.25)
# Holds EXE's import table to EXPECTED, one or more files (a list) of a
# "DLL function" line per import:
# only DLLs that every Windows has, and of them only what the program calls.
# A runtime DLL (libstdc++-6.dll, libgcc_s) would keep it from starting on a
# user's machine; a function Windows XP lacks (GetTickCount64, from
# winpthreads) would keep it from starting there.
# DUMP, where given, is a saved `objdump -p` to read instead.
if(DEFINED DUMP)
    file(READ ${DUMP} dump)
    set(EXE ${DUMP})
else()
    execute_process(COMMAND ${OBJDUMP} -p ${EXE} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
    if(failed)
        message(FATAL_ERROR "${OBJDUMP} -p ${EXE} failed")
    endif()
endif()
string(REPLACE "\n" ";" lines "${dump}")
set(imports)
set(dll "")
foreach(line IN LISTS lines)
    if(line MATCHES "DLL Name: ([^\r]+)")
        string(TOUPPER "${CMAKE_MATCH_1}" dll)
    # An import by name: its address, hint and name ("\t71b0\t   95  Name",
    # binutils 2.40), or its address, ordinal, hint in hex and name
    # ("\t000291c0  <none>  007a  Name", binutils 2.44).
    elseif(dll AND line MATCHES "^\t[0-9a-f]+[\t ]+(<none> +)?[0-9a-f]+  +([A-Za-z_][A-Za-z0-9_@]*)")
        list(APPEND imports "${dll} ${CMAKE_MATCH_2}")
    elseif(line MATCHES "^ *$|The Export Tables|PE File Base Relocations")
        if(line MATCHES "Export|Relocations")
            break()
        endif()
    endif()
endforeach()
list(SORT imports)
set(expected)
foreach(file IN LISTS EXPECTED)
    file(STRINGS ${file} lines REGEX "^[A-Z]")
    list(APPEND expected ${lines})
endforeach()
list(SORT expected)
list(JOIN EXPECTED " and " EXPECTED)
if(NOT imports)
    message(FATAL_ERROR "no imports found in ${EXE}")
endif()
if(NOT imports STREQUAL expected)
    set(extra ${imports})
    list(REMOVE_ITEM extra ${expected})
    set(missing ${expected})
    list(REMOVE_ITEM missing ${imports})
    message(FATAL_ERROR "${EXE} imports what ${EXPECTED} doesn't list: ${extra}\nand not what it lists: ${missing}")
endif()
list(LENGTH imports count)
message(STATUS "${count} imports, as listed")
