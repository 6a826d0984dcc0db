# Third-party libraries come from Debian packages (see scripts/install-deps.sh);
# the web build uses only Emscripten's built-in ports-free libraries.
set(NW_STB_INCLUDE /usr/include/stb)
if(NW_WEB)
  # Debian's nlohmann-json config is not visible through Emscripten's
  # toolchain root, and /usr/include itself must not be on the include path
  # (its libc headers would shadow Emscripten's). The header-only library is
  # reached through a folder of its own that links to it.
  set(NW_WEB_INCLUDE ${CMAKE_BINARY_DIR}/web-include)
  file(MAKE_DIRECTORY ${NW_WEB_INCLUDE})
  file(CREATE_LINK /usr/include/nlohmann ${NW_WEB_INCLUDE}/nlohmann SYMBOLIC)
  add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
  target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${NW_WEB_INCLUDE})
  # The scene loader and the host catch exceptions (bad data, failed
  # routines); Emscripten's default is to abort on any throw. Its offline
  # cache has JavaScript-based exception support only (no wasm-eh libraries).
  add_compile_options(-fexceptions)
  add_link_options(-fexceptions)
  # Its libc++ lacks <coroutine>; a shim maps the Coroutines TS names into std
  # (clang 14 warns that it will drop them, which does not concern clang 14).
  include_directories(SYSTEM ${PROJECT_SOURCE_DIR}/src/engine/platform/web/compat)
  add_compile_options(-Wno-deprecated-experimental-coroutine)
else()
  find_package(nlohmann_json 3 REQUIRED)
endif()
if(NOT NW_WEB)
  find_package(PkgConfig REQUIRED)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
endif()
