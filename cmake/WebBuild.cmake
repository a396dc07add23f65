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

set(ENV{PKG_CONFIG_LIBDIR} ${WOBBLIX_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")
# Static libraries: their own dependencies (FreeType, libpng, zlib) come from the private fields.
set(PKG_CONFIG_ARGN --static)
list(APPEND CMAKE_FIND_ROOT_PATH ${WOBBLIX_WEB_DEPS})

# emcc's optimiser runs on node and needs acorn, which Debian installs outside a non-Debian node's path.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

set(WOBBLIX_BENCH OFF CACHE BOOL "" FORCE)
set(WOBBLIX_JNI OFF CACHE BOOL "" FORCE)
