# SPDX-License-Identifier: BSD-3-Clause
# The include rules between the layers and tiers of the tree:
#  - the library (src/library, include/) includes no header of the module
#    (host/, marshal/, gateways/, entry.hpp): the library knows no host;
#  - a family (src/library/<family>) includes no private header of another
#    family: what families share is declared in include/orven/detail/;
#  - the public headers (include/orven/*.hpp) include no internal header;
#  - tests include the library's and the module's headers through their
#    include paths, never by a path into src/.
#   cmake -DROOT=<source tree> -P check_layers.cmake
file(GLOB_RECURSE library ${ROOT}/src/library/*.cpp ${ROOT}/src/library/*.hpp ${ROOT}/include/*.hpp)
file(GLOB_RECURSE tests ${ROOT}/tests/*.cpp ${ROOT}/tests/*.hpp)
set(bad "")

function(family_of path out)  # the family directory a path lies in, or ""
  file(RELATIVE_PATH rel ${ROOT}/src/library ${path})
  if(rel MATCHES "^\\.\\." OR NOT rel MATCHES "/")
    set(${out} "" PARENT_SCOPE)
  else()
    string(REGEX REPLACE "/.*" "" fam "${rel}")
    set(${out} ${fam} PARENT_SCOPE)
  endif()
endfunction()

foreach(f ${library})
  file(RELATIVE_PATH rel ${ROOT} ${f})
  get_filename_component(dir ${f} DIRECTORY)
  family_of(${f} own)
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*" "\\1" inc "${line}")
    if(inc MATCHES "^(.*/)?(host|marshal|gateways|module)/" OR inc MATCHES "(^|/)entry\\.hpp$")
      string(APPEND bad "  ${rel}: ${line} (a header of the module)\n")
    endif()
    if(rel MATCHES "^include/orven/[^/]*$" AND inc MATCHES "detail/")
      string(APPEND bad "  ${rel}: ${line} (an internal header in the public API)\n")
    endif()
    if(inc MATCHES "\\.\\./")
      get_filename_component(target ${dir}/${inc} ABSOLUTE)
      family_of(${target} theirs)
      if(NOT theirs STREQUAL own)
        string(APPEND bad "  ${rel}: ${line} (a private header of another family)\n")
      endif()
    endif()
  endforeach()
endforeach()

foreach(f ${tests})
  file(RELATIVE_PATH rel ${ROOT} ${f})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*src/")
  foreach(line ${includes})
    string(APPEND bad "  ${rel}: ${line} (a path into src/)\n")
  endforeach()
endforeach()

if(bad)
  message(FATAL_ERROR "Includes that cross the layers:\n${bad}")
endif()
list(LENGTH library nlib)
list(LENGTH tests ntests)
message(STATUS "${nlib} library files and ${ntests} test files keep to the layers")
