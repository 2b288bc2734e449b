# Run by cpack after it has made the release files (CPACK_PACKAGE_FILES, in
# its staging folder): writes SHA256SUMS into the folder where they end up,
# in the form sha256sum -c reads.
set(sums "")
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    get_filename_component(name ${package} NAME)
    file(SHA256 ${package} hash)
    string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
