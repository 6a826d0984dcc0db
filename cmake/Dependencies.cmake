# Third-party libraries come from Debian packages (see scripts/install-deps.sh);
# the web build uses only Emscripten's built-in ports-free libraries.
find_package(nlohmann_json 3 REQUIRED)
set(NW_STB_INCLUDE /usr/include/stb)
if(NOT NW_WEB)
  find_package(PkgConfig REQUIRED)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(GLES REQUIRED IMPORTED_TARGET glesv2)
  pkg_check_modules(EGL REQUIRED IMPORTED_TARGET egl)
  pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
endif()
