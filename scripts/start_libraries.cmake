# Refuses a program that would load at its start a library that only some of its uses
# need: every library that the program needs, directly or through another (as ldd
# lists them), is resolved, and any of these is an error:
# - Open CASCADE's (its toolkits are all named libTK...): the solids' module alone
#   links the kernel, opened when a STEP is written;
# - the HTTP library and OpenSSL's (libcpp-httplib, libssl): the server's module alone
#   links them, opened by `toothgn serve`;
# - lib3mf and what it brings (libzip, OpenSSL's libcrypto): opened when a mesh is
#   written.
#
#   cmake -DPROGRAM=path/to/toothgn [-DREMOVE_ON_FAILURE=ON] -P scripts/start_libraries.cmake
#
# The build runs it after linking the program, with REMOVE_ON_FAILURE, so that the
# refused program is not left behind as up to date.
if(NOT PROGRAM)
  message(FATAL_ERROR "start_libraries.cmake: give -DPROGRAM=path")
endif()
set(CMAKE_GET_RUNTIME_DEPENDENCIES_PLATFORM linux+elf)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_TOOL objdump)
set(CMAKE_GET_RUNTIME_DEPENDENCIES_COMMAND objdump)
file(GET_RUNTIME_DEPENDENCIES EXECUTABLES "${PROGRAM}" RESOLVED_DEPENDENCIES_VAR resolved
     UNRESOLVED_DEPENDENCIES_VAR unresolved)
set(needed ${resolved} ${unresolved})
list(TRANSFORM needed REPLACE ".*/" "")

set(kernel ${needed})
list(FILTER kernel INCLUDE REGEX "^libTK")
set(on_demand ${needed})
list(FILTER on_demand INCLUDE REGEX "^(libcpp-httplib|libssl|libcrypto|lib3MF|libzip)\\.")
if(kernel OR on_demand)
  if(REMOVE_ON_FAILURE)
    file(REMOVE "${PROGRAM}")
  endif()
  # Each list on one line, as CMake's own error message would wrap it.
  if(kernel)
    list(JOIN kernel " " names)
    message(NOTICE "${PROGRAM} links the solid kernel, which belongs in the solids' module alone: ${names}")
  endif()
  if(on_demand)
    list(JOIN on_demand " " names)
    message(NOTICE "${PROGRAM} links what only the server's module and the writing of a mesh open: ${names}")
  endif()
  message(FATAL_ERROR "the program must start without the libraries its modules and meshes open")
endif()
