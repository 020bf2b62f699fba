# The browser build's compiler settings and libraries: Debian's emscripten, and the C libraries that
# tools/web/libs builds from Debian's sources into WARRIOR_WEB_LIBS.
set(WARRIOR_WEB_LIBS "" CACHE PATH "prefix of the libraries built for the web (tools/web/libs prints it)")
if(NOT EXISTS "${WARRIOR_WEB_LIBS}/lib/libsqlite3.a")
  message(FATAL_ERROR "WARRIOR_WEB_LIBS must name the prefix tools/web/libs prints")
endif()
list(APPEND CMAKE_PREFIX_PATH ${WARRIOR_WEB_LIBS})
list(APPEND CMAKE_FIND_ROOT_PATH ${WARRIOR_WEB_LIBS})

# The game catches what it throws (a scene file refused, a bad stored value); emscripten's default
# would abort instead.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sALLOW_MEMORY_GROWTH=1)

# nlohmann-json is headers only; the libs' prefix holds a copy, so that no host folder is searched.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${WARRIOR_WEB_LIBS}/include)

# Its libc++ keeps coroutines in std::experimental; compat/ holds the standard header over them.
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/src/app/web/compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)

# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn), which a
# node from elsewhere does not search by itself.
set(CMAKE_CXX_COMPILER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
