# cmake/window.cmake — the window builtins, in two parts:
#   velk_window         the five builtins and the pixel queue, linked into the
#                       interpreter; they need neither raylib nor X11;
#   velk_window_module  libvelk_window.so: raylib and the X11 and GL libraries,
#                       which those builtins load with dlopen the first time a
#                       window is opened.
# The module is built next to the velk binary and installed into lib/velk
# beside the prefix's bin folder; the builtins look in both places, relative
# to the binary (window/module_loader.h).

# scripts/setup_raylib.sh installs a static raylib, compiled as position
# independent code, under .cache/raylib (or the prefix named by RAYLIB_PREFIX).
# Its CMake package does not carry the system libraries the static archive
# needs, so they are linked right after it.
if(DEFINED ENV{RAYLIB_PREFIX})
  set(VELK_RAYLIB_DEFAULT_PREFIX "$ENV{RAYLIB_PREFIX}")
else()
  set(VELK_RAYLIB_DEFAULT_PREFIX "${CMAKE_SOURCE_DIR}/.cache/raylib")
endif()
set(VELK_RAYLIB_PREFIX "${VELK_RAYLIB_DEFAULT_PREFIX}" CACHE PATH "Where scripts/setup_raylib.sh installed raylib")
list(APPEND CMAKE_PREFIX_PATH "${VELK_RAYLIB_PREFIX}")
find_package(raylib CONFIG REQUIRED)

add_library(velk_window STATIC
  ${CMAKE_SOURCE_DIR}/window/window.cpp
  ${CMAKE_SOURCE_DIR}/window/module_loader.cpp)
target_link_libraries(velk_window PUBLIC velk_builtins PRIVATE ${CMAKE_DL_LIBS})
# Its archive is named apart from the module, libvelk_window.so, beside it.
set_target_properties(velk_window PROPERTIES OUTPUT_NAME velk_window_builtins)

# The module's code, compiled once for the shared module and for the
# in-process pixel harness, which links it directly.
add_library(velk_window_module_code OBJECT
  ${CMAKE_SOURCE_DIR}/window/raylib_window.cpp
  ${CMAKE_SOURCE_DIR}/window/display_check.cpp)
target_include_directories(velk_window_module_code PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(velk_window_module_code PUBLIC raylib X11 Xrandr Xi Xcursor Xinerama GL m)
set_target_properties(velk_window_module_code PROPERTIES
  POSITION_INDEPENDENT_CODE ON
  CXX_VISIBILITY_PRESET hidden)

# Exports only velk_window_module: raylib's symbols stay inside
# (--exclude-libs), and libraries nothing calls are not recorded as needed.
add_library(velk_window_module SHARED)
target_link_libraries(velk_window_module PRIVATE velk_window_module_code)
target_link_options(velk_window_module PRIVATE
  -Wl,--exclude-libs,ALL -Wl,--as-needed -static-libstdc++ -static-libgcc)
set_target_properties(velk_window_module PROPERTIES
  OUTPUT_NAME velk_window
  LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}
  NO_SONAME ON)
install(TARGETS velk_window_module LIBRARY DESTINATION lib/velk COMPONENT window)

# The window tests need an X server (Xvfb) and read the screen back through
# raylib; they register themselves with CTest.
enable_testing()
add_subdirectory(tests/window)
