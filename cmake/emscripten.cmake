# The WebAssembly build, with emscripten.
#
# The program's errors are C++ exceptions, and emscripten leaves catching them off unless told:
# WebAssembly's own exceptions, which cost nothing until one is thrown.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions -sALLOW_MEMORY_GROWTH=1)

# A test program runs under node, with the machine's files as its own (the test tables are
# read from the source tree). Its .wasm is read synchronously: node 20's own fetch cannot read
# a path, which is how emscripten 3.1.6 would load it otherwise.
function(brindale_node_program target)
  target_link_options(${target} PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0)
endfunction()
