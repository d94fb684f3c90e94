# The web build, configured with emcmake by scripts/build-web.sh: every library comes from the
# prefix that script fills, and the game links into a page with its assets beside it.
set(AMBER_WEB_PREFIX "" CACHE PATH "Prefix of the libraries built for the web")
set(AMBER_HOST_GEN_SOUNDS "" CACHE FILEPATH "gen_sounds built for this machine, which runs it")
list(APPEND CMAKE_FIND_ROOT_PATH ${AMBER_WEB_PREFIX})
list(APPEND CMAKE_PREFIX_PATH ${AMBER_WEB_PREFIX})
set(AMBER_WEB_DIR ${CMAKE_SOURCE_DIR}/src/platform/web)

# The page's file system holds the assets at fixed places.
set(AMBER_ASSETS_AT /assets)
set(AMBER_GENERATED_ASSETS_AT /generated-assets)

add_executable(gen_sounds IMPORTED)
set_target_properties(gen_sounds PROPERTIES IMPORTED_LOCATION ${AMBER_HOST_GEN_SOUNDS})

# By path: emcc takes -lSDL2_mixer and the like for its own ports, which this machine cannot fetch.
set(P ${AMBER_WEB_PREFIX}/lib)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_include_directories(PkgConfig::SDL2 INTERFACE ${AMBER_WEB_PREFIX}/include/SDL2)
target_link_libraries(PkgConfig::SDL2 INTERFACE ${P}/libSDL2_image.a ${P}/libSDL2_ttf.a ${P}/libSDL2_mixer.a
  ${P}/libSDL2.a ${P}/libfreetype.a ${P}/libpng16.a ${P}/libz.a)
add_library(PkgConfig::SODIUM INTERFACE IMPORTED)
target_include_directories(PkgConfig::SODIUM INTERFACE ${AMBER_WEB_PREFIX}/include)
target_link_libraries(PkgConfig::SODIUM INTERFACE ${P}/libsodium.a)
unset(P)

set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
# The native build is where warnings fail the build; this compiler's extra ones must not stop the page.
add_compile_options(-Wno-error)
set(CMAKE_EXECUTABLE_SUFFIX .html)
# The game throws and catches (a failed purchase callback rolls its transaction back); a coroutine
# that awaits another hands over by a tail call (browsers since 2023, Safari since 18.2).
add_compile_options(-fwasm-exceptions -mtail-call)
# The browser's C++ library has only the experimental coroutine header, which its compiler calls deprecated.
include_directories(BEFORE SYSTEM ${AMBER_WEB_DIR}/include)
add_compile_options(-Wno-deprecated-experimental-coroutine)

set(fonts /usr/share/fonts/truetype/dejavu)
add_link_options(-fwasm-exceptions -mtail-call -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sMINIFY_HTML=0
  -sFORCE_FILESYSTEM=1 -lidbfs.js -sENVIRONMENT=web
  "SHELL:-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${AMBER_WEB_DIR}/library-funcs.json"
  "SHELL:-sEXPORTED_FUNCTIONS=@${AMBER_WEB_DIR}/exported-functions.json"
  "SHELL:-sEXPORTED_RUNTIME_METHODS=@${AMBER_WEB_DIR}/runtime-methods.json"
  "SHELL:--shell-file ${AMBER_WEB_DIR}/shell.html"
  "SHELL:--pre-js ${AMBER_WEB_DIR}/pre.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${AMBER_GENERATED_ASSETS}@/generated-assets"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scenarios@/scenarios"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
unset(fonts)
