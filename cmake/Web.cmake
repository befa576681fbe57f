# The browser build's page: holdfire.js + holdfire.wasm + holdfire.data (assets and fonts) beside
# index.html, in HOLDFIRE_WEB_SITE (build/web with the web preset).
set(HOLDFIRE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the page and its files go")
file(MAKE_DIRECTORY "${HOLDFIRE_WEB_SITE}")
set_target_properties(holdfire PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${HOLDFIRE_WEB_SITE}")
target_link_options(holdfire PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXPORTED_RUNTIME_METHODS=[FS,ENV] -sEXPORTED_FUNCTIONS=[_main]
  -sFORCE_FILESYSTEM=1 -lidbfs.js -lhtml5.js
  "--pre-js=${CMAKE_SOURCE_DIR}/web/pre.js"
  "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
  "--preload-file=${HOLDFIRE_FONT_HOST}@${HOLDFIRE_FONT}"
  "--preload-file=${HOLDFIRE_FONT_BOLD_HOST}@${HOLDFIRE_FONT_BOLD}")
set_property(TARGET holdfire APPEND PROPERTY LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
# The packed data follows the assets: relink when any of them changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET holdfire APPEND PROPERTY LINK_DEPENDS ${web_assets})
configure_file("${CMAKE_SOURCE_DIR}/web/index.html" "${HOLDFIRE_WEB_SITE}/index.html" COPYONLY)
