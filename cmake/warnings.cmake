# Our own targets are built with warnings on; with BRINDALE_WERROR (the test command sets it)
# any warning fails the build, so a clean tree stays clean. Flags go on the targets, not on
# the directory, so nothing built from another project's sources inherits them.
option(BRINDALE_WERROR "Treat warnings in our own code as errors" OFF)

function(brindale_warn_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic $<$<BOOL:${BRINDALE_WERROR}>:-Werror>)
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    brindale_warn_targets(${subdirectory})
  endforeach()
endfunction()
