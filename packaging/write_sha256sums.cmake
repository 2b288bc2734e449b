# Run by cpack after it has made the release files (CPACK_PACKAGE_FILES, in
# its staging folder): writes SHA256SUMS into the folder where they end up,
# in the form sha256sum -c reads.
# A zip records its builder's uid and gid in each entry: root's instead,
# so that whoever builds it makes the same bytes.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(package MATCHES "\\.zip$")
        execute_process(COMMAND python3 ${CMAKE_CURRENT_LIST_DIR}/zip_owner_root.py ${package}
            COMMAND_ERROR_IS_FATAL ANY)
    endif()
endforeach()
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${package} NAME)
    file(SHA256 ${package} hash)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
