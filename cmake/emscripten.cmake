# The WebAssembly build, with emscripten.
#
# The program's errors are C++ exceptions, and emscripten leaves catching them off unless told:
# WebAssembly's own exceptions, which cost nothing until one is thrown. A test program that
# pauses inside its cases for the browser's driver (Asyncify) cannot unwind through them, so
# its build takes emscripten's older exceptions, thrown and caught through JavaScript, for
# every part of it, GoogleTest included.
set(BRINDALE_WEB_EXCEPTIONS wasm CACHE STRING
    "C++ exceptions in WebAssembly: wasm (its own) or javascript (through JavaScript, which Asyncify can pause)")
set_property(CACHE BRINDALE_WEB_EXCEPTIONS PROPERTY STRINGS wasm javascript)
if(BRINDALE_WEB_EXCEPTIONS STREQUAL "wasm")
  set(brindale_exceptions -fwasm-exceptions)
elseif(BRINDALE_WEB_EXCEPTIONS STREQUAL "javascript")
  set(brindale_exceptions -fexceptions)
else()
  message(FATAL_ERROR "BRINDALE_WEB_EXCEPTIONS is wasm or javascript, not ${BRINDALE_WEB_EXCEPTIONS}")
endif()
add_compile_options(${brindale_exceptions})
add_link_options(${brindale_exceptions} -sALLOW_MEMORY_GROWTH=1)

# A test program runs under node, with the machine's files as its own (the test tables are
# read from the source tree). Its .wasm is read synchronously: node 20's own fetch cannot read
# a path, which is how emscripten 3.1.6 would load it otherwise.
function(brindale_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()

# A layer's calls between the page and the program: declared in the layer's page_calls.h, their
# JavaScript in its page_calls.js (an emscripten library), which `target` links into whatever
# links it. The program's functions the page calls are named in the header between its export
# markers; every layer's are gathered on brindale_page_exports, which a page's program links,
# since emscripten keeps only the last -sEXPORTED_FUNCTIONS it is given.
add_library(brindale_page_exports INTERFACE)
target_link_options(brindale_page_exports INTERFACE
  "-sEXPORTED_FUNCTIONS=_main,$<JOIN:$<TARGET_PROPERTY:brindale_page_exports,BRINDALE_EXPORTS>,$<COMMA>>")
function(brindale_page_calls target dir)
  add_library(${target} INTERFACE)
  target_link_options(${target} INTERFACE "SHELL:--js-library ${dir}/page_calls.js")
  set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_DEPENDS ${dir}/page_calls.js)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${dir}/page_calls.h)
  file(READ ${dir}/page_calls.h declared)
  string(REGEX REPLACE ".*-- exports ---(.*)-- end exports.*" "\\1" exported "${declared}")
  string(REGEX MATCHALL "brindale_[a-z_]+\\(" calls "${exported}")
  list(TRANSFORM calls REPLACE "\\($" "")
  list(TRANSFORM calls PREPEND "_")
  set_property(TARGET brindale_page_exports APPEND PROPERTY BRINDALE_EXPORTS ${calls})
endfunction()
