# The WebAssembly build, with emscripten.
#
# The program's errors are C++ exceptions, and emscripten leaves catching them off unless told.
# The page drawn with its own elements and the tests under node throw WebAssembly's own
# exceptions, which cost nothing until one is thrown. Qt's page throws emscripten's older ones,
# through JavaScript: Qt leaves its event loop by throwing a JavaScript exception through main()
# and expects nothing on the way to run, where WebAssembly's exceptions would run the
# destructors of main()'s application and window.
if(BRINDALE_QT)
  add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0)
  add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
else()
  add_compile_options(-fwasm-exceptions)
  add_link_options(-fwasm-exceptions)
endif()
add_link_options(-sALLOW_MEMORY_GROWTH=1)

# A test program runs under node, with the machine's files as its own (the test tables are
# read from the source tree). Its .wasm is read synchronously: node 20's own fetch cannot read
# a path, which is how emscripten 3.1.6 would load it otherwise.
function(brindale_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
