# Makes the package's documents at build time, reproducibly (cmake -P):
#   -DMODE=man -DSOURCE=x.scd -DOUTPUT=x.6.gz -DSOURCE_DIR=...   scdoc, then gzip
#   -DMODE=gzip -DSOURCE=changelog -DOUTPUT=changelog.gz            gzip
#   -DMODE=copyright -DSOURCE=.reuse/dep5 -DOUTPUT=copyright -DSOURCE_DIR=...
#       the DEP-5 summary with the full text of each licence it names (GPL-3.0-or-later
#       by reference to the copy Debian keeps in /usr/share/common-licenses)
# gzip -n keeps no name or time in the file; -9 is what Debian asks of changelogs.
include(${CMAKE_CURRENT_LIST_DIR}/SourceDate.cmake)

function(compress input output)
  execute_process(COMMAND gzip -9n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "gzip ${input}: ${failed}")
  endif()
endfunction()

if(MODE STREQUAL "man")
  # scdoc dates the page from SOURCE_DATE_EPOCH: the release's, from the changelog, so that the
  # page is made anew only when its source or the release changes.
  vantorik_release_date("${SOURCE_DIR}" epoch)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
  execute_process(COMMAND scdoc INPUT_FILE "${SOURCE}" OUTPUT_FILE "${OUTPUT}.roff"
                  RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "scdoc ${SOURCE}: ${failed}")
  endif()
  compress("${OUTPUT}.roff" "${OUTPUT}")
elseif(MODE STREQUAL "gzip")
  compress("${SOURCE}" "${OUTPUT}")
elseif(MODE STREQUAL "copyright")
  file(READ "${SOURCE}" text)
  string(REGEX MATCHALL "\nLicense: [^\n]+" used "${text}")
  set(names "")
  foreach(line IN LISTS used)
    string(REGEX REPLACE "\nLicense: " "" expression "${line}")
    string(REPLACE " AND " ";" parts "${expression}")
    list(APPEND names ${parts})
  endforeach()
  list(REMOVE_DUPLICATES names)
  list(SORT names)
  foreach(name IN LISTS names)
    string(APPEND text "\nLicense: ${name}\n")
    if(name STREQUAL "GPL-3.0-or-later")
      string(APPEND text
             " This program is free software: you can redistribute it and/or modify it under\n"
             " the terms of the GNU General Public License as published by the Free Software\n"
             " Foundation, either version 3 of the License, or (at your option) any later\n"
             " version.\n .\n"
             " On Debian systems, the complete text of the GNU General Public License version 3\n"
             " can be found in /usr/share/common-licenses/GPL-3.\n")
      continue()
    endif()
    # Each line indented by one space, an empty line as " ." (a list would split at ';').
    file(READ "${SOURCE_DIR}/LICENSES/${name}.txt" body)
    string(REGEX REPLACE "[ \t]+\n" "\n" body "${body}")
    string(STRIP "${body}" body)
    string(REPLACE "\n" "\n " body " ${body}")
    string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
    string(REGEX REPLACE "\n \n" "\n .\n" body "${body}")
    string(APPEND text "${body}\n")
  endforeach()
  file(WRITE "${OUTPUT}" "${text}")
else()
  message(FATAL_ERROR "PackageDocs.cmake: MODE is man, gzip or copyright")
endif()
