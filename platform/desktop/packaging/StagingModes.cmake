# Run by cpack after it installed the package's files into its staging folder and before it
# packs them: every folder there is rwxr-xr-x, every file rw-r--r-- (rwxr-xr-x when it is a
# program), whatever umask the builder has. An install makes its folders with mkdir, which the
# umask cuts down (under umask 077, /usr/share/vantorik would be readable by root alone).
set(dir_modes OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
              WORLD_EXECUTE)
file(GLOB_RECURSE staged LIST_DIRECTORIES true "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*")
foreach(path IN LISTS staged)
  if(IS_SYMLINK "${path}")
    continue()
  elseif(IS_DIRECTORY "${path}")
    file(CHMOD "${path}" PERMISSIONS ${dir_modes})
  else()
    execute_process(COMMAND test -x "${path}" RESULT_VARIABLE not_program)
    if(not_program)
      file(CHMOD "${path}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    else()
      file(CHMOD "${path}" PERMISSIONS ${dir_modes})
    endif()
  endif()
endforeach()
