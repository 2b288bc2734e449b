# The flags Debian builds every package with: dpkg-buildflags' CPPFLAGS,
# CXXFLAGS and LDFLAGS, with all of its hardening on (hardening=+all: the
# stack protector, _FORTIFY_SOURCE, read-only relocations bound now, PIE).
# For the Debian package's build (the debian preset), so that its programs
# are built as Debian's own are.
option(QUILLANE_DEBIAN_BUILD_FLAGS "Build with dpkg-buildflags' flags, all hardening on" OFF)
if(QUILLANE_DEBIAN_BUILD_FLAGS)
    find_program(QUILLANE_DPKG_BUILDFLAGS dpkg-buildflags REQUIRED)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
        execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                                ${QUILLANE_DPKG_BUILDFLAGS} --get ${kind}
            WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
            OUTPUT_VARIABLE QUILLANE_DEB_${kind} OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    string(APPEND CMAKE_CXX_FLAGS " ${QUILLANE_DEB_CPPFLAGS} ${QUILLANE_DEB_CXXFLAGS}")
    string(APPEND CMAKE_EXE_LINKER_FLAGS " ${QUILLANE_DEB_LDFLAGS}")
    string(APPEND CMAKE_MODULE_LINKER_FLAGS " ${QUILLANE_DEB_LDFLAGS}")
endif()
