# Every header of the layers that know no platform compiles on its own, with the checkout as its
# only include folder: a header that reached for Qt, or leaned on what its includer had included
# first, fails the build here.
set(brindale_plain_headers)
foreach(folder base numeric_field/value toolkit numeric_field calculator/state calculator)
  file(GLOB found CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  list(APPEND brindale_plain_headers ${found})
endforeach()

set(brindale_header_checks)
foreach(header IN LISTS brindale_plain_headers)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(check ${CMAKE_BINARY_DIR}/headers_alone/${name}.cpp)
  file(CONFIGURE OUTPUT ${check} CONTENT "#include \"${header}\"\n")
  list(APPEND brindale_header_checks ${check})
endforeach()

add_library(brindale_headers_alone OBJECT ${brindale_header_checks})
set_target_properties(brindale_headers_alone PROPERTIES AUTOMOC OFF AUTORCC OFF AUTOUIC OFF)
