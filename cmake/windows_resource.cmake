# brindale_windows_resource(TARGET TEMPLATE ICON COPYRIGHT_FILE): compiles into TARGET the
# resource script made from TEMPLATE, with the icon, the project's version and the copyright line
# of the Debian copyright file, so that none of them is written a second time.
function(brindale_windows_resource target template icon copyright_file)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${copyright_file})
  file(STRINGS ${copyright_file} copyright REGEX "^Copyright: " LIMIT_COUNT 1)
  string(REGEX REPLACE "^Copyright: +" "" BRINDALE_COPYRIGHT "${copyright}")
  # The holder without the years: "2020-2026 Brindale developers" is published by "Brindale developers".
  string(REGEX REPLACE "^[0-9, -]+" "" BRINDALE_PUBLISHER "${BRINDALE_COPYRIGHT}")
  if(NOT BRINDALE_COPYRIGHT OR NOT BRINDALE_PUBLISHER)
    message(FATAL_ERROR "${copyright_file} has no line \"Copyright: <years> <holder>\"")
  endif()

  # A Windows version has four numbers.
  set(numbers ${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ${PROJECT_VERSION_PATCH} ${PROJECT_VERSION_TWEAK})
  list(FILTER numbers INCLUDE REGEX "^[0-9]+$")
  list(LENGTH numbers count)
  while(count LESS 4)
    list(APPEND numbers 0)
    math(EXPR count "${count} + 1")
  endwhile()
  list(JOIN numbers "," BRINDALE_VERSION_COMMAS)

  set(BRINDALE_ICON ${icon})
  get_filename_component(name ${template} NAME_WE)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${name}.rc)
  configure_file(${template} ${script} @ONLY)
  # windres reports no dependencies: a redrawn icon must still rebuild the resource.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${icon})
  target_sources(${target} PRIVATE ${script})
endfunction()
