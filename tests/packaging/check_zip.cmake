cmake_minimum_required(VERSION 3.25)
# Makes the release archive afresh with cpack from BUILD_DIR, into a scratch
# folder, and checks what it holds and the SHA256SUMS beside it.
string(RANDOM LENGTH 8 suffix)
set(work "$ENV{TMPDIR}")
if(NOT work)
    set(work /tmp)
endif()
set(work "${work}/quillane-zip-${suffix}")
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -G ZIP -B ${work}
    RESULT_VARIABLE failed OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(archive ${work}/Quillane-${VERSION_TEXT}-win32.zip)
if(failed OR NOT EXISTS ${archive})
    file(REMOVE_RECURSE ${work})
    message(FATAL_ERROR "cpack made no ${archive}:\n${log}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${archive} OUTPUT_VARIABLE listing)
string(REGEX REPLACE "\r?\n$" "" listing "${listing}")
string(REPLACE "\n" ";" entries "${listing}")
list(SORT entries)
file(SHA256 ${archive} hash)
# Each entry's owner, from its Unix extra field (0x7875): root's, whoever built it.
execute_process(COMMAND python3 -c [=[
import struct, sys, zipfile
for info in zipfile.ZipFile(sys.argv[1]).infolist():
    extra, owner = info.extra, "none"
    while len(extra) >= 4:
        tag, size = struct.unpack_from("<HH", extra)
        if tag == 0x7875:
            uid_size = extra[5]
            uid = int.from_bytes(extra[6:6 + uid_size], "little")
            gid = int.from_bytes(extra[7 + uid_size:7 + uid_size + extra[6 + uid_size]], "little")
            owner = f"{uid}:{gid}"
        extra = extra[4 + size:]
    print(info.filename, owner)
]=] ${archive} OUTPUT_VARIABLE owners RESULT_VARIABLE owners_failed)
set(sums "(no SHA256SUMS)")
if(EXISTS ${work}/SHA256SUMS)
    file(READ ${work}/SHA256SUMS sums)
endif()
file(REMOVE_RECURSE ${work})
if(owners_failed OR owners MATCHES " [1-9]| 0:[1-9]")
    message(FATAL_ERROR "the archive's entries aren't root's:\n${owners}")
endif()
if(NOT entries STREQUAL "Quillane.exe;Quillane.ini;README.txt")
    message(FATAL_ERROR "the archive holds ${entries}")
endif()
if(NOT sums STREQUAL "${hash}  Quillane-${VERSION_TEXT}-win32.zip\n")
    message(FATAL_ERROR "SHA256SUMS reads \"${sums}\", not the archive's ${hash}")
endif()
message(STATUS "Quillane-${VERSION_TEXT}-win32.zip: ${entries}; sha256 ${hash}")
