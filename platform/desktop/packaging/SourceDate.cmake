# SOURCE_DATE_EPOCH for the package's file times: the caller's, else the time of the
# checkout's last commit, else the latest release in the changelog. The same commit gives the
# same dates in every folder it is built in.
function(vantorik_source_date source_dir out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH} AND NOT "$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_program(VANTORIK_GIT git)
  if(VANTORIK_GIT AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND ${VANTORIK_GIT} -C "${source_dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET
                    RESULT_VARIABLE failed)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      set(${out} "${epoch}" PARENT_SCOPE)
      return()
    endif()
  endif()
  # No git: the latest release's.
  vantorik_release_date("${source_dir}" epoch)
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()

# Noon on the day of the changelog's latest entry, as SOURCE_DATE_EPOCH counts: what the man
# page is dated, whatever the build's history.
function(vantorik_release_date source_dir out)
  file(STRINGS "${source_dir}/platform/desktop/packaging/changelog" signed REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX MATCH "([0-9]+) ([A-Z][a-z][a-z]) ([0-9][0-9][0-9][0-9])" day "${signed}")
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(FIND months "${CMAKE_MATCH_2}" month)
  math(EXPR month "${month} + 1")
  # Days from 1970-01-01 to the date (a civil-from-days inverse, in whole numbers).
  set(y ${CMAKE_MATCH_3})
  set(d ${CMAKE_MATCH_1})
  if(month LESS_EQUAL 2)
    math(EXPR y "${y} - 1")
    math(EXPR m "${month} + 9")
  else()
    math(EXPR m "${month} - 3")
  endif()
  math(EXPR era "${y} / 400")
  math(EXPR yoe "${y} - ${era} * 400")
  math(EXPR doy "(153 * ${m} + 2) / 5 + ${d} - 1")
  math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
  math(EXPR days "${era} * 146097 + ${doe} - 719468")
  math(EXPR epoch "${days} * 86400 + 43200")
  set(${out} "${epoch}" PARENT_SCOPE)
endfunction()
