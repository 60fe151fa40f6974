# mt_add_resources(<target> <script> [INCLUDES <folders...>] [DEFINES <NAME=value...>])
# Compiles a resource script with the project's resource compiler (tools/rc) and links the result
# into <target>, a module or an executable; the platform's resource calls then find the resources
# in it. Scripts may #include headers relative to themselves, to the INCLUDES folders or to the
# repository root. An executable exports the table so that its own resources can be found.
include_guard(GLOBAL)

function(mt_add_resources target script)
  cmake_parse_arguments(R "" "" "INCLUDES;DEFINES" ${ARGN})
  if(NOT TARGET ${target})
    if(NOT BUILD_TESTING)
      return()  # a test target, which a build without tests does not make
    endif()
    message(FATAL_ERROR "mt_add_resources: no target ${target}")
  endif()
  get_filename_component(script_path ${script} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
  get_filename_component(stem ${script} NAME_WE)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}_${stem}_rc.cpp)
  set(args)
  foreach(dir ${R_INCLUDES})
    get_filename_component(dir ${dir} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
    list(APPEND args -I ${dir})
  endforeach()
  list(APPEND args -I ${PROJECT_SOURCE_DIR})
  foreach(def ${R_DEFINES})
    list(APPEND args -D ${def})
  endforeach()
  add_custom_command(OUTPUT ${out}
    COMMAND mt_rc ${args} -o ${out} -d ${out}.d ${script_path}
    DEPENDS mt_rc ${script_path}
    DEPFILE ${out}.d
    COMMENT "Compiling resources ${script}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_link_options(${target} PRIVATE "LINKER:--export-dynamic-symbol=mt_resource_table"
                        "LINKER:--export-dynamic-symbol=mt_version_info")
  endif()
endfunction()
