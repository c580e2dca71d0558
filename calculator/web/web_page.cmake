# Brindale for the browser: the program as brindale.js and brindale.wasm, and the page around it.
# `cmake --install` puts the files a web host serves in the install prefix; scripts/web.sh then
# names them all in the service worker.

# The program's entry points that the page calls: named here, or the linker would leave out
# those that nothing in the program calls. The page starts the program through the factory
# that page.js calls; the sheet needs far less memory at the start than Qt's default of 50 MB.
target_link_options(brindale PRIVATE
  -sEXPORTED_FUNCTIONS=_main,_brindale_inspect,_brindale_page_hidden,_brindale_sheet_not_stored
  -sENVIRONMENT=web
)
set_target_properties(brindale PROPERTIES QT_WASM_EXPORT_NAME createQtAppInstance QT_WASM_INITIAL_MEMORY 32MB)
# Qt's own link options turn exception catching off (Qt is built without exceptions); the
# program's errors are exceptions, so catching is turned on again last, where it wins.
target_link_libraries(brindale PRIVATE -sDISABLE_EXCEPTION_CATCHING=0)

set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(icons ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons)
install(FILES $<TARGET_FILE:brindale> $<TARGET_FILE_DIR:brindale>/brindale.wasm DESTINATION .)
install(FILES ${page}/index.html ${page}/page.css ${page}/page.js ${page}/sheet_storage.js
              ${page}/service-worker.js ${page}/manifest.webmanifest DESTINATION .)
install(FILES ${icons}/192.png ${icons}/512.png DESTINATION icons)
install(FILES ${icons}/io.github.brindale.Brindale.svg DESTINATION icons RENAME brindale.svg)

# A program made with add_executable gets Qt's finishing steps for the browser (the factory's
# name, the memory, the runtime methods Qt's platform plugin calls) only when asked.
qt_finalize_target(brindale)
