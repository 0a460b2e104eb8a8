# Resource libraries: resource scripts compiled by tools/krc.

# korvane_resource_library(<name> RC <script> [DEPENDS <files>...])
# Compiles the script with krc at build time and builds lib<name>.so from the
# generated source into the common output folder. The library holds data only.
# The files the script includes are tracked through krc's dependency file;
# DEPENDS names further files whose change must rebuild the library.
function(korvane_resource_library name)
  cmake_parse_arguments(K "" "RC" "DEPENDS" ${ARGN})
  if(NOT K_RC)
    message(FATAL_ERROR "korvane_resource_library(${name}) needs RC <script>")
  endif()
  korvane_resource_source(source ${name} RC ${K_RC} DEPENDS ${K_DEPENDS})
  add_library(${name} SHARED ${source})
  # No sanitizer run time in a library of data, so that any process can load it.
  target_compile_options(${name} PRIVATE -fno-sanitize=all)
  target_link_options(${name} PRIVATE -fno-sanitize=all -Wl,--as-needed)
endfunction()

# korvane_resource_source(<variable> <name> RC <script> [DEPENDS <files>...])
# Compiles the script with krc at build time into a C++ source file, whose
# path goes into <variable>. A module that carries its own resources (an
# extension function library) compiles that file in with its code.
function(korvane_resource_source variable name)
  cmake_parse_arguments(K "" "RC" "DEPENDS" ${ARGN})
  get_filename_component(script ${K_RC} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp)
  add_custom_command(
    OUTPUT ${source}
    COMMAND krc ${script} -o ${source} --depfile ${source}.d
    DEPENDS krc ${script} ${K_DEPENDS}
    DEPFILE ${source}.d
    COMMENT "Compiling resource script ${K_RC}"
    VERBATIM)
  # Data only, built without sanitizers and outside unity batches: a program
  # and a library it links (the class library) each define the table's
  # symbols, and instrumented globals of one name would be taken for one
  # global defined twice.
  set_source_files_properties(${source} PROPERTIES COMPILE_OPTIONS "-fno-sanitize=all"
    SKIP_UNITY_BUILD_INCLUSION ON)
  set(${variable} ${source} PARENT_SCOPE)
endfunction()
