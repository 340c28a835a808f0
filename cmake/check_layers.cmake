# Fails when a source or header of the library includes a header of the
# module (host/, marshal/, gateways/, entry.hpp): the library knows no host.
#   cmake -DROOT=<source tree> -P check_layers.cmake
file(GLOB_RECURSE files ${ROOT}/src/library/*.cpp ${ROOT}/src/library/*.hpp ${ROOT}/src/library/*.h
     ${ROOT}/include/*.hpp ${ROOT}/include/*.h)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${includes})
    if(line MATCHES "[\"<](.*/)?(host|marshal|gateways|module)/" OR line MATCHES "[\"</]entry\\.hpp[\">]")
      file(RELATIVE_PATH rel ${ROOT} ${f})
      string(APPEND bad "  ${rel}: ${line}\n")
    endif()
  endforeach()
endforeach()
if(bad)
  message(FATAL_ERROR "The library includes headers of the module:\n${bad}")
endif()
list(LENGTH files count)
message(STATUS "${count} library files, none includes a module header")
