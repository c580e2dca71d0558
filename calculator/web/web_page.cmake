# Brindale for the browser, drawn with the page's own elements: the program as brindale.js and
# brindale.wasm, and the page around it. `cmake --install` puts the files a web host serves in
# the install prefix; scripts/web.sh then names them all in the service worker.

# The page starts the program through the factory page.js calls, once the sheet's faces are
# loaded; a sheet of 130 controls needs little memory, and no file system.
target_link_options(brindale PRIVATE
  -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createBrindale
  -sINITIAL_MEMORY=2MB -sSTACK_SIZE=256KB -sFILESYSTEM=0
  -sINCOMING_MODULE_JS_API=instantiateWasm,print,printErr,onAbort
)

set(page ${CMAKE_CURRENT_SOURCE_DIR}/web)
set(icons ${CMAKE_CURRENT_SOURCE_DIR}/packaging/icons)
set(pictures ${CMAKE_CURRENT_SOURCE_DIR}/resources)
install(FILES $<TARGET_FILE:brindale> $<TARGET_FILE_DIR:brindale>/brindale.wasm DESTINATION .)
install(FILES ${page}/index.html ${page}/page.css ${page}/page.js ${page}/sheet_storage.js ${page}/sheet_copy.js
              ${page}/service-worker.js ${page}/manifest.webmanifest DESTINATION .)
install(FILES ${pictures}/logo@2x.png DESTINATION .)
install(FILES ${icons}/192.png ${icons}/512.png DESTINATION icons)
install(FILES ${icons}/io.github.brindale.Brindale.svg DESTINATION icons RENAME brindale.svg)
# The sheet's faces are cut for the page from the desktop's own files by scripts/web.sh
# (scripts/subset-font.py), into fonts/.
