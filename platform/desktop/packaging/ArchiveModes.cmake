# Run by cpack once it made the package: the .deb's own members (debian-binary, control.tar.gz,
# data.tar.gz) are written with the mode the builder's umask gave their files; they are set to
# rw-r--r-- in the archive's headers, so that the package is the same bytes for every builder.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND python3 "${CMAKE_CURRENT_LIST_DIR}/ar_modes.py" "${package}"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "could not set the member modes of ${package}")
  endif()
endforeach()
