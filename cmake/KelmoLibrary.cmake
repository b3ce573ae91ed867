# kelmo_library(NAME FOLDER [INTERFACE] SOURCES ...)
#
# One library per folder of src/. Its headers are found as "FOLDER/Header.h" through an
# include root that holds that folder alone, so a target sees the headers of the libraries
# it links and no others: an include that skips the layering does not compile.
function(kelmo_library name folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "INTERFACE" "" "SOURCES")
  set(root ${PROJECT_BINARY_DIR}/include/${folder})
  file(MAKE_DIRECTORY ${root})
  if(NOT EXISTS ${root}/${folder})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${folder} ${root}/${folder} SYMBOLIC)
  endif()
  if(arg_INTERFACE)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${root})
  else()
    add_library(${name} STATIC ${arg_SOURCES})
    target_include_directories(${name} PUBLIC ${root})
  endif()
endfunction()
