# The browser build's libraries, under the names the native build finds them by: Bullet, SDL2 and
# Dear ImGui built from Debian's sources by scripts/web-deps.sh, Recast/Detour from third_party/,
# and the header-only libraries each by its own folder.
set(WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps/prefix")
foreach(stamp bullet sdl2 imgui)
  if(NOT EXISTS "${WEB_DEPS}/.${stamp}")
    message(FATAL_ERROR "The web libraries are not built: run scripts/web-deps.sh (or scripts/web.sh) first")
  endif()
endforeach()

# CMake knows no whole-archive linking for emscripten; wasm-ld takes GNU ld's flags.
foreach(lang C CXX)
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
  set(CMAKE_${lang}_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
endforeach()

add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

add_library(creakwood_web_headers INTERFACE)
target_include_directories(creakwood_web_headers SYSTEM INTERFACE "${WEB_DEPS}/include")
add_library(nlohmann_json::nlohmann_json ALIAS creakwood_web_headers)
add_library(CLI11::CLI11 ALIAS creakwood_web_headers)

add_library(PkgConfig::BULLET INTERFACE IMPORTED)
set_target_properties(PkgConfig::BULLET PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_DEPS}/include/bullet"
  INTERFACE_LINK_LIBRARIES "${WEB_DEPS}/lib/libBulletDynamics.a;${WEB_DEPS}/lib/libBulletCollision.a;${WEB_DEPS}/lib/libLinearMath.a")

set(RECAST_DIR "${CMAKE_SOURCE_DIR}/third_party/recastnavigation")
file(GLOB RECAST_SOURCES "${RECAST_DIR}/Recast/Source/*.cpp" "${RECAST_DIR}/Detour/Source/*.cpp"
     "${RECAST_DIR}/DetourCrowd/Source/*.cpp")
add_library(creakwood_recast STATIC ${RECAST_SOURCES})
target_include_directories(creakwood_recast SYSTEM PUBLIC "${RECAST_DIR}/Recast/Include"
                           "${RECAST_DIR}/Detour/Include" "${RECAST_DIR}/DetourCrowd/Include")
target_compile_options(creakwood_recast PRIVATE -w)
set(RECAST_INCLUDE_DIR "${RECAST_DIR}/Recast/Include")
set(RECAST_LIB creakwood_recast)
set(DETOUR_LIB "")
set(DETOUR_CROWD_LIB "")

# The probe asks through the browser's fetch.
set(CREAKWOOD_NET_LIBS "")
add_link_options(-sFETCH=1)

add_library(SDL2::SDL2 INTERFACE IMPORTED)
set_target_properties(SDL2::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${WEB_DEPS}/include/SDL2"
  INTERFACE_LINK_LIBRARIES "${WEB_DEPS}/lib/libSDL2.a")

set(IMGUI_DIR "${WEB_DEPS}/imgui")
add_library(creakwood_imgui STATIC "${IMGUI_DIR}/imgui.cpp" "${IMGUI_DIR}/imgui_draw.cpp"
            "${IMGUI_DIR}/imgui_tables.cpp" "${IMGUI_DIR}/imgui_widgets.cpp" "${IMGUI_DIR}/imgui_demo.cpp"
            "${IMGUI_DIR}/backends/imgui_impl_sdl.cpp" "${IMGUI_DIR}/backends/imgui_impl_opengl3.cpp")
target_include_directories(creakwood_imgui SYSTEM PUBLIC "${IMGUI_DIR}")
# WebGL2 is OpenGL ES 3.0; this ImGui would take emscripten for ES 2.0.
target_compile_definitions(creakwood_imgui PUBLIC IMGUI_IMPL_OPENGL_ES3)
target_link_libraries(creakwood_imgui PUBLIC SDL2::SDL2)
target_compile_options(creakwood_imgui PRIVATE -w)
add_library(PkgConfig::IMGUI ALIAS creakwood_imgui)

# WebGL2 only: the renderer's shaders are ES 3.0.
add_library(OpenGL::GL INTERFACE IMPORTED)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_LINK_OPTIONS "-sMIN_WEBGL_VERSION=2;-sMAX_WEBGL_VERSION=2")

# The command line under node, with the machine's own files (assets, scripts, output).
function(creakwood_web_cli)
  target_link_options(creakwood PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
                      "--pre-js=${CMAKE_SOURCE_DIR}/src/web/node_env.js")
  set_target_properties(creakwood PROPERTIES LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/web/node_env.js")
endfunction()

# The page: build/web/index.html, creakwood.js, creakwood.wasm and creakwood.data (the assets and
# the fonts, cut to the glyphs the game's texts use).
function(creakwood_web_page)
  set(CREAKWOOD_WEB_PAGE "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where the page is built")
  set(page "${CREAKWOOD_WEB_PAGE}")
  # Debian's Python, which has Debian's fontTools (a python3 earlier on PATH may not).
  find_program(FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
  set(fonts "${CMAKE_BINARY_DIR}/fonts")
  file(GLOB_RECURSE text_sources CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*.json")
  add_custom_command(OUTPUT "${fonts}/latin.ttf" "${fonts}/japanese.ttf"
    COMMAND "${FONT_PYTHON}" "${CMAKE_SOURCE_DIR}/tools/subset_fonts.py" --assets "${CMAKE_SOURCE_DIR}/assets"
            --out "${fonts}"
    DEPENDS "${CMAKE_SOURCE_DIR}/tools/subset_fonts.py" ${text_sources}
    COMMENT "Cutting the fonts to the game's glyphs")
  add_custom_target(creakwood_web_fonts DEPENDS "${fonts}/latin.ttf" "${fonts}/japanese.ttf")
  file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
  set(ICON_FONT /usr/share/fonts/truetype/font-awesome/fontawesome-webfont.ttf)
  if(NOT EXISTS "${ICON_FONT}")
    message(FATAL_ERROR "${ICON_FONT} is missing: scripts/setup.sh web installs fonts-font-awesome")
  endif()
  add_executable(creakwood_page "${CMAKE_SOURCE_DIR}/src/web/main.cpp")
  target_link_libraries(creakwood_page PRIVATE creakwood_window)
  add_dependencies(creakwood_page creakwood_web_fonts)
  set_target_properties(creakwood_page PROPERTIES OUTPUT_NAME creakwood RUNTIME_OUTPUT_DIRECTORY "${page}"
                        LINK_DEPENDS "${CMAKE_SOURCE_DIR}/src/web/shell.js;${asset_files};${fonts}/latin.ttf")
  target_link_options(creakwood_page PRIVATE -sENVIRONMENT=web -lidbfs.js -sEXPORTED_RUNTIME_METHODS=ccall
    "-sEXPORTED_FUNCTIONS=_main,_cw_state_json,_cw_screen_point"
    "--pre-js=${CMAKE_SOURCE_DIR}/src/web/shell.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${fonts}@/fonts"
    # The icons, whole (165 KB), where the window looks for them.
    "--preload-file=${ICON_FONT}@${ICON_FONT}")
  add_custom_command(TARGET creakwood_page POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy "${CMAKE_SOURCE_DIR}/src/web/index.html" "${page}/index.html")
endfunction()
