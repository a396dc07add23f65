# The web build: emscripten, with the libraries built once by tools/web/build-deps.sh into the user's cache.
# Resources are made by the native build (their tools need librsvg, cairo and lame) and only packed here.
if(NOT WOBBLIX_WEB_DEPS)
  execute_process(COMMAND ${CMAKE_SOURCE_DIR}/tools/web/build-deps.sh
                  OUTPUT_VARIABLE deps OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the web libraries could not be built (tools/web/build-deps.sh)")
  endif()
  set(WOBBLIX_WEB_DEPS ${deps} CACHE PATH "Prefix of the libraries built for the web")
endif()
if(NOT WOBBLIX_PREBUILT_RESOURCES)
  message(FATAL_ERROR "the web build packs the native build's resources: set WOBBLIX_PREBUILT_RESOURCES")
endif()

# SDL's image, font and mixer parts install no pkg-config files when built for emscripten: say here what they
# link.
set(WEB_PKGCONFIG ${CMAKE_BINARY_DIR}/pkgconfig)
foreach(part "SDL2_image|-lSDL2_image -lpng16 -lz" "SDL2_ttf|-lSDL2_ttf -lfreetype -lz" "SDL2_mixer|-lSDL2_mixer")
  string(REPLACE "|" ";" fields "${part}")
  list(GET fields 0 name)
  list(GET fields 1 libs)
  file(WRITE ${WEB_PKGCONFIG}/${name}.pc
       "prefix=${WOBBLIX_WEB_DEPS}\nName: ${name}\nDescription: ${name} for the web\nVersion: 2\nRequires: sdl2\n"
       "Libs: -L\${prefix}/lib ${libs}\nCflags: -I\${prefix}/include/SDL2\n")
endforeach()
set(ENV{PKG_CONFIG_LIBDIR} ${WOBBLIX_WEB_DEPS}/lib/pkgconfig:${WEB_PKGCONFIG})
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries: their own dependencies (FreeType, libpng, zlib) come from the private fields.
set(PKG_CONFIG_ARGN --static)
list(APPEND CMAKE_FIND_ROOT_PATH ${WOBBLIX_WEB_DEPS})

# emcc's optimiser runs on node and needs acorn, which Debian installs outside a non-Debian node's path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(WOBBLIX_BENCH OFF CACHE BOOL "" FORCE)
set(WOBBLIX_JNI OFF CACHE BOOL "" FORCE)
